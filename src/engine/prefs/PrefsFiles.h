#pragma once
// File-system steps of the preference store around its database: naming,
// copying and moving a bad file aside, and the header check made before
// SQLite may touch a file.
#include <filesystem>
#include <optional>
#include <string>

namespace cs::prefsfile {

bool pathExists(const std::filesystem::path& p);
// "<file>.corrupt-<yyyyMMdd-HHmmss>", with "-2", "-3"... if taken.
std::filesystem::path asideName(const std::filesystem::path& file);
// fsync of a folder, so that a rename or a new file in it is durable.
void syncDirectory(const std::filesystem::path& dir);
// A byte copy of the file and its WAL; returns where it went.
std::optional<std::filesystem::path> copyAside(const std::filesystem::path& file, std::string& error);
// Renames the file and its companions; returns the new name of the file.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);
// Why the file cannot be an SQLite database at all, judged from its first
// bytes (nothing for a missing or empty file, or one left to SQLite).
std::optional<std::string> headerProblem(const std::filesystem::path& file);

}  // namespace cs::prefsfile
