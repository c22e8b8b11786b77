#pragma once
// A logged-in program for the store maintenance commands: toolbar presses, menu choices, a few
// entries on every sheet, and reading back what the store holds.
#include "app/sheet_catalogue.h"
#include "main_window/menu_bar.h"
#include "support/program_session.h"

#include <QFile>

namespace zt {

class MaintenanceSession : public ProgramSession {
protected:
    // Three entries per sheet, inserted out of their list order.
    void seedEntries() { seedSampleEntries({3, 3, 3, 3, 3}); }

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
