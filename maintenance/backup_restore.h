#pragma once

namespace maintenance {

// "Backup Database": copies the store file into the backup folder under a dated name and says
// where, or says in one alert why no backup was made.
void BackupDatabase();

// "Restore Database": asks for a backup file and, after the user agrees, puts it in the store's
// place (keeping the store as a backup first) and ends the program, which must be started again
// with the restored store's master password. A file that cannot become the store, and every
// failure, leaves the store as it was and says why.
void RestoreDatabase();

} // namespace maintenance
