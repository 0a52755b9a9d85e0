#include "engine/prefs/PrefsFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace cs::prefsfile {

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

namespace {

std::string timestamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

// "<file>.corrupt-<time>", "-2", "-3"... if taken.
fs::path asideName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + timestamp();
    fs::path target = base;
    for (int n = 2; pathExists(target) || pathExists(target.string() + "-wal"); ++n) target = base + "-" + std::to_string(n);
    return target;
}

void syncDirectory(const fs::path& dir) {
    const fs::path d = dir.empty() ? fs::path(".") : dir;
    const int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A byte copy of the file and its WAL, taken before bad rows are mended.
std::optional<fs::path> copyAside(const fs::path& file, std::string& error) {
    const fs::path target = asideName(file);
    std::error_code ec;
    fs::copy_file(file, target, ec);
    if (!ec && pathExists(file.string() + "-wal")) fs::copy_file(file.string() + "-wal", target.string() + "-wal", ec);
    if (ec) {
        error = ec.message();
        fs::remove(target, ec);
        return std::nullopt;
    }
    syncDirectory(file.parent_path());
    return target;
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

// Renames the file and its companions; returns the new name of the file.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const fs::path target = asideName(file);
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

}  // namespace cs::prefsfile
