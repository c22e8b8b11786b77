#pragma once
// A logged-in program for the store maintenance commands: toolbar presses, menu choices, a few
// entries on every sheet, and reading back what the store holds.
#include "app/sheet_catalogue.h"
#include "main_window/menubar1.h"
#include "support/program_session.h"

#include <QFile>

namespace zt {

class MaintenanceSession : public ProgramSession {
protected:
    // Three entries per sheet, inserted out of their list order.
    void seedEntries() { seedSampleEntries({3, 3, 3, 3, 3}); }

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
