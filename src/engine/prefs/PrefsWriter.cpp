/*
 * Turns a preference value into one row of the prefs table by rebinding a single prepared upsert,
 * stepping it and resetting it for the next call. Until attach() has handed over a connection and
 * its statement, write() does nothing and reports no error.
 */
#include "engine/prefs/PrefsWriter.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <utility>

namespace cs::prefsfile {

void PrefsWriter::attach(DbPtr db, StmtPtr upsert) {
    upsert_.reset();  // the old statement goes before its connection
    db_ = std::move(db);
    upsert_ = std::move(upsert);
}

std::optional<std::string> PrefsWriter::write(std::string_view key, const PrefValue& value) {
    if (!upsert_) return std::nullopt;
    sqlite3_stmt* s = upsert_.get();
    // A default string_view has a null pointer, which SQLite would bind as NULL and the NOT NULL
    // key column would refuse; "" gives an empty key instead.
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
        // NaN goes in as NULL (the column allows no NaN) and reads back as NaN.
        if (!std::isnan(*f)) sqlite3_bind_double(s, 4, static_cast<double>(*f));
    } else {
        const std::string& t = std::get<std::string>(value);
        sqlite3_bind_text(s, 2, "text", 4, SQLITE_STATIC);
        sqlite3_bind_text64(s, 5, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    // SQLITE_STATIC only borrows the key and text, so the pointers are dropped before the caller's
    // memory can go.
    sqlite3_clear_bindings(s);
    if (rc == SQLITE_DONE) return std::nullopt;
    return std::string(sqlite3_errmsg(db_.get()));
}

}  // namespace cs::prefsfile
