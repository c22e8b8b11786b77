/*
 * Builds the per-sheet data once, then builds each sheet's SQL text from its table and column
 * names. Every statement lists the data columns in catalogue order, which is also the order in
 * which values are bound. The fifth sheet's caption and headings come from the current preferences
 * rather than this data. PassTable builds the master-password table's statements the same way,
 * with its names fixed.
 */
#include "app/sheet_catalogue.h"

#include "app/globals.h"

#include <array>
#include <cstdlib>

namespace SheetCatalogue {
namespace {

// Built on the first call as a function-local static and kept until exit. Each row's first field
// equals its position in the array.
const std::array<Sheet, SheetCount>& sheets() {
    static const std::array<Sheet, SheetCount> table = {{
        {0,
         QStringLiteral("web"),
         QStringLiteral("c1"),
         {QStringLiteral("web_name"), QStringLiteral("web_more"), QStringLiteral("web_user"),
          QStringLiteral("web_pass")},
         QStringLiteral("Web Logins"),
         2,
         QStringLiteral("Web-Sheet1.csv"),
         QStringLiteral("from 'Web Logins' sheet"),
         QStringLiteral("into 'Web Logins' sheet"),
         QStringLiteral("0%, 25%, 35%, 20%, 20%"),
         {QStringLiteral("URL (Web Address)"), QStringLiteral("Name/More Info"),
          QStringLiteral("Username"), QStringLiteral("Password")}},
        {1,
         QStringLiteral("email"),
         QStringLiteral("c2"),
         {QStringLiteral("email_server"), QStringLiteral("email_add"), QStringLiteral("email_user"),
          QStringLiteral("email_pass")},
         QStringLiteral("Email or FTP Accounts"),
         1,
         QStringLiteral("Email-Sheet2.csv"),
         QStringLiteral("from 'Email or FTP Accounts' sheet"),
         QStringLiteral("into 'Email or FTP Accounts' sheet"),
         QStringLiteral("0%, 30%, 30%, 20%, 20%"),
         {QStringLiteral("Incoming Mail Server"), QStringLiteral("Email or FTP Address"),
          QStringLiteral("Username"), QStringLiteral("Password")}},
        {2,
         QStringLiteral("bank"),
         QStringLiteral("c3"),
         {QStringLiteral("bank_bank"), QStringLiteral("bank_sort"), QStringLiteral("bank_account"),
          QStringLiteral("bank_card"), QStringLiteral("bank_from"), QStringLiteral("bank_expiry"),
          QStringLiteral("bank_3digit"), QStringLiteral("bank_pin")},
         QStringLiteral("Bank Accounts and PIN's"),
         1,
         QStringLiteral("Bank-Sheet3.csv"),
         QStringLiteral("from 'Bank Accounts and PINs' sheet"),
         QStringLiteral("into 'Bank Accounts and PINs' sheet"),
         QStringLiteral("0%, 12%, 13%, 12%, 13%, 12%, 13%, 12%, 13%"),
         {QStringLiteral("Bank"), QStringLiteral("Sort Code"), QStringLiteral("Account Number"),
          QStringLiteral("Card Type"), QStringLiteral("Valid From"), QStringLiteral("Expiry"),
          QStringLiteral("3 Digit Code"), QStringLiteral("Card PIN")}},
        {3,
         QStringLiteral("soft"),
         QStringLiteral("c4"),
         {QStringLiteral("soft_code"), QStringLiteral("soft_license"), QStringLiteral("soft_name"),
          QStringLiteral("soft_web")},
         QStringLiteral("Software Purchases"),
         3,
         QStringLiteral("Software-Sheet4.csv"),
         QStringLiteral("from 'Software Purchases' sheet"),
         QStringLiteral("into 'Software Purchases' sheet"),
         QStringLiteral("0%, 40%, 15%, 20%, 25%"),
         {QStringLiteral("License Key/Code"), QStringLiteral("Licensed To"),
          QStringLiteral("Software Name"), QStringLiteral("Website/Other Info")}},
        {4,
         QStringLiteral("other"),
         QStringLiteral("c5"),
         {QStringLiteral("other_web"), QStringLiteral("other_info1"), QStringLiteral("other_info2"),
          QStringLiteral("other_pass")},
         QStringLiteral("Other"),
         1,
         QStringLiteral("Other-Sheet5.csv"),
         QStringLiteral("from 'Other' sheet"),
         QStringLiteral("into 'Other' sheet"),
         QStringLiteral("0%, 25%, 25%, 25%, 25%"),
         {QStringLiteral("Info 1"), QStringLiteral("Info 2"), QStringLiteral("Info 3"),
          QStringLiteral("Info 4")}},
    }};
    return table;
}

} // namespace

// Any index outside 0 to 4 stops the program at once, for example -1 or 5, instead of reading past
// the array.
const Sheet& sheet(int index) {
    if (index < 0 || index >= SheetCount)
        std::abort(); // callers check the tab value first
    // The cast comes after the range check, so a negative index never becomes a huge position.
    return sheets()[std::size_t(index)];
}

QString TabCaption(int index) {
    // Sheet 4 skips the table and sheet()'s range check and reads the preference fresh on each
    // call, so a rename shows the next time. Any other index goes through sheet(), where an
    // invalid one aborts.
    if (index == 4)
        return Module1::PrefsSheet5Name;
    return sheet(index).fixedTabCaption;
}

QStringList ListHeadings(int index) {
    // Read fresh like the caption, so the four headings follow the current preferences rather than
    // the table's defaults.
    if (index == 4)
        return {Module1::PrefsSheet5Field1, Module1::PrefsSheet5Field2, Module1::PrefsSheet5Field3,
                Module1::PrefsSheet5Field4};
    return sheet(index).headings;
}

QString CreateTableStatement(const Sheet& sheet) {
    // For the bank sheet this yields "CREATE TABLE bank (c3 INTEGER PRIMARY KEY, bank_bank
    // varchar, ..., bank_pin varchar)", with eight data columns after the key.
    QString sql = QStringLiteral("CREATE TABLE ") + sheet.table + QStringLiteral(" (") +
                  sheet.keyColumn + QStringLiteral(" INTEGER PRIMARY KEY");
    // Each data column carries its own leading comma, since the key column always comes before it.
    for (const QString& column : sheet.dataColumns)
        sql += QStringLiteral(", ") + column + QStringLiteral(" varchar");
    return sql + QLatin1Char(')');
}

QString SelectStatement(const Sheet& sheet) {
    // The key comes first, so a reader finds it in result column 0 and data column i at i + 1. For
    // the web sheet, web_user is column 3.
    return QStringLiteral("SELECT ") + sheet.keyColumn + QStringLiteral(", ") +
           sheet.dataColumns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + sheet.table;
}

namespace {

// "?, ?, ?" for `count` values.
QString placeholders(qsizetype count) {
    // A count of 4 gives "?, ?, ?, ?", and a count of 0 gives an empty string.
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

} // namespace

// The key column is left out, so the store gives the INTEGER PRIMARY KEY its value. For the soft
// sheet there are four marks.
QString InsertStatement(const Sheet& sheet) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)")
        .arg(sheet.table, sheet.dataColumns.join(QStringLiteral(", ")),
             placeholders(sheet.dataColumns.size()));
}

QString InsertWithKeyStatement(const Sheet& sheet) {
    // One more mark than there are data columns: nine for the bank sheet, with the key bound first
    // because it is listed first.
    return QStringLiteral("INSERT INTO %1 (%2, %3) VALUES(%4)")
        .arg(sheet.table, sheet.keyColumn, sheet.dataColumns.join(QStringLiteral(", ")),
             placeholders(1 + sheet.dataColumns.size()));
}

QString UpdateStatement(const Sheet& sheet, qint64 key) {
    QStringList sets;
    // Each data column gets its own "= ?" in catalogue order, so values bind in the same order as
    // for InsertStatement.
    for (const QString& column : sheet.dataColumns)
        sets << column + QStringLiteral(" = ?");
    // The key is written in as digits, not bound, so the bound values are exactly the data
    // columns. Key 17 on the email sheet ends "WHERE c2 = 17".
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4")
        .arg(sheet.table, sets.join(QStringLiteral(", ")), sheet.keyColumn, QString::number(key));
}

QString DeleteStatement(const Sheet& sheet, qint64 key) {
    // Reuses DeleteAllStatement so both use the same table name. For example, (other, 3) gives
    // "DELETE FROM other WHERE c5 = 3".
    return DeleteAllStatement(sheet) + QStringLiteral(" WHERE ") + sheet.keyColumn +
           QStringLiteral(" = ") + QString::number(key);
}

QString DeleteAllStatement(const Sheet& sheet) {
    // With no condition, this removes every row of the sheet's table.
    return QStringLiteral("DELETE FROM ") + sheet.table;
}

QString DefaultSheet5Name() {
    return QStringLiteral("Other");
}

QString DefaultSheet5Field(int k) {
    // k is not range-checked: k = 7 gives "Info 7".
    return QStringLiteral("Info ") + QString::number(k);
}

} // namespace SheetCatalogue

namespace PassTable {

QString CreateTableStatement() {
    // Gives "CREATE TABLE pass (Code2 INTEGER PRIMARY KEY, mainpwd varchar)": a key and one value
    // column.
    return QStringLiteral("CREATE TABLE ") + Table + QStringLiteral(" (") + KeyColumn +
           QStringLiteral(" INTEGER PRIMARY KEY, ") + PasswordColumn + QStringLiteral(" varchar)");
}

QString SelectStatement() {
    // Returns the password of every row, with no key and no condition.
    return QStringLiteral("SELECT ") + PasswordColumn + QStringLiteral(" FROM ") + Table;
}

QString InsertStatement() {
    // The key is left out, so the store assigns it.
    return QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (") + PasswordColumn +
           QStringLiteral(") VALUES(?)");
}

QString UpdateStatement() {
    // Key 1 is written in, so only the row under key 1 changes. Any other row is left as it is.
    return QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ") + PasswordColumn +
           QStringLiteral(" = ? WHERE ") + KeyColumn + QStringLiteral(" = 1");
}

} // namespace PassTable
