#pragma once
// The store's way to disk: one prepared upsert, run as a transaction of its
// own for each value, so a value is as durable as the connection's sync mode
// makes it when write() returns. Keys and values reach SQL only as bound
// parameters.
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/SqliteHandles.h"
#include "platform/MemoryPreferences.h"

namespace cs::prefsfile {

class PrefsWriter {
public:
    // Takes over an open connection and its prepared upsert (as made by
    // openPrefsDatabase); without them every write is skipped.
    void attach(DbPtr db, StmtPtr upsert);
    bool attached() const { return upsert_ != nullptr; }

    // Writes key = value. Nothing when it was written (or skipped), else
    // SQLite's message.
    std::optional<std::string> write(std::string_view key, const PrefValue& value);

private:
    // Declared in this order, so the statement is finalised before the
    // connection closes.
    DbPtr db_;
    StmtPtr upsert_;
};

}  // namespace cs::prefsfile
