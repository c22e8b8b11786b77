// The sheet list under load, beside a plain QTreeWidget doing the same work in the same run:
//  - fill 100,000 five-column rows the way the program does (AddRow with the key, then each other
//    cell through LastIndex), then sort by a column;
//  - one AddRow (+ its cells) and Sort on a sorted list of 1,000 and of 100,000 rows.
// Both lists sit in shown windows and every step includes the view catching up (pending events
// processed), since that is what the user waits for.
#include "framework/listbox.h"
#include "framework/window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Both lists get this many columns and each RowText holds this many cells; column 0 carries the
// row number, which both lists keep out of sight.
constexpr int kColumns = 5;

struct RowText {
    QString cells[kColumns];
};

// Deterministic word-like texts, so both lists sort the same data.
std::vector<RowText> makeRows(int count, quint32 seed) {
    // The state wraps modulo 2^32 as a linear congruential step; the low bits of such a generator
    // repeat with short periods, so next() drops the low 8 bits.
    quint32 state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    auto word = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i) {
            // r runs 0..26: 26 gives a space and the rest give 'a'..'z'. For example, r = 2 gives
            // 'c', so about one character in 27 is a space.
            const quint32 r = next() % 27;
            text += r == 26 ? QChar(' ') : QChar('a' + int(r));
        }
        return text;
    };
    std::vector<RowText> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The key cell is the 1-based row number as text: row i = 0 gets "1".
        rows[size_t(i)].cells[0] = QString::number(i + 1);
        rows[size_t(i)].cells[1] =
            QStringLiteral("https://www.") + word(8) + QStringLiteral(".com");
        rows[size_t(i)].cells[2] = word(12);
        rows[size_t(i)].cells[3] = word(6);
        rows[size_t(i)].cells[4] = word(10);
    }
    return rows;
}

// The window holds the one Listbox the benchmarks fill, reached through BenchWindow::instance()
// and Listbox1().
class BenchWindow : public fw::WindowOf<BenchWindow> {
public:
    fw::Listbox& Listbox1() { return *m_listbox1; }

protected:
    void Layout() override {
        SetWidth(1024);
        SetHeight(600);
    }
    void CreateControls() override {
        // The size 964 x 496 matches makePeer's resize. The 0% first column matches the peer's
        // hidden column 0, so both show the same visible cells.
        auto& list = Add(m_listbox1, "Listbox1", 30, 38, 964, 496);
        list.SetColumnCount(kColumns);
        list.SetColumnWidths("0%, 25%, 35%, 20%, 20%");
    }

private:
    fw::ControlRef<fw::Listbox> m_listbox1;
};

// A second pass handles events that the first pass posted while it ran, so the view has caught up
// before a timer is read.
void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

void addOurs(fw::Listbox& list, const RowText& row) {
    list.AddRow(row.cells[0]);
    for (int c = 1; c < kColumns; ++c)
        list.SetCell(list.LastIndex(), c, row.cells[c]);
}

void sortOurs(fw::Listbox& list) {
    // Both calls come before Sort, so the sort uses column 2, the same column sortPeer passes to
    // sortItems.
    list.SetColumnSortDirection(0, -1);
    list.SetSortedColumn(2);
    list.Sort();
}

void addPeer(QTreeWidget& tree, const RowText& row) {
    // The tree takes ownership of the new item. The item is fetched back by index so the peer pays
    // the same lookup that LastIndex does for ours.
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{row.cells[0]}));
    QTreeWidgetItem* last = tree.topLevelItem(tree.topLevelItemCount() - 1);
    for (int c = 1; c < kColumns; ++c)
        last->setText(c, row.cells[c]);
}

void sortPeer(QTreeWidget& tree) {
    // Each call sorts every top-level item again, not only the new one.
    tree.sortItems(2, Qt::AscendingOrder);
}

QTreeWidget* makePeer() {
    auto* tree = new QTreeWidget;
    tree->setColumnCount(kColumns);
    // Like the Listbox, the tree has no root decoration and no visible key column. Uniform row
    // heights let the view skip asking each row for its height.
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setColumnHidden(0, true);
    tree->resize(964, 496);
    tree->show();
    return tree;
}

double fillAndSortOurs(const std::vector<RowText>& rows) {
    fw::Listbox& list = BenchWindow::instance().Listbox1();
    // The old rows are cleared and the view settled before the timer starts, so earlier work is
    // not counted.
    list.DeleteAllRows();
    settle();
    QElapsedTimer timer;
    timer.start();
    for (const RowText& row : rows)
        addOurs(list, row);
    sortOurs(list);
    settle();
    // Nanoseconds divided by 1e6 give milliseconds with a fraction: 1,234,567 ns gives 1.234567
    // ms.
    return double(timer.nsecsElapsed()) / 1e6;
}

double fillAndSortPeer(const std::vector<RowText>& rows) {
    // The tree is built and shown before the timer starts and deleted after the time is read, so
    // its setup and teardown stay out of the figure.
    QTreeWidget* tree = makePeer();
    settle();
    QElapsedTimer timer;
    timer.start();
    for (const RowText& row : rows)
        addPeer(*tree, row);
    sortPeer(*tree);
    settle();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    delete tree;
    return ms;
}

// Median time of one add + sort on a sorted list of `size` rows.
double addAndSortOurs(int size) {
    fw::Listbox& list = BenchWindow::instance().Listbox1();
    list.DeleteAllRows();
    const std::vector<RowText> rows = makeRows(size, 7);
    for (const RowText& row : rows)
        addOurs(list, row);
    sortOurs(list);
    settle();
    // Seed 99 gives texts that differ from the base rows. The list grows by one row each round,
    // ending at size + 21.
    const std::vector<RowText> extra = makeRows(21, 99);
    std::vector<double> times;
    for (const RowText& row : extra) {
        QElapsedTimer timer;
        timer.start();
        addOurs(list, row);
        sortOurs(list);
        settle();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 21 sorted times, index 21 / 2 = 10 is the 11th, the middle value.
    return times[times.size() / 2];
}

double addAndSortPeer(int size) {
    QTreeWidget* tree = makePeer();
    const std::vector<RowText> rows = makeRows(size, 7);
    for (const RowText& row : rows)
        addPeer(*tree, row);
    sortPeer(*tree);
    settle();
    const std::vector<RowText> extra = makeRows(21, 99);
    std::vector<double> times;
    for (const RowText& row : extra) {
        QElapsedTimer timer;
        timer.start();
        addPeer(*tree, row);
        sortPeer(*tree);
        settle();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    delete tree;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The window is shown and settled first, so every later step includes painting a visible list.
    BenchWindow::instance().Show();
    settle();

    // Both sides are filled from this one vector, so they sort identical data.
    const std::vector<RowText> rows = makeRows(100000, 1);
    const double ours = fillAndSortOurs(rows);
    const double peer = fillAndSortPeer(rows);
    // peer / ours above 1 means our list took less time than the tree.
    std::printf("BENCH list-fill-sort-100k ours=%.1f peer=%.1f ratio=%.1f\n", ours, peer,
                peer / ours);

    const double ours1k = addAndSortOurs(1000);
    const double ours100k = addAndSortOurs(100000);
    const double peer1k = addAndSortPeer(1000);
    const double peer100k = addAndSortPeer(100000);
    std::printf("BENCH list-add-sort-1k ours=%.3f peer=%.3f ratio=%.1f\n", ours1k, peer1k,
                peer1k / ours1k);
    std::printf("BENCH list-add-sort-100k ours=%.3f peer=%.3f ratio=%.1f\n", ours100k, peer100k,
                peer100k / ours100k);
    // A growth of 100 would mean one add and sort costs 100 times more at 100,000 rows than at
    // 1,000.
    std::printf("BENCH list-add-sort-growth ours=%.1f peer=%.1f (time at 100k / time at 1k)\n",
                ours100k / ours1k, peer100k / peer1k);
    return 0;
}
