// Database files from the fuzzer, read and mended as the preference store
// does at open. The file lives in memory (sqlite3_deserialize), so a run
// touches no disk.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/prefs/PrefsFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return 0;
    }
    cs::prefsfile::DbPtr db(raw);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(size ? size : 1));
    if (!copy) return 0;
    if (size) std::memcpy(copy, data, size);
    if (sqlite3_deserialize(raw, "main", copy, static_cast<sqlite3_int64>(size), static_cast<sqlite3_int64>(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
        return 0;
    const cs::prefsfile::Reading reading = cs::prefsfile::readPrefsFile(raw);
    if (reading.ok() && reading.needsRepair() && !reading.newerVersion) {
        std::string error;
        if (cs::prefsfile::repairPrefsFile(raw, reading, error) == SQLITE_OK) {
            // A mended file reads clean.
            const cs::prefsfile::Reading again = cs::prefsfile::readPrefsFile(raw);
            if (again.ok() && again.needsRepair()) __builtin_trap();
        }
    }
    return 0;
}
