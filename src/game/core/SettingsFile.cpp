/*
 * Reads settings text and checks that it is a JSON object, reporting failure through empty
 * optionals and an error list. The load template reads first, passes the text to the type's parse,
 * and logs the collected problems last.
 */
#include "game/core/SettingsFile.h"

#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace settings {

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<nlohmann::json> parseObject(const std::string& text, const std::string& label,
                                          std::vector<std::string>& errors, std::string_view note) {
    // The false argument turns parse exceptions off: malformed text gives a discarded value,
    // caught below together with valid JSON that is a list or a number.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        errors.push_back(label + ": not a JSON object" + std::string(note));
        return std::nullopt;
    }
    return root;
}

void logProblems(std::string_view heading, const std::vector<std::string>& problems) {
    for (const auto& p : problems) cs::logWarning(std::string(heading) + ": " + p);
}

void logUnreadable(std::string_view heading, const std::filesystem::path& file, std::string_view instead) {
    cs::logWarning(std::string(heading) + ": cannot read " + file.string() + "; " + std::string(instead));
}

}  // namespace settings
