/*
 * Reads preferences from an SQLite database and notes what has to be mended, without changing the
 * file. readPrefsFile() goes through integrity, schema, version, table shape and rows in that
 * order, and outside salvage the first step that fails ends the reading with a kind of failure.
 * The Reading it returns carries the values together with problems, fixes and DROP statements.
 * repairPrefsFile() later applies those in one transaction, so it has to be given a Reading taken
 * from the same database.
 */
#include "engine/prefs/PrefsFileReader.h"

#include <sqlite3.h>

#include <cmath>
#include <iterator>
#include <limits>

namespace cs::prefsfile {

namespace {

// The order counts: tableShapeProblem() compares the columns position by position.
constexpr const char* kExpectedColumns[] = {"key", "type", "int_value", "float_value", "text_value"};
// Kept as 64-bit values, so that an SQLite integer can be compared before it is narrowed.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

Reading failed(Failure f, std::string reason) { return failedWith<Reading>(f, std::move(reason)); }
Reading sqlFailed(sqlite3* db, int rc, std::string_view what) { return sqlFailedWith<Reading>(db, rc, what); }

// The view points into SQLite's memory and ends with the next step, reset or finalize, so callers
// copy what they keep. The text is fetched before the byte count, as SQLite may convert the value
// on the first call. NULL gives an empty view.
std::string_view columnText(sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    const int n = sqlite3_column_bytes(s, col);
    return t ? std::string_view(reinterpret_cast<const char*>(t), static_cast<std::size_t>(n)) : std::string_view();
}

// On failure the pointer is null and rc holds the reason, so callers check rc before they step.
StmtPtr prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return StmtPtr(raw);
}

// A quoted SQL identifier, for DROP statements of names found in the file.
std::string identifier(std::string_view name) {
    // A quote inside the name is doubled: a"b becomes "a""b", so the name cannot end the
    // identifier early.
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// quick_check answers with one row "ok" or with a row per problem. The first three problems are
// kept, and an empty result means no damage only when rc is SQLITE_OK.
std::string checkIntegrity(sqlite3* d, int& rc) {
    StmtPtr stmt = prepare(d, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return {};
    std::string problems;
    int count = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const std::string_view msg = columnText(stmt.get(), 0);
        if (msg == "ok") continue;
        if (count++ < 3) problems += (problems.empty() ? "" : "; ") + std::string(msg);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return problems;
}

// Schema objects: our table and its key index belong; everything else is
// noted for dropping (or, with no table of ours, makes it someone else's).
int readSchema(sqlite3* d, bool& hasTable, Reading& r, std::vector<std::string>& foreign) {
    int rc = SQLITE_OK;
    StmtPtr stmt = prepare(d, "SELECT type, name FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const std::string type(columnText(stmt.get(), 0));
        const std::string name(columnText(stmt.get(), 1));
        if (type == "table" && name == "prefs") {
            // Besides the table, only the index that SQLite makes by itself for the key constraint
            // is accepted.
            hasTable = true;
        } else if (!(type == "index" && name.rfind("sqlite_autoindex_prefs_", 0) == 0)) {
            foreign.push_back(type + " " + quotedText(name));
            if (type == "table" || type == "view" || type == "trigger" || type == "index") {
                // Dropping a table drops its indexes and triggers too; IF EXISTS covers the order.
                std::string upper = type;
                // Plain letter arithmetic is enough, since the four types let through above are
                // all lower-case ASCII: "view" becomes "VIEW".
                for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
                r.dropStatements.push_back("DROP " + upper + " IF EXISTS " + identifier(name));
            }
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string tableShapeProblem(sqlite3* d, int& rc) {
    StmtPtr stmt = prepare(d, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", rc);
    if (rc != SQLITE_OK) return {};
    std::vector<std::string> names;
    // pk is 0 for a column outside the primary key, else its place in the key from 1 on. A key
    // over (key, type) gives keyPk 1 and otherPk 2 and is refused.
    int keyPk = 0;
    int otherPk = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        names.emplace_back(columnText(stmt.get(), 0));
        (names.back() == "key" ? keyPk : otherPk) += sqlite3_column_int(stmt.get(), 1);
    }
    // The empty text does not mean a good shape here; rc keeps the error for the caller.
    if (rc != SQLITE_DONE) return {};
    rc = SQLITE_OK;
    bool shapeOk = names.size() == std::size(kExpectedColumns) && keyPk == 1 && otherPk == 0;
    for (std::size_t i = 0; shapeOk && i < names.size(); ++i) shapeOk = names[i] == kExpectedColumns[i];
    if (shapeOk) return {};
    std::string found;
    for (const auto& n : names) found += (found.empty() ? "" : ", ") + n;
    return "bad schema: table \"prefs\" has columns (" + found +
           "), expected (key, type, int_value, float_value, text_value) with key as the primary key";
}

// One row: loaded as it is, mended (noted in r.fixes), or dropped.
void readRow(sqlite3_stmt* s, long row, Reading& r) {
    // Fixes find their row by its key, so a row whose key is not text cannot have one of its own.
    const bool textKey = sqlite3_column_type(s, 0) == SQLITE_TEXT;
    const std::string key = textKey ? std::string(columnText(s, 0)) : std::string();
    auto note = [&](const std::string& what, const std::string& done) {
        r.problems.push_back("row " + std::to_string(row) + (textKey ? " (key " + quotedText(key) + ")" : "") + ": " +
                             what + ": " + done);
    };
    auto drop = [&](const std::string& what) {
        note(what, "dropped");
        if (textKey) r.fixes.push_back({key, RowFix::Kind::Drop});
    };
    if (!textKey) {
        // One flag stands for all such rows; repairPrefsFile() deletes them with a single
        // statement.
        r.dropRowsWithoutTextKey = true;
        return note("the key is not text", "dropped");
    }
    if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return drop("the type is not text");
    const std::string_view type = columnText(s, 1);
    if (type == "int") {
        if (sqlite3_column_type(s, 2) != SQLITE_INTEGER) return drop("int_value is not an integer");
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        // 3000000000 is loaded as 2147483647, and the fix writes the same number to the file, so
        // memory and file agree after a repair.
        if (v < kIntMin || v > kIntMax) {
            // A count out of reach of the game: the nearest value it can hold.
            const std::int64_t mended = v < kIntMin ? kIntMin : kIntMax;
            note("int_value " + std::to_string(v) + " does not fit 32 bits", "set to " + std::to_string(mended));
            r.fixes.push_back({key, RowFix::Kind::SetInt, mended});
            r.values.setInt(key, static_cast<std::int32_t>(mended));
            return;
        }
        r.values.setInt(key, static_cast<std::int32_t>(v));
    } else if (type == "float") {
        const int t = sqlite3_column_type(s, 3);
        if (t == SQLITE_NULL) {
            r.values.setFloat(key, std::numeric_limits<float>::quiet_NaN());  // NaN is stored as NULL
            return;
        }
        if (t != SQLITE_FLOAT && t != SQLITE_INTEGER) return drop("float_value is not a real number");
        const double v = sqlite3_column_double(s, 3);
        // Tested before the cast, because converting a finite double beyond the float range is
        // undefined. 1e39 is dropped, while infinity passes and stays infinity.
        if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())))
            return drop("float_value " + std::to_string(v) + " does not fit a 32-bit float");
        const float f = static_cast<float>(v);
        // 0.5 survives the round trip unchanged; 0.1 does not and is stored again as the float
        // nearest to it. A whole number stored as an integer is also rewritten, as a real, even
        // when it is exact.
        if (static_cast<double>(f) != v || t != SQLITE_FLOAT) {
            note("float_value " + std::to_string(v) + " is not a 32-bit float", "rounded to one");
            RowFix fix{key, RowFix::Kind::SetFloat};
            fix.floatValue = static_cast<double>(f);
            r.fixes.push_back(fix);
        }
        r.values.setFloat(key, f);
    } else if (type == "text") {
        if (sqlite3_column_type(s, 4) != SQLITE_TEXT) return drop("text_value is not text");
        r.values.setText(key, columnText(s, 4));
    } else {
        drop("unknown type " + quotedText(type));
    }
}

}  // namespace

// sqlite3_errmsg() describes the latest call on the connection, so this has to run before any
// other call on it. Without a connection the text comes from rc alone.
std::string sqlReason(sqlite3* db, int rc, std::string_view what) {
    std::string reason(what);
    reason += ": ";
    reason += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return reason;
}

Failure classify(int rc) {
    // Extended result codes keep the primary code in their low byte: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff is 10, SQLITE_IOERR.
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

std::string quotedText(std::string_view text, std::size_t maxLen) {
    std::string out = "\"";
    std::size_t n = 0;
    // Unsigned, so that c >> 4 is a valid index into the hex digits and bytes from 0x80 up are not
    // taken for control characters.
    for (unsigned char c : text) {
        // The limit counts bytes of the input, not of the escaped output. With maxLen 3, "abc"
        // stays whole and "abcd" becomes "abc...".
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

// Gives the first column of the first row. A query without rows also returns SQLITE_OK and leaves
// out as it was.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    int rc = SQLITE_OK;
    StmtPtr stmt = prepare(db, sql, rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt.get(), 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Reading readPrefsFile(sqlite3* d, bool salvage) {
    Reading r;
    int rc = SQLITE_OK;
    const std::string damage = checkIntegrity(d, rc);
    // With salvage the reading goes on past a failed check, to recover what rows it can.
    if (rc != SQLITE_OK && !salvage) return sqlFailed(d, rc, "integrity check failed");
    if (!damage.empty() && !salvage) return failed(Failure::Content, "integrity check failed: " + damage);

    bool hasTable = false;
    std::vector<std::string> foreign;
    rc = readSchema(d, hasTable, r, foreign);
    if (rc != SQLITE_OK) return sqlFailed(d, rc, "cannot read the schema");
    std::string appId;
    // The result code is not needed: if the query fails, appId stays empty and cannot equal the
    // number it is compared with.
    queryText(d, "PRAGMA application_id", appId);
    if (!hasTable) {
        // Without our table there are three cases: other objects and another application id make
        // it a foreign database, other objects under our id make it a damaged one, and no objects
        // at all make it empty, which is not a failure.
        if (!foreign.empty() && appId != std::to_string(kApplicationId))
            return failed(Failure::Foreign, "is another program's database (it has the " + foreign.front() +
                                                " and no table \"prefs\")");
        r.empty = foreign.empty();
        if (!r.empty) return failed(Failure::Content, "bad schema: the table \"prefs\" is missing");
        return r;
    }
    for (const auto& f : foreign) r.problems.push_back("unexpected " + f + ": dropped");

    std::string version;
    rc = queryText(d, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return sqlFailed(d, rc, "cannot read the schema version");
    // 0 is SQLite's default for a file whose version was never set, so it is read like the current
    // one.
    if (version != "0" && version != std::to_string(kSchemaVersion)) {
        r.newerVersion = true;
        r.reason = "was written by a newer version of the game (schema version " + version +
                   ", this build knows version " + std::to_string(kSchemaVersion) + ")";
        // Objects unknown to this build may belong to the newer version, so none of them may be
        // dropped.
        r.dropStatements.clear();
    }
    const std::string shape = tableShapeProblem(d, rc);
    if (rc != SQLITE_OK) return sqlFailed(d, rc, "cannot read the table shape");
    if (!shape.empty()) {
        if (r.newerVersion) return failed(Failure::Foreign, r.reason + " in a shape it cannot read");
        return failed(Failure::Content, shape);
    }

    StmtPtr stmt = prepare(d, "SELECT key, type, int_value, float_value, text_value FROM prefs", rc);
    if (rc != SQLITE_OK) return sqlFailed(d, rc, "cannot read the values");
    long row = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) readRow(stmt.get(), ++row, r);
    // With salvage a read error ends the loop but not the function: the rows read so far stay in
    // r.values.
    if (rc != SQLITE_DONE && !salvage) return sqlFailed(d, rc, "cannot read the values");
    if (r.newerVersion) {
        // Not ours to mend: read what this build understands, change nothing.
        r.fixes.clear();
        r.dropRowsWithoutTextKey = false;
    }
    // The caller gets the values and a failure together, so it has to look at r.failure even when
    // values are present. The integrity message goes before the read error.
    if (salvage && (!damage.empty() || rc != SQLITE_DONE)) {
        r.failure = Failure::Content;
        r.reason = damage.empty() ? std::string("cannot read the values: ") + sqlite3_errmsg(d)
                                  : "integrity check failed: " + damage;
    }
    return r;
}

// Returns SQLITE_OK once all changes are committed. If a step fails before that, the rollback
// undoes the earlier ones and error holds the reason.
int repairPrefsFile(sqlite3* d, const Reading& reading, std::string& error) {
    auto run = [&](const char* sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(d, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) error = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        return rc;
    };
    // IMMEDIATE takes the write lock at once, so a busy database shows here, before anything was
    // changed.
    int rc = run("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    // Drops come first, so that an unexpected trigger on prefs is gone before the deletes and
    // updates could set it off.
    for (const auto& drop : reading.dropStatements)
        if ((rc = run(drop.c_str())) != SQLITE_OK) break;
    if (rc == SQLITE_OK && reading.dropRowsWithoutTextKey) rc = run("DELETE FROM prefs WHERE typeof(key) != 'text'");
    if (rc == SQLITE_OK && !reading.fixes.empty()) {
        // Each fix kind has one statement that is reused for its rows. All three are finalized at
        // the end of this block, before the COMMIT.
        StmtPtr del = prepare(d, "DELETE FROM prefs WHERE key = ?1", rc);
        StmtPtr setInt = rc == SQLITE_OK ? prepare(d, "UPDATE prefs SET int_value = ?2 WHERE key = ?1", rc) : nullptr;
        StmtPtr setFloat = rc == SQLITE_OK ? prepare(d, "UPDATE prefs SET float_value = ?2 WHERE key = ?1", rc) : nullptr;
        for (const auto& fix : reading.fixes) {
            if (rc != SQLITE_OK) break;
            sqlite3_stmt* s = fix.kind == RowFix::Kind::Drop ? del.get()
                              : fix.kind == RowFix::Kind::SetInt ? setInt.get() : setFloat.get();
            // SQLITE_STATIC makes no copy of the key; the text belongs to reading, which outlives
            // the step.
            sqlite3_bind_text64(s, 1, fix.key.data(), fix.key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (fix.kind == RowFix::Kind::SetInt) sqlite3_bind_int64(s, 2, fix.intValue);
            if (fix.kind == RowFix::Kind::SetFloat) sqlite3_bind_double(s, 2, fix.floatValue);
            rc = sqlite3_step(s);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
            // A statement that was stepped must be reset before the next fix can bind new values
            // to it.
            sqlite3_reset(s);
        }
        // Taken before the ROLLBACK, which would replace the connection's message.
        if (rc != SQLITE_OK && error.empty()) error = sqlite3_errmsg(d);
    }
    if (rc != SQLITE_OK) {
        sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }
    return run("COMMIT");
}

}  // namespace cs::prefsfile
