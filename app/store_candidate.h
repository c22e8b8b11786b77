#pragma once

#include "framework/folderitem.h"
#include "framework/result.h"

namespace Store {

// How the file is looked at: where the user chose it, read-only as anyone's file; or as the
// copy that will become the store, opened as the store is.
enum class Candidate { AsFound, AsStore };

// Whether `file` may become the store, or why not. It must open with the key, be whole, hold
// its master password in the one row the login reads and a change writes, as a hash that can be
// checked in the time a login takes, give every sheet's list its rows through the select the
// list uses, and be made exactly as the first run makes a store: the six tables with the same
// columns, types, keys and constraints, and nothing else (no other table, view, index or
// trigger, whatever it is called), kept with the store's rollback journal. Nothing may lie
// beside it that holds a change to it the file itself lacks (a rollback journal to play back, a
// write-ahead log), and it must end where its last page does. A failed result says what differs
// in words a user can follow, the first few findings one per line. Nothing is kept open
// afterwards. Done, it gives the file's stamp from before the check: a copy made against it is
// what was checked.
fw::ResultOr<fw::FileStamp> CheckCandidate(const fw::FolderItem& file, Candidate candidate);

} // namespace Store
