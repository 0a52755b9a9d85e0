/*
 * Answers reads from a cache and sends each write on to an SQLite file while one is attached.
 * Construction runs openStore(), which settles the mode by how the opening went: use the file,
 * only load it, run in memory, or hand a damaged file to replaceDamaged(). The setters go through
 * persist(), which skips the disk when the writer has no statement, so they work alike in each
 * mode. Problems go to the log and the warning list.
 */
#include "engine/prefs/SqlitePreferences.h"

#include <system_error>
#include <utility>

#include "engine/prefs/PrefsFiles.h"
#include "engine/prefs/PrefsOpening.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace cs {

const char* modeName(SqlitePreferences::Mode mode) {
    switch (mode) {
        case SqlitePreferences::Mode::Persistent: return "persistent";
        case SqlitePreferences::Mode::ReadOnly: return "read-only (writes in memory)";
        case SqlitePreferences::Mode::MemoryOnly: return "memory only";
    }
    return "?";
}

namespace {

using prefsfile::Failure;
using prefsfile::moveAside;
using prefsfile::OpenAttempt;
using prefsfile::openPrefsDatabase;
using prefsfile::pathExists;
using prefsfile::quotedText;
using prefsfile::syncDirectory;

}  // namespace

SqlitePreferences::SqlitePreferences(fs::path file) : SqlitePreferences(std::move(file), Options{}) {}

SqlitePreferences::SqlitePreferences(fs::path file, Options options)
    : path_(std::move(file)), options_(options) {
    openStore();
}

// Nothing is left to flush: each setter ran its write as its own transaction before returning.
SqlitePreferences::~SqlitePreferences() = default;

SqlitePreferences::Opened SqlitePreferences::open(fs::path file) { return open(std::move(file), Options{}); }

SqlitePreferences::Opened SqlitePreferences::open(fs::path file, Options options) {
    Opened result;
    result.store = std::make_unique<SqlitePreferences>(std::move(file), options);
    result.warnings = result.store->warnings();
    return result;
}

// Leaves the cache as it is, so a caller with salvaged values puts them there first. The writer is
// still unattached at this point, which turns later writes into skips.
void SqlitePreferences::runInMemory(const std::string& why) {
    mode_ = Mode::MemoryOnly;
    warn("preferences file " + path_.string() + " " + why +
         "; keeping preferences in memory for this run, nothing will be saved");
}

void SqlitePreferences::warn(std::string text) {
    // Logged first, because the move below empties the text.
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
    // Asked before the open below, which may create the file. It decides whether the folder needs
    // a sync and whether a failure is reported as one of creation.
    const bool existed = pathExists(path_);

    // Moves out the values and handles but leaves the reason, repairs and copy path, which the
    // messages below still read. An attempt without a statement leaves the writer detached.
    auto adopt = [&](OpenAttempt& a, Mode mode) {
        cache_ = std::move(a.values);
        writer_.attach(std::move(a.db), std::move(a.upsert));
        mode_ = mode;
    };

    OpenAttempt first = openPrefsDatabase(path_, false, options_);
    if (first.ok()) {
        if (!first.readOnlyReason.empty()) {
            const std::size_t n = first.values.size();
            adopt(first, Mode::ReadOnly);
            warn("preferences file " + name + " " + first.readOnlyReason + "; opened read-only: its " +
                 std::to_string(n) + " values are loaded, changes this run are kept in memory only");
            return;
        }
        adopt(first, Mode::Persistent);
        // A new file's folder entry must reach the disk too, or a power cut could lose the file
        // despite its own syncs.
        if (!existed) syncDirectory(parent);
        if (!first.repairs.empty()) {
            // Repairs are listed only by an opening that kept a copy, so the path dereferenced
            // below is set. With 7 repairs the message shows the first 5 and adds "; and 2 more".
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
            // The first attempt includes a real write, so a file that is merely unwritable fails
            // it; a read-only open makes none and may still load the values.
            OpenAttempt ro = openPrefsDatabase(path_, true, options_);
            if (ro.ok()) {
                const std::size_t n = ro.values.size();
                ro.db.reset();
                adopt(ro, Mode::ReadOnly);
                warn("preferences file " + name + " cannot be written (" + first.reason + "); loaded its " +
                     std::to_string(n) + " values, changes this run are kept in memory only");
                return;
            }
            // Returning matters here: the break below leads to the file being renamed, which must
            // not happen while another process holds it.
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
    first = OpenAttempt{};  // close before renaming
    replaceDamaged(problem);
}

// Moves a damaged file aside and starts a fresh one in its place that holds
// whatever SQLite could still read from the old.
void SqlitePreferences::replaceDamaged(const std::string& problem) {
    const std::string name = path_.string();

    // Whatever SQLite can still reach in the damaged file goes into the new one.
    PrefCache salvaged;
    // The attempt lives only for this statement, so its connection is closed before the rename.
    // Its handle is set once a reading was tried, even one that failed; a file refused earlier,
    // such as one without the SQLite header, gives no handle and nothing to salvage.
    if (OpenAttempt rescue = openPrefsDatabase(path_, true, options_, /*salvage=*/true); rescue.db) salvaged = std::move(rescue.values);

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

    // The old name is free now, so this open creates a new database and its table.
    OpenAttempt fresh = openPrefsDatabase(path_, false, options_);
    if (!fresh.ok()) {
        cache_ = std::move(salvaged);
        runInMemory("cannot be created anew (" + fresh.reason + ")");
        return;
    }
    cache_ = std::move(fresh.values);
    writer_.attach(std::move(fresh.db), std::move(fresh.upsert));
    mode_ = Mode::Persistent;
    syncDirectory(path_.parent_path());
    // Each value is written in its own transaction; one that fails still enters the cache, and the
    // loop goes on with the rest.
    salvaged.forEach([this](const std::string& key, const PrefValue& value) {
        persist(key, value);
        cache_.set(key, value);
    });
}

void SqlitePreferences::persist(std::string_view key, const PrefValue& value) {
    // No error means written or skipped, so a store without an attached file returns silently
    // below.
    const std::optional<std::string> error = writer_.write(key, value);
    if (!error) return;
    std::string text = "preferences file " + path_.string() + ": writing key " + quotedText(key) + " failed: " +
                       *error + " (the value is kept in memory for this run)";
    // Only the first failure enters the list callers see, so a full disk cannot make it grow with
    // every setter call; the log gets each one.
    if (!writeFailureWarned_) {
        writeFailureWarned_ = true;
        warnings_.push_back(text);
    }
    logWarning(text);
}

void SqlitePreferences::setInt(std::string_view key, std::int32_t value) {
    const PrefValue v = value;
    // The cache is set after this whatever the outcome, so reads in this run give the new value
    // even if the disk refused it.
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
