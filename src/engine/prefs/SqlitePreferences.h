#pragma once
// The persistent preference store: one SQLite database file.
//
// - Open: every value is loaded into memory (a PrefCache); reads never touch
//   the database and do not allocate (getText returns a copy, of course).
// - Write: one statement = one transaction, with the database in WAL journal
//   mode and synchronous=FULL: when a setter returns, the WAL frame holding
//   the value has been written and fsync'ed. A kill of the process at any
//   moment loses no completed write (that already holds with the data in the
//   OS page cache), and with Durability::PowerLoss (the default) neither does
//   a power cut. A file that a killed process left behind always opens (the
//   WAL is rolled forward or its torn tail ignored by SQLite's recovery).
//   The in-memory value is updated even when the disk write fails; the
//   failure is logged (the game has no error path for writes).
// - Keys and values reach SQL only as bound parameters.
// - The database is held with locking_mode=EXCLUSIVE: a second process (a
//   second game instance) cannot open the same file and gets an in-memory
//   store with a warning, instead of two stale caches overwriting each other.
//
// File format (schema version 1, PRAGMA user_version = 1):
//   CREATE TABLE prefs(
//     key         TEXT PRIMARY KEY NOT NULL,
//     type        TEXT NOT NULL CHECK (type IN ('int','float','text')),
//     int_value   INTEGER,   -- type 'int': a 32-bit signed value
//     float_value REAL,      -- type 'float': a 32-bit float widened to double
//                            --   (NaN is stored as NULL and read back as NaN;
//                            --   -0.0 reads back as +0.0 after a reopen)
//     text_value  TEXT       -- type 'text': the bytes written, verbatim
//   ) STRICT, WITHOUT ROWID;
// The unused value columns of a row are NULL.
//
// Bad files. Construction never throws for a bad or missing file, and no
// readable value is given up for another's fault:
// - a path that is not a regular file (a folder, a device): left alone, the
//   store runs in memory;
// - a database that is not ours (no "prefs" table, another application id):
//   left alone, in memory;
// - bad rows in our table (a value of the wrong type, an int beyond 32 bits,
//   a double that is no float, a NULL), and foreign tables, views or
//   triggers beside it: a byte copy of the file is kept as
//   "<file>.corrupt-<yyyyMMdd-HHmmss>", then each bad row is mended (ints
//   saturate, doubles round to a float) or dropped, the foreign objects are
//   dropped, and every other key is kept;
// - a newer schema version: its values are loaded, the file is not touched
//   and the store runs read-only;
// - a damaged file (not a database, failed integrity check, a table of
//   another shape): moved aside as "<file>.corrupt-<...>" (plus "-2", "-3"...
//   if taken) with its -wal/-shm/-journal companions, and a fresh database
//   takes its place holding every value SQLite could still read;
// - a file that can be read but not written (read-only, or a write that
//   fails at open): its values are loaded and the store runs in memory;
// - a file locked by another process (or another store in this one), or a
//   fresh file that cannot be created: the store runs in memory, empty.
// Each case leaves one warning naming the file and the problem in
// warnings(); the store also logs it (cs::logWarning), so callers need not.
// Writes always work; in memory they last until exit.
//
// Not thread-safe (single main thread, like the rest of the game).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PreferencesPath.h"  // where a store's file goes by default
#include "engine/prefs/PrefsWriter.h"
#include "platform/MemoryPreferences.h"
#include "platform/Preferences.h"

namespace cs {

class SqlitePreferences final : public Preferences {
public:
    enum class Durability {
        PowerLoss,     // synchronous=FULL: fsync per write (default)
        ProcessCrash,  // synchronous=NORMAL: survives kills, not power cuts
    };
    enum class Mode {
        Persistent,    // backed by the database file
        ReadOnly,      // values loaded from a read-only file; writes in memory
        MemoryOnly,    // no file could be used; started empty
    };
    struct Options {
        Durability durability = Durability::PowerLoss;
        int busyTimeoutMs = 250;  // wait for a lock held by an exiting process
    };

    explicit SqlitePreferences(std::filesystem::path file);
    SqlitePreferences(std::filesystem::path file, Options options);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    struct Opened {
        std::unique_ptr<SqlitePreferences> store;
        std::vector<std::string> warnings;  // a copy of store->warnings()
    };
    static Opened open(std::filesystem::path file);
    static Opened open(std::filesystem::path file, Options options);

    std::int32_t getInt(std::string_view key) const override { return cache_.getInt(key); }
    float getFloat(std::string_view key) const override { return cache_.getFloat(key); }
    std::string getText(std::string_view key) const override { return cache_.getText(key); }
    bool hasKey(std::string_view key) const override { return cache_.hasKey(key); }
    PrefType typeOf(std::string_view key) const override { return cache_.typeOf(key); }

    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setText(std::string_view key, std::string_view value) override;

    const std::filesystem::path& path() const { return path_; }
    Mode mode() const { return mode_; }
    bool isPersistent() const { return mode_ == Mode::Persistent; }
    // Problems met while opening (empty for a healthy file) and the first
    // failed write, each naming the file.
    const std::vector<std::string>& warnings() const { return warnings_; }
    // Where a bad file was moved to, if one was.
    const std::optional<std::filesystem::path>& movedAsidePath() const { return movedAside_; }
    // Where a copy of a file with bad rows was kept before they were mended.
    const std::optional<std::filesystem::path>& originalCopyPath() const { return originalCopy_; }
    std::size_t size() const { return cache_.size(); }

private:
    void openStore();
    void replaceDamaged(const std::string& problem);
    void runInMemory(const std::string& why);
    void persist(std::string_view key, const PrefValue& value);
    void warn(std::string text);

    std::filesystem::path path_;
    Options options_;
    Mode mode_ = Mode::MemoryOnly;
    prefsfile::PrefsWriter writer_;  // empty unless Persistent
    PrefCache cache_;
    std::vector<std::string> warnings_;
    std::optional<std::filesystem::path> movedAside_;
    std::optional<std::filesystem::path> originalCopy_;
    bool writeFailureWarned_ = false;
};

const char* modeName(SqlitePreferences::Mode mode);

}  // namespace cs
