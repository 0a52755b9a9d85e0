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

const char* modeName(SqlitePreferences::Mode mode) {
    switch (mode) {
        case SqlitePreferences::Mode::Persistent: return "persistent";
        case SqlitePreferences::Mode::ReadOnly: return "read-only (writes in memory)";
        case SqlitePreferences::Mode::MemoryOnly: return "memory only";
    }
    return "?";
}

namespace {

constexpr int kSchemaVersion = 1;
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
constexpr const char* kExpectedColumns[] = {"key", "type", "int_value", "float_value", "text_value"};

// For messages: the text in quotes, control bytes escaped, long texts cut.
std::string quotedText(std::string_view text, std::size_t maxLen = 80) {
    std::string out = "\"";
    std::size_t n = 0;
    for (unsigned char c : text) {
        if (n++ == maxLen) {
            out += "...";
            break;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

enum class Failure { None, Content, Access, Busy };

Failure classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT:
        case SQLITE_ERROR:  // e.g. a malformed schema entry
            return Failure::Content;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Failure::Busy;
        default:
            return Failure::Access;  // CANTOPEN, IOERR, READONLY, PERM, FULL, NOMEM...
    }
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtCloser>;

struct Attempt {
    Failure failure = Failure::None;
    std::string reason;
    DbPtr db;
    StmtPtr upsert;
    PrefCache values;
    bool ok() const { return failure == Failure::None; }
};

Attempt fail(Failure f, std::string reason) {
    Attempt a;
    a.failure = f;
    a.reason = std::move(reason);
    return a;
}

Attempt sqlFail(sqlite3* db, int rc, std::string_view what) {
    std::string reason(what);
    reason += ": ";
    reason += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fail(classify(rc), std::move(reason));
}

// Runs a statement that returns at most one row with one text column.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt.get(), 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string_view columnText(sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    const int n = sqlite3_column_bytes(s, col);
    return t ? std::string_view(reinterpret_cast<const char*>(t), static_cast<std::size_t>(n))
             : std::string_view();
}

// Checks the file and loads every row, reading only (a file found bad is
// moved aside exactly as it was). An empty database (no table) is fine:
// `empty` is set.
Attempt validateAndLoad(sqlite3* d, bool& empty) {
    empty = false;

    // 1. Integrity (cheap for a store of a few hundred keys).
    {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(d, "PRAGMA quick_check", -1, &raw, nullptr);
        StmtPtr stmt(raw);
        if (rc != SQLITE_OK) return sqlFail(d, rc, "cannot be read");
        std::string problems;
        int count = 0;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            std::string_view msg = columnText(stmt.get(), 0);
            if (msg == "ok") continue;
            if (count++ < 3) {
                if (!problems.empty()) problems += "; ";
                problems += msg;
            }
        }
        if (rc != SQLITE_DONE) return sqlFail(d, rc, "integrity check failed");
        if (count > 0) return fail(Failure::Content, "integrity check failed: " + problems);
    }

    // 2. Schema objects: exactly our table (and the index SQLite makes for a
    //    rowid table's primary key, should someone have made one).
    bool hasTable = false;
    {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(d, "SELECT type, name FROM sqlite_schema", -1, &raw, nullptr);
        StmtPtr stmt(raw);
        if (rc != SQLITE_OK) return sqlFail(d, rc, "cannot read the schema");
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            const std::string type(columnText(stmt.get(), 0));
            const std::string name(columnText(stmt.get(), 1));
            if (type == "table" && name == "prefs") {
                hasTable = true;
            } else if (!(type == "index" && name.rfind("sqlite_autoindex_prefs_", 0) == 0)) {
                return fail(Failure::Content, "bad schema: unexpected " + type + " " + quotedText(name) +
                                                  " (expected only the table \"prefs\")");
            }
        }
        if (rc != SQLITE_DONE) return sqlFail(d, rc, "cannot read the schema");
    }

    if (!hasTable) {
        empty = true;
        return Attempt{};
    }
    {
        // 3. Version and shape of the table.
        std::string version;
        int rc = queryText(d, "PRAGMA user_version", version);
        if (rc != SQLITE_OK) return sqlFail(d, rc, "cannot read the schema version");
        if (version != "0" && version != std::to_string(kSchemaVersion)) {
            return fail(Failure::Content, "bad schema: version " + version + ", this build reads version " +
                                              std::to_string(kSchemaVersion));
        }
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(d, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &raw,
                                nullptr);
        StmtPtr stmt(raw);
        if (rc != SQLITE_OK) return sqlFail(d, rc, "cannot read the table shape");
        std::vector<std::string> names;
        int keyPk = 0;
        int otherPk = 0;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            names.emplace_back(columnText(stmt.get(), 0));
            const int pk = sqlite3_column_int(stmt.get(), 1);
            (names.back() == "key" ? keyPk : otherPk) += pk;
        }
        if (rc != SQLITE_DONE) return sqlFail(d, rc, "cannot read the table shape");
        bool shapeOk = names.size() == std::size(kExpectedColumns) && keyPk == 1 && otherPk == 0;
        for (std::size_t i = 0; shapeOk && i < names.size(); ++i) shapeOk = names[i] == kExpectedColumns[i];
        if (!shapeOk) {
            std::string found;
            for (const auto& n : names) found += (found.empty() ? "" : ", ") + n;
            return fail(Failure::Content, "bad schema: table \"prefs\" has columns (" + found +
                                              "), expected (key, type, int_value, float_value, text_value) "
                                              "with key as the primary key");
        }
    }

    // 4. Rows.
    Attempt a;
    {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(d, "SELECT key, type, int_value, float_value, text_value FROM prefs", -1,
                                    &raw, nullptr);
        StmtPtr stmt(raw);
        if (rc != SQLITE_OK) return sqlFail(d, rc, "cannot read the values");
        sqlite3_stmt* s = stmt.get();
        long row = 0;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++row;
            auto bad = [&](std::string what) {
                std::string keyText = sqlite3_column_type(s, 0) == SQLITE_TEXT
                                          ? " (key " + quotedText(columnText(s, 0)) + ")"
                                          : std::string();
                return fail(Failure::Content, "wrong types in row " + std::to_string(row) + keyText + ": " + what);
            };
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return bad("the key is not text");
            if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return bad("the type is not text");
            const std::string_view key = columnText(s, 0);
            const std::string_view type = columnText(s, 1);
            if (type == "int") {
                if (sqlite3_column_type(s, 2) != SQLITE_INTEGER) return bad("int_value is not an integer");
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                    return bad("int_value " + std::to_string(v) + " does not fit 32 bits");
                a.values.setInt(key, static_cast<std::int32_t>(v));
            } else if (type == "float") {
                const int t = sqlite3_column_type(s, 3);
                if (t == SQLITE_NULL) {
                    a.values.setFloat(key, std::numeric_limits<float>::quiet_NaN());  // NaN is stored as NULL
                } else if (t == SQLITE_FLOAT) {
                    const double v = sqlite3_column_double(s, 3);
                    if (!std::isnan(v) && static_cast<double>(static_cast<float>(v)) != v)
                        return bad("float_value " + std::to_string(v) + " is not a 32-bit float");
                    a.values.setFloat(key, static_cast<float>(v));
                } else {
                    return bad("float_value is not a real number");
                }
            } else if (type == "text") {
                if (sqlite3_column_type(s, 4) != SQLITE_TEXT) return bad("text_value is not text");
                a.values.setText(key, columnText(s, 4));
            } else {
                return bad("unknown type " + quotedText(type));
            }
        }
        if (rc != SQLITE_DONE) return sqlFail(d, rc, "cannot read the values");
    }

    return a;
}

// SQLite touches a database's -wal file even when the database itself
// turns out to be garbage; a file without the SQLite header is therefore
// rejected before SQLite sees it (keeping its companions as they were).
std::optional<std::string> headerProblem(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;  // missing, or left to SQLite
    const auto size = fs::file_size(file, ec);
    if (ec || size == 0) return std::nullopt;  // 0 bytes: an empty database
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return std::nullopt;  // unreadable: SQLite will say why
    char header[16] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    if (got == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0) {
        if (size < 100) return "file is not a database (truncated inside its header, " + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    return "file is not a database (it does not start with the SQLite header)";
}

Attempt openDatabase(const fs::path& file, bool readOnly, const SqlitePreferences::Options& options) {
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

    bool empty = false;
    Attempt a = validateAndLoad(d, empty);
    if (!a.ok() || readOnly) {
        if (a.ok()) a.db = std::move(db);
        return a;
    }

    // The file is ours (or empty): set it up for durable writes. A failure
    // from here on is no fault of the file's content (it was just checked),
    // so it never leads to moving the file aside as corrupt.
    auto setupFail = [d](int rc, std::string_view what) {
        Attempt f = sqlFail(d, rc, what);
        if (f.failure == Failure::Content) f.failure = Failure::Access;
        return f;
    };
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

    if (empty) {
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
    // Take the write lock now (kept: locking_mode=EXCLUSIVE), so that a
    // second process is told at open rather than at its first write.
    rc2 = sqlite3_exec(d, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr);
    if (rc2 != SQLITE_OK) {
        sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
        return setupFail(rc2, "cannot lock the file");
    }
    a.db = std::move(db);
    return a;
}


bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

void syncDirectory(const fs::path& dir) {
    const fs::path d = dir.empty() ? fs::path(".") : dir;
    const int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string timestamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames the file and its companions; returns the new name of the file.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + timestamp();
    fs::path target = base;
    for (int n = 2; pathExists(target) || pathExists(target.string() + "-wal"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : kCompanions) {
        const fs::path from = file.string() + suffix;
        if (!pathExists(from)) continue;
        fs::rename(from, target.string() + suffix, ec);
        if (ec) logWarning("preferences: could not move " + from.string() + " aside: " + ec.message());
    }
    syncDirectory(file.parent_path());
    return target;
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

void SqlitePreferences::warn(std::string text) {
    logWarning(text);
    warnings_.push_back(std::move(text));
}

void SqlitePreferences::openStore() {
    const std::string name = path_.string();
    const fs::path parent = path_.parent_path();
    std::string folderProblem;
    if (!parent.empty()) {
        std::error_code ec;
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
    auto inMemory = [&](const std::string& why) {
        mode_ = Mode::MemoryOnly;
        warn("preferences file " + name + " " + why +
             "; keeping preferences in memory for this run, nothing will be saved");
    };

    Attempt first = openDatabase(path_, false, options_);
    if (first.ok()) {
        adopt(first, Mode::Persistent);
        if (!existed) syncDirectory(parent);
        return;
    }

    std::string problem;
    switch (first.failure) {
        case Failure::Busy:
            inMemory("is in use by another process (" + first.reason + ")");
            return;
        case Failure::Access: {
            if (!existed) {
                inMemory("cannot be created (" + first.reason + folderProblem + ")");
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
                inMemory("is in use by another process (" + ro.reason + ")");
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

    std::string moveError;
    movedAside_ = moveAside(path_, moveError);
    if (!movedAside_) {
        inMemory(problem + " and could not be moved aside (" + moveError + "); the file was left as it is");
        return;
    }
    warn("preferences file " + name + " " + problem + "; moved it to " + movedAside_->string() +
         " and started with empty preferences");

    Attempt fresh = openDatabase(path_, false, options_);
    if (!fresh.ok()) {
        inMemory("cannot be created anew (" + fresh.reason + ")");
        return;
    }
    adopt(fresh, Mode::Persistent);
    syncDirectory(parent);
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
