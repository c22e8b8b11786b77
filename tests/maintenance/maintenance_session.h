#pragma once
// A logged-in program for the store maintenance commands: toolbar presses, menu choices, a few
// entries on every sheet, and reading back what the store holds.
#include "app/sheet_catalogue.h"
#include "main_window/menubar1.h"
#include "main_window/program_session.h"

#include <QFile>

namespace zt {

class MaintenanceSession : public ProgramSession {
protected:
    // Two or three entries per sheet, inserted out of their list order.
    void seedEntries() {
        storeInsert(QStringLiteral("web"), SheetCatalogue::sheet(0).dataColumns,
                    {{"bank.example", "Zeta bank", "zed", "pw1"},
                     {"https://mail.example", "Alpha mail", "al", "pw2"},
                     {"shop.example", "Mike shop", "mi", "pw3"}});
        storeInsert(QStringLiteral("email"), SheetCatalogue::sheet(1).dataColumns,
                    {{"pop.zulu.example", "z@zulu.example", "z", "p"},
                     {"imap.alpha.example", "a@alpha.example", "a", "p"},
                     {"mx.mike.example", "m@mike.example", "m", "p"}});
        storeInsert(QStringLiteral("bank"), SheetCatalogue::sheet(2).dataColumns,
                    {{"Yellow Bank", "11-22-33", "1234", "Visa", "01/20", "01/29", "123", "4321"},
                     {"Blue Bank", "44-55-66", "5678", "Debit", "02/21", "02/27", "456", "8765"},
                     {"Green Bank", "77-88-99", "9012", "Visa", "03/22", "03/28", "789", "1111"}});
        storeInsert(QStringLiteral("soft"), SheetCatalogue::sheet(3).dataColumns,
                    {{"KEY-1", "Me", "Writer", "writer.example"},
                     {"KEY-2", "Me", "Painter", "painter.example"},
                     {"KEY-3", "Me", "Editor", "editor.example"}});
        storeInsert(QStringLiteral("other"), SheetCatalogue::sheet(4).dataColumns,
                    {{"two", "x", "y", "z"}, {"one", "x", "y", "z"}, {"three", "x", "y", "z"}});
    }

    // The keys a table holds, in ascending order.
    QStringList storeKeys(int sheet) {
        const SheetCatalogue::Sheet& s = SheetCatalogue::sheet(sheet);
        return storeColumn(QStringLiteral("SELECT ") + s.keyColumn + QStringLiteral(" FROM ") +
                               s.table + QStringLiteral(" ORDER BY ") + s.keyColumn,
                           s.keyColumn);
    }

    // One column of a select on the store, as text; empty when the store does not open.
    QStringList storeColumn(const QString& sql, const QString& column) {
        auto db = Store::NewStoreObject();
        QStringList values;
        if (!db->Connect())
            return values;
        fw::RecordSet rs = db->SQLSelect(sql);
        while (!rs.Eof()) {
            values << rs.Field(column).StringValue();
            rs.MoveNext();
        }
        db->Close();
        return values;
    }

    static QStringList column(fw::Listbox& list, int col) {
        QStringList texts;
        for (int row = 0; row < list.ListCount(); ++row)
            texts << list.Cell(row, col);
        return texts;
    }

    // Edit, Delete and Website: the items that act on the selected row.
    bool anyRowItemEnabled() {
        return item("EditButton").Enabled() || item("DeleteButton").Enabled() ||
               item("GoButton").Enabled();
    }

    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }
};

} // namespace zt
