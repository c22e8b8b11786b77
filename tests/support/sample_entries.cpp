/*
 * Gives tests a fixed table of sample rows: five groups of three, indexed by sheet number. A
 * caller takes the first `count` rows of one group, in the order they are written here.
 */
#include "sample_entries.h"

#include "app/sheet_catalogue.h"

#include <gtest/gtest.h>

namespace zt {

Rows SampleEntries(int sheet, int count) {
    // The rows of each sheet are not in sorted order. Every group holds exactly three rows, which
    // is why `count` stops at 3.
    static const Rows entries[] = {
        {{"bank.example", "Zeta bank", "zed", "pw1"},
         {"https://mail.example", "Alpha mail", "al", "pw2"},
         {"shop.example", "Mike shop", "mi", "pw3"}},
        {{"pop.zulu.example", "z@zulu.example", "z", "p"},
         {"imap.alpha.example", "a@alpha.example", "a", "p"},
         {"mx.mike.example", "m@mike.example", "m", "p"}},
        {{"Yellow Bank", "11-22-33", "1234", "Visa", "01/20", "01/29", "123", "4321"},
         {"Blue Bank", "44-55-66", "5678", "Debit", "02/21", "02/27", "456", "8765"},
         {"Green Bank", "77-88-99", "9012", "Visa", "03/22", "03/28", "789", "1111"}},
        {{"KEY-1", "Me", "Writer", "writer.example"},
         {"KEY-2", "Me", "Painter", "painter.example"},
         {"KEY-3", "Me", "Editor", "editor.example"}},
        {{"two", "x", "y", "z"}, {"one", "x", "y", "z"}, {"three", "x", "y", "z"}},
    };
    // A bad sheet or count records a non-fatal failure and returns no rows, so the test goes on.
    // For example, sheet 2 with count 2 gives the Yellow Bank and Blue Bank rows.
    if (sheet < 0 || sheet >= SheetCatalogue::SheetCount || count < 0 || count > 3) {
        ADD_FAILURE() << "no " << count << " sample entries for sheet " << sheet;
        return {};
    }
    const Rows& all = entries[sheet];
    // Copies the leading `count` rows; a count of 0 gives an empty Rows.
    return Rows(all.begin(), all.begin() + count);
}

} // namespace zt
