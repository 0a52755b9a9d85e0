#pragma once
// Where the preferences file lives, and whether a path given for it can be
// one.
#include <filesystem>
#include <string>

namespace cs {

// $XDG_DATA_HOME/curbside/prefs.sqlite when XDG_DATA_HOME is set to an
// absolute path, else $HOME/.local/share/curbside/prefs.sqlite (HOME from the
// environment, else the password database, else the current folder).
std::filesystem::path defaultPreferencesPath();

// Why a path given for the preferences file cannot be one ("" when it can):
// an empty path, or something there that is not a regular file.
std::string preferencesPathProblem(const std::filesystem::path& file);

}  // namespace cs
