// The sheet catalogue drives the schema, the lists and the dialogs: its texts must be exact.
#include "app/globals.h"
#include "app/sheet_catalogue.h"

#include <gtest/gtest.h>

namespace {

// For each sheet, the CREATE and SELECT texts must match these literals exactly, and so must the
// pass table's CREATE text.
TEST(SheetCatalogue, SchemaAndSelectTextsAreExact) {
    // Each table's first column, c1 to c5, is the integer primary key. The bank table has eight
    // varchar columns after it, and every other table has four.
    const char* creates[] = {
        "CREATE TABLE web (c1 INTEGER PRIMARY KEY, web_name varchar, web_more varchar, web_user "
        "varchar, web_pass varchar)",
        "CREATE TABLE email (c2 INTEGER PRIMARY KEY, email_server varchar, email_add varchar, "
        "email_user varchar, email_pass varchar)",
        "CREATE TABLE bank (c3 INTEGER PRIMARY KEY, bank_bank varchar, bank_sort varchar, "
        "bank_account varchar, bank_card varchar, bank_from varchar, bank_expiry varchar, "
        "bank_3digit varchar, bank_pin varchar)",
        "CREATE TABLE soft (c4 INTEGER PRIMARY KEY, soft_code varchar, soft_license varchar, "
        "soft_name varchar, soft_web varchar)",
        "CREATE TABLE other (c5 INTEGER PRIMARY KEY, other_web varchar, other_info1 varchar, "
        "other_info2 varchar, other_pass varchar)",
    };
    // Each SELECT reads the key first, then the columns in the order the CREATE gives them.
    const char* selects[] = {
        "SELECT c1, web_name, web_more, web_user, web_pass FROM web",
        "SELECT c2, email_server, email_add, email_user, email_pass FROM email",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement on two lines
        "SELECT c3, bank_bank, bank_sort, bank_account, bank_card, bank_from, bank_expiry, "
        "bank_3digit, bank_pin FROM bank",
        "SELECT c4, soft_code, soft_license, soft_name, soft_web FROM soft",
        "SELECT c5, other_web, other_info1, other_info2, other_pass FROM other",
    };
    // Each array holds five entries, one for each sheet index from 0 to 4.
    for (int i = 0; i < SheetCatalogue::SheetCount; ++i) {
        const auto& sheet = SheetCatalogue::sheet(i);
        // A sheet's index field must equal the position it was fetched by.
        EXPECT_EQ(sheet.index, i);
        EXPECT_EQ(SheetCatalogue::CreateTableStatement(sheet), QString::fromUtf8(creates[i]));
        EXPECT_EQ(SheetCatalogue::SelectStatement(sheet), QString::fromUtf8(selects[i]));
    }
    EXPECT_EQ(PassTable::CreateTableStatement(),
              QStringLiteral("CREATE TABLE pass (Code2 INTEGER PRIMARY KEY, mainpwd varchar)"));
}

// The statements that change a table name its columns in the order the select reads them and
// bind every value; a key goes in as the program's own digits, whatever its size.
TEST(SheetCatalogue, ChangeStatementTextsAreExact) {
    // Index 0 is the web sheet and index 2 is the bank sheet, which has the most columns.
    const auto& web = SheetCatalogue::sheet(0);
    const auto& bank = SheetCatalogue::sheet(2);
    // Each statement text is built when the array is initialised, then compared in the loop below.
    const struct {
        QString made;
        const char* expected;
    } cases[] = {
        {SheetCatalogue::InsertStatement(web),
         "INSERT INTO web (web_name, web_more, web_user, web_pass) VALUES(?, ?, ?, ?)"},
        {SheetCatalogue::InsertWithKeyStatement(web),
         "INSERT INTO web (c1, web_name, web_more, web_user, web_pass) VALUES(?, ?, ?, ?, ?)"},
        {SheetCatalogue::UpdateStatement(web, 17),
         "UPDATE web SET web_name = ?, web_more = ?, web_user = ?, web_pass = ? WHERE c1 = 17"},
        {SheetCatalogue::DeleteStatement(web, 3000000000), "DELETE FROM web WHERE c1 = 3000000000"},
        {SheetCatalogue::DeleteAllStatement(web), "DELETE FROM web"},
        {SheetCatalogue::InsertWithKeyStatement(bank),
         "INSERT INTO bank (c3, bank_bank, bank_sort, bank_account, bank_card, bank_from, "
         "bank_expiry, bank_3digit, bank_pin) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"},
        {SheetCatalogue::UpdateStatement(bank, 0),
         "UPDATE bank SET bank_bank = ?, bank_sort = ?, bank_account = ?, bank_card = ?, "
         "bank_from = ?, bank_expiry = ?, bank_3digit = ?, bank_pin = ? WHERE c3 = 0"},
        {PassTable::SelectStatement(), "SELECT mainpwd FROM pass"},
        {PassTable::InsertStatement(), "INSERT INTO pass (mainpwd) VALUES(?)"},
        {PassTable::UpdateStatement(), "UPDATE pass SET mainpwd = ? WHERE Code2 = 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.made, QString::fromUtf8(c.expected));
}

TEST(SheetCatalogue, CaptionsSortColumnsAndCsvNames) {
    struct Row {
        const char* caption;
        int sortColumn;
        int columns;
        const char* csv;
    };
    // The column counts, 5 and 9, are the key plus the four or eight varchar columns of each
    // CREATE text.
    const Row rows[] = {
        {"Web Logins", 2, 5, "Web-Sheet1.csv"},
        {"Email or FTP Accounts", 1, 5, "Email-Sheet2.csv"},
        {"Bank Accounts and PIN's", 1, 9, "Bank-Sheet3.csv"},
        {"Software Purchases", 3, 5, "Software-Sheet4.csv"},
        {"Other", 1, 5, "Other-Sheet5.csv"},
    };
    // The preference is set before the loop, yet the fifth sheet's fixed caption must still read
    // "Other".
    Module1::PrefsSheet5Name = QStringLiteral("Club logins");
    for (int i = 0; i < SheetCatalogue::SheetCount; ++i) {
        const auto& sheet = SheetCatalogue::sheet(i);
        EXPECT_EQ(sheet.fixedTabCaption, QString::fromUtf8(rows[i].caption));
        EXPECT_EQ(sheet.sortColumn, rows[i].sortColumn);
        EXPECT_EQ(sheet.columnCount(), rows[i].columns);
        EXPECT_EQ(sheet.csvDefaultName, QString::fromUtf8(rows[i].csv));
        // Only the first four tabs show their fixed caption; the fifth is checked after the loop.
        if (i < 4) {
            EXPECT_EQ(SheetCatalogue::TabCaption(i), sheet.fixedTabCaption);
        }
    }
    // The fifth tab shows the preference as it stands, even when it is empty.
    EXPECT_EQ(SheetCatalogue::TabCaption(4), QStringLiteral("Club logins"));
    // After clearing, the fifth tab shows an empty caption rather than "Other". The preference is
    // also left empty for any test that follows.
    Module1::PrefsSheet5Name.clear();
    EXPECT_EQ(SheetCatalogue::TabCaption(4), QString());
    EXPECT_EQ(SheetCatalogue::DefaultSheet5Name(), QStringLiteral("Other"));
    // The default name of the fifth sheet's field is built from its argument: 3 gives "Info 3".
    EXPECT_EQ(SheetCatalogue::DefaultSheet5Field(3), QStringLiteral("Info 3"));
}

} // namespace
