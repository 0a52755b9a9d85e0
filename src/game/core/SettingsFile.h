#pragma once
// Loading the game's settings files (assets/settings/*.json). A settings
// type supplies
//   static T parse(const std::string& text, const std::string& label, std::vector<std::string>& errors);
// and load() logs every problem under the type's heading, so a broken file
// is always reported the same way: "<heading>: <file>: <what is wrong>".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace settings {

// The JSON object in a settings text; nullopt, with "<label>: not a JSON
// object<note>" appended to errors, when the text holds anything else.
std::optional<nlohmann::json> parseObject(const std::string& text, const std::string& label,
                                          std::vector<std::string>& errors, std::string_view note = {});

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);
// Logs each problem as a warning under the heading.
void logProblems(std::string_view heading, const std::vector<std::string>& problems);
// Logs that the file cannot be read and what the game does instead.
void logUnreadable(std::string_view heading, const std::filesystem::path& file, std::string_view instead);

// The settings in a file; a file that cannot be read gives T's defaults.
template <typename T>
T load(const std::filesystem::path& file, std::string_view heading, std::string_view insteadWhenUnreadable) {
    const std::optional<std::string> text = readFile(file);
    if (!text) {
        logUnreadable(heading, file, insteadWhenUnreadable);
        return T{};
    }
    std::vector<std::string> problems;
    T value = T::parse(*text, file.string(), problems);
    logProblems(heading, problems);
    return value;
}

}  // namespace settings
