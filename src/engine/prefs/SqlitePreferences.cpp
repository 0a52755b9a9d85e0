#include "engine/prefs/SqlitePreferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Settings.h"
#include "engine/prefs/PrefsFileReader.h"
#include "engine/prefs/PrefsFiles.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace cs {

fs::path defaultPreferencesPath() {
    const fs::path tail = fs::path("curbside") / "prefs.sqlite";
    if (const auto xdg = settings::dataHome.given(); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / tail;
    }
    fs::path home;
    if (const auto h = settings::home.given()) {
        home = *h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        std::error_code ec;
        home = fs::current_path(ec);
    }
    return home / ".local" / "share" / tail;
}

std::string preferencesPathProblem(const fs::path& file) {
    // SQLite would take "" for a temporary database that vanishes at exit.
    if (file.empty()) return "wants a file name; an empty one would save nothing";
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (!fs::exists(status) || fs::is_regular_file(status)) return {};
    std::string text = "'";
    text += file.string();
    text += fs::is_directory(status) ? "' is a folder" : "' is not a regular file";
    text += "; it wants the preferences file itself (for example ";
    text += (file / "prefs.sqlite").string();
    text += ")";
    return text;
}

const char* modeName(SqlitePreferences::Mode mode) {
    switch (mode) {
        case SqlitePreferences::Mode::Persistent: return "persistent";
        case SqlitePreferences::Mode::ReadOnly: return "read-only (writes in memory)";
        case SqlitePreferences::Mode::MemoryOnly: return "memory only";
    }
    return "?";
}

namespace {

using prefsfile::copyAside;
using prefsfile::DbPtr;
using prefsfile::headerProblem;
using prefsfile::moveAside;
using prefsfile::pathExists;
using prefsfile::syncDirectory;
using prefsfile::Failure;
using prefsfile::quotedText;
using prefsfile::StmtPtr;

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

struct Attempt {
    Failure failure = Failure::None;
    std::string reason;
    DbPtr db;
    StmtPtr upsert;
    PrefCache values;
    std::string readOnlyReason;          // set: the file is readable but must not be written
    std::vector<std::string> repairs;    // bad rows mended or dropped
    std::optional<fs::path> originalCopy;
    bool ok() const { return failure == Failure::None; }
};

Attempt fail(Failure f, std::string reason) { return prefsfile::failedWith<Attempt>(f, std::move(reason)); }
Attempt sqlFail(sqlite3* db, int rc, std::string_view what) { return prefsfile::sqlFailedWith<Attempt>(db, rc, what); }


Attempt openDatabase(const fs::path& file, bool readOnly, const SqlitePreferences::Options& options,
                     bool salvage = false) {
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

    prefsfile::Reading reading = prefsfile::readPrefsFile(d, salvage);
    if (!reading.ok() && !salvage) return fail(reading.failure, reading.reason);
    Attempt a;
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
        Attempt f = sqlFail(d, rc, what);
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
    int rc2 = prefsfile::queryText(d, "PRAGMA journal_mode = WAL", mode);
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
        rc2 = prefsfile::repairPrefsFile(d, reading, repairError);
        if (rc2 != SQLITE_OK) return setupFail(rc2, "cannot mend its bad rows: " + repairError);
    }
    if (reading.empty) {
        char* err = nullptr;
        rc2 = sqlite3_exec(d, kCreateSchema, nullptr, nullptr, &err);
        if (rc2 != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errstr(rc2);
            sqlite3_free(err);
            sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
            const Failure f = prefsfile::classify(rc2);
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


}  // namespace

SqlitePreferences::SqlitePreferences(fs::path file) : SqlitePreferences(std::move(file), Options{}) {}

SqlitePreferences::SqlitePreferences(fs::path file, Options options)
    : path_(std::move(file)), options_(options) {
    openStore();
}

SqlitePreferences::~SqlitePreferences() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (db_) sqlite3_close_v2(db_);
}

SqlitePreferences::Opened SqlitePreferences::open(fs::path file) { return open(std::move(file), Options{}); }

SqlitePreferences::Opened SqlitePreferences::open(fs::path file, Options options) {
    Opened result;
    result.store = std::make_unique<SqlitePreferences>(std::move(file), options);
    result.warnings = result.store->warnings();
    return result;
}

void SqlitePreferences::runInMemory(const std::string& why) {
    mode_ = Mode::MemoryOnly;
    warn("preferences file " + path_.string() + " " + why +
         "; keeping preferences in memory for this run, nothing will be saved");
}

void SqlitePreferences::warn(std::string text) {
    logWarning(text);
    warnings_.push_back(std::move(text));
}

void SqlitePreferences::openStore() {
    const std::string name = path_.string();
    const fs::path parent = path_.parent_path();
    if (path_.empty()) {
        runInMemory("has no name");
        return;
    }
    std::error_code ec;
    const auto status = fs::status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        // A folder, a device, a pipe: never ours to move or replace.
        runInMemory(std::string("is not a regular file (") + (fs::is_directory(status) ? "a folder" : "a special file") +
                 "); it was left as it is");
        return;
    }
    std::string folderProblem;
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) folderProblem = "; cannot create the folder " + parent.string() + ": " + ec.message();
    }
    const bool existed = pathExists(path_);

    auto adopt = [&](Attempt& a, Mode mode) {
        cache_ = std::move(a.values);
        upsert_ = a.upsert.release();
        db_ = a.db.release();
        mode_ = mode;
    };

    Attempt first = openDatabase(path_, false, options_);
    if (first.ok()) {
        if (!first.readOnlyReason.empty()) {
            const std::size_t n = first.values.size();
            adopt(first, Mode::ReadOnly);
            warn("preferences file " + name + " " + first.readOnlyReason + "; opened read-only: its " +
                 std::to_string(n) + " values are loaded, changes this run are kept in memory only");
            return;
        }
        adopt(first, Mode::Persistent);
        if (!existed) syncDirectory(parent);
        if (!first.repairs.empty()) {
            originalCopy_ = first.originalCopy;
            std::string list;
            for (std::size_t i = 0; i < first.repairs.size() && i < 5; ++i) list += (i ? "; " : "") + first.repairs[i];
            if (first.repairs.size() > 5) list += "; and " + std::to_string(first.repairs.size() - 5) + " more";
            warn("preferences file " + name + " had " + std::to_string(first.repairs.size()) + " bad entries (" + list +
                 "); mended them, kept every other value and a copy of the original at " + originalCopy_->string());
        }
        return;
    }

    std::string problem;
    switch (first.failure) {
        case Failure::Busy:
            runInMemory("is in use by another process (" + first.reason + ")");
            return;
        case Failure::Foreign:
            runInMemory(first.reason + "; it was left as it is");
            return;
        case Failure::Access: {
            if (!existed) {
                runInMemory("cannot be created (" + first.reason + folderProblem + ")");
                return;
            }
            Attempt ro = openDatabase(path_, true, options_);
            if (ro.ok()) {
                const std::size_t n = ro.values.size();
                ro.db.reset();
                adopt(ro, Mode::ReadOnly);
                warn("preferences file " + name + " cannot be written (" + first.reason + "); loaded its " +
                     std::to_string(n) + " values, changes this run are kept in memory only");
                return;
            }
            if (ro.failure == Failure::Busy) {
                runInMemory("is in use by another process (" + ro.reason + ")");
                return;
            }
            problem = "cannot be read (" + first.reason + ")";
            break;
        }
        case Failure::Content:
        case Failure::None:
            problem = "is corrupt (" + first.reason + ")";
            break;
    }
    first = Attempt{};  // close before renaming
    replaceDamaged(problem);
}

// Moves a damaged file aside and starts a fresh one in its place that holds
// whatever SQLite could still read from the old.
void SqlitePreferences::replaceDamaged(const std::string& problem) {
    const std::string name = path_.string();

    // Whatever SQLite can still reach in the damaged file goes into the new one.
    PrefCache salvaged;
    if (Attempt rescue = openDatabase(path_, true, options_, /*salvage=*/true); rescue.db) salvaged = std::move(rescue.values);

    std::string moveError;
    movedAside_ = moveAside(path_, moveError);
    if (!movedAside_) {
        cache_ = std::move(salvaged);
        runInMemory(problem + " and could not be moved aside (" + moveError + "); the file was left as it is");
        return;
    }
    const std::string kept = salvaged.size() == 0 ? "started with empty preferences"
                                                  : "kept the " + std::to_string(salvaged.size()) + " values still readable";
    warn("preferences file " + name + " " + problem + "; moved it to " + movedAside_->string() + " and " + kept);

    Attempt fresh = openDatabase(path_, false, options_);
    if (!fresh.ok()) {
        cache_ = std::move(salvaged);
        runInMemory("cannot be created anew (" + fresh.reason + ")");
        return;
    }
    cache_ = std::move(fresh.values);
    upsert_ = fresh.upsert.release();
    db_ = fresh.db.release();
    mode_ = Mode::Persistent;
    syncDirectory(path_.parent_path());
    salvaged.forEach([this](const std::string& key, const PrefValue& value) {
        persist(key, value);
        cache_.set(key, value);
    });
}

void SqlitePreferences::persist(std::string_view key, const PrefValue& value) {
    if (!upsert_) return;
    sqlite3_stmt* s = upsert_;
    const char* keyData = key.data() ? key.data() : "";
    sqlite3_bind_text64(s, 1, keyData, key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_null(s, 3);
    sqlite3_bind_null(s, 4);
    sqlite3_bind_null(s, 5);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_text(s, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(s, 2, "float", 5, SQLITE_STATIC);
        if (!std::isnan(*f)) sqlite3_bind_double(s, 4, static_cast<double>(*f));
    } else {
        const std::string& t = std::get<std::string>(value);
        sqlite3_bind_text(s, 2, "text", 4, SQLITE_STATIC);
        sqlite3_bind_text64(s, 5, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) {
        std::string text = "preferences file " + path_.string() + ": writing key " + quotedText(key) +
                           " failed: " + sqlite3_errmsg(db_) + " (the value is kept in memory for this run)";
        if (!writeFailureWarned_) {
            writeFailureWarned_ = true;
            warnings_.push_back(text);
        }
        logWarning(text);
    }
}

void SqlitePreferences::setInt(std::string_view key, std::int32_t value) {
    const PrefValue v = value;
    persist(key, v);
    cache_.setInt(key, value);
}

void SqlitePreferences::setFloat(std::string_view key, float value) {
    const PrefValue v = value;
    persist(key, v);
    cache_.setFloat(key, value);
}

void SqlitePreferences::setText(std::string_view key, std::string_view value) {
    // The cache holds the text first, so the bound pointer stays valid.
    cache_.setText(key, value);
    persist(key, *cache_.find(key));
}

}  // namespace cs
