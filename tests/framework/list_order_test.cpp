// The list's row order against a plain model of what each call means: Sort is one stable sort of
// all rows; SortByColumns is Sort by each column in turn; SortLikeRefill is emptying the list,
// adding the rows again in the order they were first added, and Sort. The list reuses what it
// learnt in earlier sorts (kept keys, merging added rows, moving only changed rows), so long
// mixed runs of adds, edits, removals and sorts must still give the model's rows exactly.
#include "framework/listbox.h"
#include "framework/seams.h"
#include "framework/window.h"

#include "support/fixture.h"

#include <QCollator>
#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kColumns = 3;

class OrderWindow : public fw::WindowOf<OrderWindow> {
public:
    fw::Listbox& List() { return Get<fw::Listbox>("Listbox1"); }

protected:
    void CreateControls() override {
        Add<fw::Listbox>("Listbox1", 10, 10, 300, 200).SetColumnCount(kColumns);
    }
};

// What the list should hold: rows with the order they were added in, sorted by the rules alone.
struct Model {
    struct Row {
        int age;
        QStringList cells;
    };
    std::vector<Row> rows;
    int added = 0;
    int directions[kColumns] = {1, 1, 1};

    static int compare(const QString& a, const QString& b) {
        QCollator collator;
        if (collator.locale().language() == QLocale::C)
            return a.toCaseFolded().compare(b.toCaseFolded());
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator.compare(a, b);
    }
    void sort(int column) {
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& x, const Row& y) {
            const int c = compare(x.cells[column], y.cells[column]);
            return directions[column] < 0 ? c > 0 : c < 0;
        });
    }
    void refill(int column) {
        std::sort(rows.begin(), rows.end(),
                  [](const Row& x, const Row& y) { return x.age < y.age; });
        sort(column);
    }
};

// One call on the list and the same on the model.
struct Op {
    enum Kind { Add, Set, Remove, Sort, SortTwo, Refill, Direction, Empty };
    Op(Kind k, int first = 0, int second = 0, QString t = {})
        : kind(k), a(first), b(second), text(std::move(t)) {}
    Kind kind;
    int a;
    int b;
    QString text;
};

void apply(const Op& op, fw::Listbox& list, Model& model) {
    switch (op.kind) {
    case Op::Add: {
        const QStringList cells{QString::number(model.added), op.text, op.text.toUpper()};
        list.AddRow(cells.first());
        for (int c = 1; c < kColumns; ++c)
            list.SetCell(list.LastIndex(), c, cells[c]);
        model.rows.push_back({model.added++, cells});
        break;
    }
    case Op::Set:
        if (model.rows.empty())
            return;
        list.SetCell(op.a % int(model.rows.size()), op.b, op.text);
        model.rows[size_t(op.a % int(model.rows.size()))].cells[op.b] = op.text;
        break;
    case Op::Remove:
        if (model.rows.empty())
            return;
        list.RemoveRow(op.a % int(model.rows.size()));
        model.rows.erase(model.rows.begin() + op.a % int(model.rows.size()));
        break;
    case Op::Sort:
        list.SetSortedColumn(op.a);
        list.Sort();
        model.sort(op.a);
        break;
    case Op::SortTwo:
        list.SortByColumns({op.a, op.b});
        model.sort(op.a);
        model.sort(op.b);
        EXPECT_EQ(list.SortedColumn(), op.b);
        break;
    case Op::Refill:
        list.SetSortedColumn(op.a);
        list.SortLikeRefill();
        model.refill(op.a);
        break;
    case Op::Direction:
        list.SetColumnSortDirection(op.a, op.b);
        model.directions[op.a] = op.b < 0 ? -1 : 1;
        break;
    case Op::Empty:
        list.DeleteAllRows();
        model.rows.clear();
        break;
    }
}

QString rowsOf(fw::Listbox& list) {
    QStringList rows;
    for (int r = 0; r < list.ListCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list.ColumnCount(); ++c)
            cells << list.Cell(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

QString rowsOf(const Model& model) {
    QStringList rows;
    for (const Model::Row& row : model.rows)
        rows << row.cells.join(QLatin1Char('|'));
    return rows.join(QLatin1Char('\n'));
}

void run(const std::vector<Op>& ops) {
    fw::Listbox& list = OrderWindow::instance().List();
    list.DeleteAllRows();
    for (int c = 0; c < kColumns; ++c)
        list.SetColumnSortDirection(c, 1);
    Model model;
    QString done;
    for (size_t i = 0; i < ops.size(); ++i) {
        apply(ops[i], list, model);
        done += QStringLiteral("%1(%2,%3,%4) ")
                    .arg(int(ops[i].kind))
                    .arg(ops[i].a)
                    .arg(ops[i].b)
                    .arg(ops[i].text);
        ASSERT_EQ(rowsOf(list).toStdString(), rowsOf(model).toStdString())
            << "after step " << i << " " << done.toStdString();
    }
}

class ListOrderTest : public ::testing::Test {
protected:
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        zt::CloseEveryWindow();
    }
};

Op add(const char* text) {
    return {Op::Add, 0, 0, QString::fromUtf8(text)};
}
Op set(int row, int column, const char* text) {
    return {Op::Set, row, column, QString::fromUtf8(text)};
}

struct Case {
    const char* name;
    std::vector<Op> ops;
};

// The roads the program takes: a sheet filled and sorted, an add dialog's one or two sorts, an
// edit's row moved to where a reload puts it, deletions, and sorts by other columns in between.
const Case kCases[] = {
    {"an edited row goes among equal texts by when it was added",
     {add("b"),
      add("a"),
      add("b"),
      add("c"),
      add("b"),
      {Op::Sort, 1},
      set(3, 1, "B"),
      {Op::Refill, 1},
      set(0, 1, "b"),
      {Op::Refill, 1},
      set(4, 1, "a"),
      {Op::Refill, 1}}},
    {"the web add's two sorts, then an edit",
     {add("m"),
      add("k"),
      add("m"),
      add("a"),
      {Op::Sort, 2},
      set(0, 1, "z"),
      set(2, 1, "y"),
      {Op::Sort, 2},
      add("x"),
      set(4, 2, "M"),
      {Op::SortTwo, 1, 2},
      add("b"),
      set(5, 2, "m"),
      {Op::SortTwo, 1, 2},
      set(1, 1, "q"),
      {Op::Refill, 2}}},
    {"an add's sort after the two-column sort, then an edit",
     {add("b"),
      add("a"),
      set(0, 2, "K"),
      set(1, 2, "K"),
      {Op::SortTwo, 1, 2},
      add("k"),
      {Op::Sort, 2},
      set(2, 1, "c"),
      {Op::Refill, 2}}},
    {"descending, with rows added and removed between sorts",
     {{Op::Direction, 1, -1},
      add("b"),
      add("d"),
      add("b"),
      {Op::Sort, 1},
      add("c"),
      add("B"),
      {Op::Sort, 1},
      {Op::Remove, 1},
      add("a"),
      {Op::Refill, 1},
      {Op::Direction, 1, 1},
      {Op::Sort, 1}}},
    {"a sort by another column in between forgets nothing it needs",
     {add("b"),
      add("a"),
      add("b"),
      {Op::Sort, 1},
      {Op::Sort, 0},
      add("a"),
      {Op::Sort, 1},
      set(1, 1, "c"),
      {Op::Sort, 2},
      {Op::Refill, 1},
      {Op::Empty},
      add("z"),
      add("y"),
      {Op::Sort, 1}}},
};

TEST_F(ListOrderTest, EveryRoadGivesTheRowsAPlainSortWould) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        run(c.ops);
    }
}

// A full sort of many rows, most of them equal, keeps the equal ones in their order.
TEST_F(ListOrderTest, AFullSortOfManyEqualTextsKeepsTheirOrder) {
    std::vector<Op> ops;
    ops.reserve(300 + 4);
    for (int i = 0; i < 300; ++i)
        ops.push_back(add(i % 3 == 0 ? "other" : i % 3 == 1 ? "same" : "SAME"));
    for (int column : {1, 2, 0, 1})
        ops.push_back({Op::Sort, column});
    run(ops);
}

// Long random runs over few texts, so that most rows tie with others, in the C locale and with a
// language; once with short texts, some not ASCII, and once with ASCII texts that share long
// beginnings.
TEST_F(ListOrderTest, LongMixedRunsGiveTheRowsAPlainSortWould) {
    const std::vector<const char*> textSets[] = {
        {"a", "A", "b", "B", "ab", "é", "É", "ba", "", "c"},
        {"Entry of the list a", "entry of the list A", "entry of the list", "Entry of the lisT b",
         "entry of the list ba", "entry of the lis", "", "entry of the list ab", "b",
         "ENTRY OF THE LIST B"}};
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::French, QLocale::France)})
        for (const std::vector<const char*>& texts : textSets) {
            QLocale::setDefault(locale);
            for (quint32 seed : {1u, 2u, 3u, 4u}) {
                SCOPED_TRACE(locale.name().toStdString() + " " + texts[0] + " seed " +
                             std::to_string(seed));
                QRandomGenerator random(seed);
                std::vector<Op> ops;
                ops.reserve(40 + 1 + 300);
                for (int i = 0; i < 40; ++i)
                    ops.push_back(add(texts[random.bounded(10)]));
                ops.push_back({Op::Sort, 2});
                for (int i = 0; i < 300; ++i) {
                    const int kind = int(random.bounded(12));
                    const int column = 1 + int(random.bounded(kColumns - 1));
                    if (kind < 3)
                        ops.push_back(add(texts[random.bounded(10)]));
                    else if (kind < 6)
                        ops.push_back(
                            set(int(random.bounded(1000)), column, texts[random.bounded(10)]));
                    else if (kind == 6)
                        ops.push_back({Op::Remove, int(random.bounded(1000))});
                    else if (kind == 7)
                        ops.push_back({Op::Sort, int(random.bounded(kColumns))});
                    else if (kind == 8)
                        ops.push_back({Op::SortTwo, column, kColumns - column});
                    else if (kind == 9)
                        ops.push_back({Op::Refill, column});
                    else if (kind == 10)
                        ops.push_back({Op::Direction, column, random.bounded(2) ? 1 : -1});
                    else
                        ops.push_back({Op::Sort, column});
                }
                run(ops);
            }
        }
}

TEST_F(ListOrderTest, SortingKeepsTheSelectedRowSelected) {
    fw::Listbox& list = OrderWindow::instance().List();
    Model model;
    for (const char* text : {"c", "a", "b", "a"})
        apply(add(text), list, model);
    list.SetListIndex(0); // "c", added first
    apply({Op::SortTwo, 2, 1}, list, model);
    EXPECT_EQ(list.Cell(list.ListIndex(), 0), "0");
    apply(set(list.FindRow(0, "0"), 1, "0"), list, model);
    apply({Op::Refill, 1}, list, model);
    EXPECT_EQ(list.ListIndex(), 0); // "0" sorts first
    EXPECT_EQ(list.Cell(list.ListIndex(), 0), "0");
}

// The fill's cells come as the store gives them: UTF-8, possibly fewer than the columns.
TEST_F(ListOrderTest, RowsFromUtf8AndFindingARowByItsCell) {
    fw::Listbox& list = OrderWindow::instance().List();
    const QByteArray name = QStringLiteral("Zoë ✓").toUtf8();
    const QUtf8StringView full[] = {"7", QUtf8StringView(name), "x"};
    const QUtf8StringView shorter[] = {"8"};
    list.AddRowUtf8(full);
    list.AddRowUtf8(shorter);
    EXPECT_EQ(list.LastIndex(), 1);
    EXPECT_EQ(list.Cell(0, 1), QStringLiteral("Zoë ✓"));
    EXPECT_EQ(list.Cell(1, 1), QString());
    EXPECT_EQ(list.Cell(1, 2), QString());

    const struct {
        int column;
        QString text;
        int row;
    } finds[] = {
        {0, "8", 1}, {1, QStringLiteral("Zoë ✓"), 0}, {1, "zoë ✓", -1}, {2, "", 1}, {0, "", -1}};
    for (const auto& f : finds)
        EXPECT_EQ(list.FindRow(f.column, f.text), f.row) << f.text.toStdString();
    EXPECT_THROW(list.FindRow(kColumns, "7"), fw::OutOfBoundsError);
    EXPECT_THROW(list.SortByColumns({1, kColumns}), fw::OutOfBoundsError);
}

// A changed row is written anew; the space of the old one is given back once it outweighs the
// rest, which must leave every other cell as it was.
TEST_F(ListOrderTest, RewritingLargeCellsKeepsEveryOtherCell) {
    fw::Listbox& list = OrderWindow::instance().List();
    Model model;
    for (const char* text : {"x", "y", "z"})
        apply(add(text), list, model);
    for (int round = 0; round < 6; ++round) {
        const QString large(300000, QChar(u'a' + round));
        list.SetCell(1, 2, large);
        model.rows[1].cells[2] = large;
        list.SetCell(2, 1, QString::number(round));
        model.rows[2].cells[1] = QString::number(round);
    }
    list.RemoveRow(0);
    model.rows.erase(model.rows.begin());
    EXPECT_EQ(rowsOf(list), rowsOf(model));
}

} // namespace
