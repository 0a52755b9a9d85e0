#pragma once
// Opens a preferences database and makes it ready for the store's writes:
// the header check before SQLite sees the file, the connection's defences,
// the exclusive lock, the reading of every row, a copy kept before bad rows
// are mended, the WAL journal and sync mode, a new file's table and the
// prepared write. A failure says what kind it is, so that the store can tell
// a damaged file (moved aside) from a locked, foreign or unwritable one (left
// alone).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PrefsFileReader.h"
#include "engine/prefs/SqlitePreferences.h"

namespace cs::prefsfile {

struct OpenAttempt {
    Failure failure = Failure::None;
    std::string reason;
    DbPtr db;
    StmtPtr upsert;
    PrefCache values;
    std::string readOnlyReason;          // set: the file is readable but must not be written
    std::vector<std::string> repairs;    // bad rows mended or dropped
    std::optional<std::filesystem::path> originalCopy;
    bool ok() const { return failure == Failure::None; }
};

// readOnly opens without writing or locking anything; salvage loads the rows
// SQLite can still reach in a file that fails its integrity check.
OpenAttempt openPrefsDatabase(const std::filesystem::path& file, bool readOnly,
                              const SqlitePreferences::Options& options, bool salvage = false);

}  // namespace cs::prefsfile
