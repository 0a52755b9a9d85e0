#include "engine/prefs/PrefsOpening.h"

#include <sqlite3.h>

#include <string_view>
#include <utility>

#include "engine/prefs/PrefsFiles.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace cs::prefsfile {

namespace {

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type TEXT NOT NULL CHECK (type IN ('int','float','text')),"
    "  int_value INTEGER,"
    "  float_value REAL,"
    "  text_value TEXT"
    ") STRICT, WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "PRAGMA application_id = 1129533510;"  // 'CSPF'
    "COMMIT;";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, int_value, float_value, text_value) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, int_value = excluded.int_value, "
    "float_value = excluded.float_value, text_value = excluded.text_value";

OpenAttempt fail(Failure f, std::string reason) { return failedWith<OpenAttempt>(f, std::move(reason)); }
OpenAttempt sqlFail(sqlite3* db, int rc, std::string_view what) { return sqlFailedWith<OpenAttempt>(db, rc, what); }

}  // namespace

OpenAttempt openPrefsDatabase(const fs::path& file, bool readOnly, const SqlitePreferences::Options& options,
                              bool salvage) {
    if (auto problem = headerProblem(file)) return fail(Failure::Content, *problem);
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    flags |= readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return sqlFail(raw, rc, "cannot open");
    sqlite3* d = db.get();
    sqlite3_extended_result_codes(d, 1);
    sqlite3_busy_timeout(d, options.busyTimeoutMs);
    // Files come from disk: do not trust anything in them.
    sqlite3_db_config(d, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(d, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(d, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(d, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);

    if (!readOnly) {
        if (sqlite3_db_readonly(d, "main") == 1) return fail(Failure::Access, "the file is read-only");
        // Before the first read: WAL then keeps its index in heap memory (no
        // -shm file) and the file stays locked by this connection.
        const int rc2 = sqlite3_exec(d, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc2 != SQLITE_OK) return sqlFail(d, rc2, "cannot be opened");
    }

    Reading reading = readPrefsFile(d, salvage);
    if (!reading.ok() && !salvage) return fail(reading.failure, reading.reason);
    OpenAttempt a;
    a.values = std::move(reading.values);
    if (readOnly) {
        a.failure = reading.failure;
        a.reason = reading.reason;
        a.db = std::move(db);
        return a;
    }
    if (reading.newerVersion) {
        a.readOnlyReason = reading.reason;  // closing releases the lock: the newer build may have it
        return a;
    }

    // The content is ours: from here on a failure is no fault of the file's
    // content, so it never leads to moving the file aside as corrupt.
    auto setupFail = [d](int rc, std::string_view what) {
        OpenAttempt f = sqlFail(d, rc, what);
        if (f.failure == Failure::Content) f.failure = Failure::Access;
        return f;
    };
    if (reading.needsRepair()) {
        std::string copyError;
        a.originalCopy = copyAside(file, copyError);
        if (!a.originalCopy) return fail(Failure::Access, "has bad rows, and no copy of it could be kept (" + copyError + ")");
        a.repairs = std::move(reading.problems);
    }
    std::string mode;
    int rc2 = queryText(d, "PRAGMA journal_mode = WAL", mode);
    if (rc2 != SQLITE_OK) return setupFail(rc2, "cannot switch to the WAL journal");
    if (mode != "wal") {
        // Still durable (rollback journal + synchronous=FULL), only slower.
        logInfo("preferences: " + file.string() + ": WAL journal not available, using journal mode " + mode);
    }
    const char* sync = options.durability == SqlitePreferences::Durability::PowerLoss
                           ? "PRAGMA synchronous = FULL"
                           : "PRAGMA synchronous = NORMAL";
    rc2 = sqlite3_exec(d, sync, nullptr, nullptr, nullptr);
    if (rc2 != SQLITE_OK) return setupFail(rc2, "cannot set the sync mode");

    if (reading.needsRepair()) {
        std::string repairError;
        rc2 = repairPrefsFile(d, reading, repairError);
        if (rc2 != SQLITE_OK) return setupFail(rc2, "cannot mend its bad rows: " + repairError);
    }
    if (reading.empty) {
        char* err = nullptr;
        rc2 = sqlite3_exec(d, kCreateSchema, nullptr, nullptr, &err);
        if (rc2 != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errstr(rc2);
            sqlite3_free(err);
            sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
            const Failure f = classify(rc2);
            return fail(f == Failure::Busy ? f : Failure::Access, "cannot create the table: " + msg);
        }
    }

    sqlite3_stmt* rawStmt = nullptr;
    rc2 = sqlite3_prepare_v3(d, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &rawStmt, nullptr);
    a.upsert.reset(rawStmt);
    if (rc2 != SQLITE_OK) return setupFail(rc2, "cannot prepare the write statement");
    // One real write now (the version in the header, unchanged): it takes
    // the write lock (kept: locking_mode=EXCLUSIVE), so a second process is
    // told at open, and a file that reads but cannot be written (a damaged
    // header, a full disk) says so at open instead of losing every write of
    // the session.
    rc2 = sqlite3_exec(d, "BEGIN IMMEDIATE; PRAGMA user_version = 1; COMMIT;", nullptr, nullptr, nullptr);
    if (rc2 != SQLITE_OK) {
        sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
        return setupFail(rc2, "cannot write to the file");
    }
    a.db = std::move(db);
    return a;
}

}  // namespace cs::prefsfile
