#pragma once
// What tests put into the store and read back out of it. Entries and the master password go in
// and come out through the program's own store calls (Store::AddEntries, Store::ReplaceSheet,
// Store::ReadSheet, …), so a test's rows are written exactly as the program writes its own. Only
// what the program never does — a trigger, a view, a renamed table, a row changed behind its
// back — is raw SQL, through RunRawSql.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zt {

using Rows = std::vector<QStringList>;

// --- Through the program's store calls, on a store object of their own that stands in for
// Module1::Db during the call. A call that fails fails the test.

// Adds `entries`, each its data columns' texts in catalogue order, to the sheet's table under
// the keys the store gives them (the next free ones), in one write.
void AddEntries(int sheet, const Rows& entries);

// Puts `keyedRows`, each its key and then its data columns' texts, into the sheet's table beside
// what it holds, the way an import writes entries under keys of their own.
void PutEntries(int sheet, const Rows& keyedRows);

// Takes the entry under `key`, or every entry, out of the sheet's table.
void DeleteEntry(int sheet, qint64 key);
void DeleteEntries(int sheet);

// Makes `password` the store's master password, hashed as the program hashes it.
void SetMasterPassword(const QString& password);

// Every row of a sheet's table as the store holds it: the key, then the data columns, in key
// order. A store that does not open fails the test and gives no rows.
Rows SheetTableRows(int sheet);

// The keys the sheet's table holds, in ascending order.
QStringList StoreKeys(int sheet);

// The stored master-password hash, as the login reads it; nothing when it cannot be read.
std::optional<QString> StoredPasswordHash();

// --- Raw SQL on the store file, for what the program never does. Each opens the store apart
// from Module1::Db; a store that does not open fails the test.

// Runs `statements` in one transaction.
void RunRawSql(const QStringList& statements);

// The first column of every row `select` gives, as text. A store that does not open fails the
// test and gives nothing.
QStringList RawSqlColumn(const QString& select);

// --- The store file itself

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
