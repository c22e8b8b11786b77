#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zt {

using Rows = std::vector<QStringList>;

// Every row of a sheet's table as the store holds it: the key, then the data columns, in key
// order. A store that does not open fails the test and gives no rows.
Rows SheetTableRows(int sheet);

// Damages page `page` (counted from 1) of the store file at `path` as a failing disk would: a few
// bytes inside it change, so that page no longer decrypts while every other page still reads.
void DamageStorePage(const QString& path, qint64 page);

// The number of pages of the store file at `path`.
qint64 StorePageCount(const QString& path);

// The hash of `password` as the program makes it, with its cost ("m=65536,t=2,p=1": memory in
// KiB, passes, lanes) replaced by `cost`: a text the program reads as a hash of that cost,
// made without running it.
QString HashWithCost(const QString& password, const QString& cost);

} // namespace zt
