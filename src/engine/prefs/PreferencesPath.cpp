/*
 * Chooses the default place of the preferences file and says in words why a given path cannot be
 * used. Nothing is created here, so the folders may not exist yet.
 */
#include "engine/prefs/PreferencesPath.h"

#include <pwd.h>
#include <unistd.h>

#include <system_error>

#include "engine/core/Settings.h"

namespace fs = std::filesystem;

namespace cs {

fs::path defaultPreferencesPath() {
    const fs::path tail = fs::path("curbside") / "prefs.sqlite";
    // A relative value is ignored, and the search goes on with the home folder.
    if (const auto xdg = settings::dataHome.given(); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / tail;
    }
    fs::path home;
    if (const auto h = settings::home.given()) {
        home = *h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        // The error_code form does not throw; on failure home stays empty and the result is a
        // relative path.
        std::error_code ec;
        home = fs::current_path(ec);
    }
    return home / ".local" / "share" / tail;
}

std::string preferencesPathProblem(const fs::path& file) {
    // SQLite would take "" for a temporary database that vanishes at exit.
    if (file.empty()) return "wants a file name; an empty one would save nothing";
    std::error_code ec;
    // A file that does not exist yet is fine.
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

}  // namespace cs
