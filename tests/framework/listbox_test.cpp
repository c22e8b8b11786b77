// The multi-column list: rows stay where AddRow put them until Sort, sorting by a column in its
// direction, hidden 0% columns, and the order of MouseDown, selection and Change.
#include "framework/listbox.h"
#include "framework/seams.h"
#include "framework/window.h"

#include "support/fixture.h"
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

QStringList events;

class ListWindow : public fw::WindowOf<ListWindow> {
public:
    fw::Listbox& Listbox1() { return Get<fw::Listbox>("Listbox1"); }

protected:
    void Layout() override {
        SetWidth(500);
        SetHeight(300);
    }
    void CreateControls() override {
        auto& list = Add<fw::Listbox>("Listbox1", 10, 10, 480, 280);
        list.SetColumnCount(5);
        list.Open = [this] { Listbox1_Open(); };
        list.Change = [this] {
            events << QStringLiteral("Change %1/%2")
                          .arg(Listbox1().ListIndex())
                          .arg(Listbox1().SelCount());
        };
        list.MouseDown = [this](int, int) {
            events << QStringLiteral("MouseDown sees %1, contextual %2")
                          .arg(Listbox1().ListIndex())
                          .arg(fw::IsContextualClick());
            return false;
        };
        list.DoubleClick = [this] {
            events << QStringLiteral("DoubleClick %1").arg(Listbox1().ListIndex());
        };
    }

    // Fills the way the program does: key first, then the other cells through LastIndex.
    void Listbox1_Open() {
        fw::Listbox& list = Listbox1();
        list.SetColumnWidths("0%, 25%, 35%, 20%, 20%");
        list.SetHeading(0, "Code");
        list.SetHeading(1, "Name");
        const QStringList names = {"delta", "Alpha", "charlie", "bravo", "alpha"};
        for (int i = 0; i < names.size(); ++i) {
            list.AddRow(QString::number(i + 1));
            list.SetCell(list.LastIndex(), 1, names[i]);
            list.SetCell(list.LastIndex(), 2, QStringLiteral("more %1").arg(i + 1));
        }
    }
};

QStringList column(fw::Listbox& list, int c) {
    QStringList texts;
    for (int r = 0; r < list.ListCount(); ++r)
        texts << list.Cell(r, c);
    return texts;
}

class ListboxTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    void TearDown() override { zt::CloseEveryWindow(); }
    // The point of row `row` in the view's viewport.
    static QPoint rowPoint(fw::Listbox& list, int row) {
        auto* view = static_cast<QTreeView*>(list.widget());
        return view->visualRect(view->model()->index(row, 1)).center();
    }
};

TEST_F(ListboxTest, AddRowAppendsAtTheEndAndNeverSortsByItself) {
    fw::Listbox& list = ListWindow::instance().Listbox1();
    EXPECT_EQ(column(list, 0), QStringList({"1", "2", "3", "4", "5"}));
    list.SetSortedColumn(1);
    list.Sort();
    list.AddRow("6"); // "Aardvark" would sort first, but the new row stays last
    EXPECT_EQ(list.LastIndex(), 5);
    list.SetCell(list.LastIndex(), 1, "Aardvark");
    EXPECT_EQ(list.Cell(5, 1), "Aardvark");
    EXPECT_EQ(list.Cell(5, 0), "6");
    EXPECT_EQ(list.Cell(5, 4), "");
    EXPECT_EQ(list.ListCount(), 6);
    EXPECT_EQ(list.ColumnCount(), 5);
    list.Sort();
    EXPECT_EQ(list.Cell(0, 1), "Aardvark");
}

TEST_F(ListboxTest, SortOrdersByTheSortedColumnInItsDirectionCaseInsensitiveAndStable) {
    fw::Listbox& list = ListWindow::instance().Listbox1();
    list.SetColumnSortDirection(0, -1); // as the program does before every sort
    list.SetSortedColumn(1);
    list.Sort();
    // "Alpha" (row 2) and "alpha" (row 5) compare equal and keep their order.
    EXPECT_EQ(column(list, 1), QStringList({"Alpha", "alpha", "bravo", "charlie", "delta"}));
    EXPECT_EQ(column(list, 0), QStringList({"2", "5", "4", "3", "1"}));

    list.SetColumnSortDirection(1, -1);
    list.Sort();
    EXPECT_EQ(column(list, 1), QStringList({"delta", "charlie", "bravo", "Alpha", "alpha"}));

    // Column 0 sorted with its -1: descending.
    list.SetSortedColumn(0);
    list.Sort();
    EXPECT_EQ(column(list, 0), QStringList({"5", "4", "3", "2", "1"}));
    EXPECT_EQ(list.ColumnSortDirection(0), -1);
    EXPECT_EQ(list.ColumnSortDirection(2), 1);
}

TEST_F(ListboxTest, WithALanguageSortingFollowsItsRulesAndStillIgnoresCase) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    fw::Listbox& list = ListWindow::instance().Listbox1();
    list.DeleteAllRows();
    for (const char* name : {"fred", "Émile", "eddy", "Eddy", "zoë"})
        list.AddRow(QString::fromUtf8(name));
    list.SetSortedColumn(0);
    list.Sort();
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(column(list, 0), QStringList({"eddy", "Eddy", "Émile", "fred", "zoë"}));
}

TEST_F(ListboxTest, RowsAddedAfterASortLandInTheSamePlaceAsInAFullSort) {
    fw::Listbox& list = ListWindow::instance().Listbox1();
    list.SetSortedColumn(1);
    list.SetColumnSortDirection(1, -1);
    list.Sort();
    // Added rows (one equal to an existing text) go where a full sort would put them, after
    // the rows already there with the same text.
    for (const char* name : {"echo", "ALPHA", "bravo"}) {
        list.AddRow("new");
        list.SetCell(list.LastIndex(), 1, name);
    }
    list.Sort();
    EXPECT_EQ(column(list, 1), QStringList({"echo", "delta", "charlie", "bravo", "bravo", "Alpha",
                                            "alpha", "ALPHA"}));
    EXPECT_EQ(list.Cell(4, 0), "new");

    // Editing a sorted row's sort text, or removing rows, still sorts right.
    list.SetCell(0, 1, "aaa");
    list.RemoveRow(1);
    list.Sort();
    EXPECT_EQ(column(list, 1),
              QStringList({"charlie", "bravo", "bravo", "Alpha", "alpha", "ALPHA", "aaa"}));
}

TEST_F(ListboxTest, SortingKeepsTheSelectedRowSelectedWithoutAChange) {
    fw::Listbox& list = ListWindow::instance().Listbox1();
    list.SetListIndex(0); // "delta", key 1
    events.clear();
    list.SetSortedColumn(1);
    list.Sort();
    EXPECT_EQ(list.ListIndex(), 4);
    EXPECT_EQ(list.Cell(list.ListIndex(), 0), "1");
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ListboxTest, AZeroPercentColumnExistsButIsNotShown) {
    ListWindow& w = ListWindow::instance();
    fw::TestSeams::ProcessEvents();
    fw::Listbox& list = w.Listbox1();
    EXPECT_FALSE(list.ColumnVisible(0));
    EXPECT_TRUE(list.ColumnVisible(1));
    EXPECT_EQ(list.Cell(2, 0), "3");
    EXPECT_EQ(list.Heading(0), "Code");
    auto* view = static_cast<QTreeView*>(list.widget());
    const int width = view->viewport()->width();
    // Shares of the width in whole pixels, as the list works them out.
    const int share25 = width * 25 / 100;
    const int share35 = width * 35 / 100;
    EXPECT_NEAR(view->columnWidth(1), share25, 1);
    EXPECT_NEAR(view->columnWidth(2), share35, 1);
}

TEST_F(ListboxTest, MouseDownSeesTheSelectionBeforeThePressChangesIt) {
    ListWindow& w = ListWindow::instance();
    fw::TestSeams::ProcessEvents();
    fw::Listbox& list = w.Listbox1();
    QWidget* viewport = static_cast<QTreeView*>(list.widget())->viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowPoint(list, 1));
    QTest::mouseClick(viewport, Qt::RightButton, {}, rowPoint(list, 3));
    EXPECT_EQ(events, QStringList({"MouseDown sees -1, contextual 0", "Change 1/1",
                                   "MouseDown sees 1, contextual 1", "Change 3/1"}));
    EXPECT_FALSE(fw::IsContextualClick()); // only during the handler
}

TEST_F(ListboxTest, AClaimedPressLeavesTheSelectionAlone) {
    fw::Listbox& list = ListWindow::instance().Listbox1();
    fw::TestSeams::ProcessEvents();
    list.MouseDown = [](int, int) { return true; };
    QWidget* viewport = static_cast<QTreeView*>(list.widget())->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowPoint(list, 2));
    EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(ListboxTest, ChangeFollowsEverySelectionChangeAndRemovalsLeaveNoSelection) {
    fw::Listbox& list = ListWindow::instance().Listbox1();
    list.SetListIndex(2);
    list.SetListIndex(-1);
    list.SetListIndex(-1); // no change, no event
    list.SetListIndex(4);
    list.RemoveRow(0);
    EXPECT_EQ(column(list, 0), QStringList({"2", "3", "4", "5"}));
    list.SetListIndex(1);
    list.RemoveRow(1); // the selected row itself: no neighbour takes its place
    fw::TestSeams::ProcessEvents();
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(column(list, 0), QStringList({"2", "4", "5"}));
    list.SetListIndex(1);
    list.DeleteAllRows();
    EXPECT_EQ(events, QStringList({"Change 2/1", "Change -1/0", "Change 4/1", "Change -1/0",
                                   "Change 1/1", "Change -1/0", "Change 1/1", "Change -1/0"}));
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.LastIndex(), -1);
}

TEST_F(ListboxTest, DoubleClickComesAfterTheRowIsSelected) {
    fw::Listbox& list = ListWindow::instance().Listbox1();
    fw::TestSeams::ProcessEvents();
    QWidget* viewport = static_cast<QTreeView*>(list.widget())->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, rowPoint(list, 2));
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last(), "DoubleClick 2");
}

// A cell of megabytes is shown cut short, so the view never lays it out whole; the program still
// reads back every character (the edit dialogs are filled from Cell).
TEST_F(ListboxTest, AVeryLongCellIsShownCutButReadBackWhole) {
    fw::Listbox& list = ListWindow::instance().Listbox1();
    const QString emoji = QStringLiteral("\U0001F511"); // two UTF-16 units
    const QString texts[] = {QString(2'000'000, QLatin1Char('x')) + QStringLiteral("end"),
                             QString(999, QLatin1Char('y')) + emoji.repeated(600)};
    for (const QString& text : texts) {
        list.SetCell(1, 2, text);
        fw::TestSeams::ProcessEvents();
        EXPECT_EQ(list.Cell(1, 2), text);
        const auto* view = static_cast<QTreeView*>(list.widget());
        const QString shown = view->model()->index(1, 2).data().toString();
        EXPECT_LE(shown.size(), 1001);
        ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
        EXPECT_TRUE(text.startsWith(shown.chopped(1)));
        EXPECT_FALSE(shown.chopped(1).back().isHighSurrogate());
    }
    // A text of ordinary length is shown as it is.
    const auto* view = static_cast<QTreeView*>(list.widget());
    EXPECT_EQ(view->model()->index(1, 1).data().toString(), list.Cell(1, 1));
}

TEST_F(ListboxTest, CellsOutsideTheListAreAnError) {
    fw::Listbox& list = ListWindow::instance().Listbox1();
    EXPECT_THROW(list.Cell(5, 0), fw::OutOfBoundsError);
    EXPECT_THROW(list.Cell(0, 5), fw::OutOfBoundsError);
    EXPECT_THROW(list.SetCell(-1, 0, "x"), fw::OutOfBoundsError);
    EXPECT_THROW(list.RemoveRow(7), fw::OutOfBoundsError);
}

// Rows made apart take the list's place in one step, with no row selected; the list's own rows,
// swapped back, are the list as it was, and rows added to either sort in after their equals.
TEST_F(ListboxTest, SwappedRowsTakeTheListsPlaceAndSwappingBackRestoresIt) {
    fw::Listbox& list = ListWindow::instance().Listbox1();
    list.SetSortedColumn(1);
    list.SortLikeRefill();
    const QStringList keys = column(list, 0);
    list.SetListIndex(1);
    events.clear();

    fw::ListRows rows(list.ColumnCount());
    for (const auto& [key, name] : {std::pair{"a", "zulu"}, {"b", "Yankee"}, {"c", "ZULU"}}) {
        const QUtf8StringView cells[] = {key, name};
        rows.AddRowUtf8(cells);
    }
    EXPECT_EQ(rows.CellUtf8(2, 1), "ZULU");
    EXPECT_EQ(rows.CellUtf8(2, 4), "");
    list.SwapRows(rows);
    EXPECT_EQ(rows.ListCount(), 5);
    EXPECT_EQ(column(list, 0), QStringList({"a", "b", "c"}));
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(events, QStringList({"Change -1/0"}));
    list.AddRow("d");
    list.SetCell(list.LastIndex(), 1, "yankee");
    list.SortLikeRefill();
    EXPECT_EQ(column(list, 0), QStringList({"b", "d", "a", "c"}));

    list.SwapRows(rows);
    EXPECT_EQ(column(list, 0), keys);
    list.AddRow("6");
    list.SetCell(list.LastIndex(), 1, "ALPHA");
    list.SortLikeRefill();
    EXPECT_EQ(column(list, 1),
              QStringList({"Alpha", "alpha", "ALPHA", "bravo", "charlie", "delta"}));
    fw::ListRows narrower(3);
    EXPECT_THROW(list.SwapRows(narrower), fw::OutOfBoundsError);
    EXPECT_THROW(rows.CellUtf8(0, 5), fw::OutOfBoundsError);
}

TEST_F(ListboxTest, FewerColumnsTakeTheSortColumnWithThemSoASortStaysInsideTheRows) {
    fw::Listbox& list = ListWindow::instance().Listbox1();
    list.SetSortedColumn(4);
    list.SetColumnSortDirection(4, -1);
    list.SetColumnCount(2);
    EXPECT_LT(list.SortedColumn(), list.ColumnCount());
    list.Sort();
    EXPECT_EQ(list.ListCount(), 5);
    list.SetColumnCount(5);
    EXPECT_EQ(list.ColumnSortDirection(4), 1);
}

} // namespace
