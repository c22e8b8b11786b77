#pragma once

#include <QStringList>
#include <vector>

namespace zt {

using Rows = std::vector<QStringList>;

// Every row of a sheet's table as the store holds it: the key, then the data columns, in key
// order. A store that does not open fails the test and gives no rows.
Rows SheetTableRows(int sheet);

} // namespace zt
