#pragma once
// Reads and checks a preferences database (SqlitePreferences' file format)
// without writing to it, and says what a damaged one needs: which rows are
// bad and how each is mended, which foreign schema objects to drop. One bad
// row never costs the other keys; a file of a newer format is read, not
// judged.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/SqliteHandles.h"
#include "platform/MemoryPreferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cs::prefsfile {

inline constexpr int kSchemaVersion = 1;
inline constexpr std::int32_t kApplicationId = 1129533510;  // 'CSPF'

enum class Failure {
    None,
    Content,  // ours but damaged beyond mending rows: moved aside
    Foreign,  // a database, but not one of ours: left alone
    Access,   // cannot be read or written (permissions, I/O)
    Busy,     // locked by another process
};
Failure classify(int rc);

// A failure's outcome and reason, as the reader and the store both report it.
template <class Outcome>
Outcome failedWith(Failure f, std::string reason) {
    Outcome out;
    out.failure = f;
    out.reason = std::move(reason);
    return out;
}
// "<what>: <SQLite's message>", classified by the result code.
std::string sqlReason(sqlite3* db, int rc, std::string_view what);
template <class Outcome>
Outcome sqlFailedWith(sqlite3* db, int rc, std::string_view what) {
    return failedWith<Outcome>(classify(rc), sqlReason(db, rc, what));
}

// For messages: the text in quotes, control bytes escaped, long texts cut.
std::string quotedText(std::string_view text, std::size_t maxLen = 80);
// Runs a statement that returns at most one row with one text column.
int queryText(sqlite3* db, const char* sql, std::string& out);

// How one bad row is mended.
struct RowFix {
    enum class Kind { Drop, SetInt, SetFloat };
    std::string key;
    Kind kind = Kind::Drop;
    std::int64_t intValue = 0;
    double floatValue = 0.0;
};

struct Reading {
    Failure failure = Failure::None;
    std::string reason;                  // for a failure
    PrefCache values;                    // every readable key, mended ones included
    bool empty = false;                  // no table yet: a new database
    bool newerVersion = false;           // written by a newer build: read only
    std::vector<std::string> problems;   // one line per bad row or foreign object
    std::vector<RowFix> fixes;
    bool dropRowsWithoutTextKey = false;
    std::vector<std::string> dropStatements;  // DROP TRIGGER/VIEW/TABLE/INDEX
    bool ok() const { return failure == Failure::None; }
    bool needsRepair() const { return !fixes.empty() || dropRowsWithoutTextKey || !dropStatements.empty(); }
};

// Checks integrity, schema, version and every row. With salvage set, an
// integrity failure does not stop the reading: the rows SQLite can still
// reach are loaded (reason says what was wrong).
Reading readPrefsFile(sqlite3* db, bool salvage = false);

// Applies a reading's fixes in one transaction; returns an SQLite code.
int repairPrefsFile(sqlite3* db, const Reading& reading, std::string& error);

}  // namespace cs::prefsfile
