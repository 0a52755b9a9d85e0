#include "engine/loader/AssetJson.h"

#include <fstream>
#include <iterator>

namespace cs {

using nlohmann::json;

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] "; the
// reader of a load error wants what follows.
std::string withoutExceptionId(const char* what) {
    std::string text(what);
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    return text;
}

// True when brackets nest deeper than `limit` anywhere in the text, strings
// and comments aside. One pass, before the parser builds anything: the
// parser's own hook for this rescans a container at every closing brace and
// turns a long array of objects quadratic. Malformed text is left to the
// parser to describe.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string_view::npos) break;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string_view::npos) break;
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::optional<json> parseAssetJson(std::string_view text, std::string& error) {
    if (nestsDeeperThan(text, kMaxAssetJsonDepth)) {
        error = "bad JSON: values nest deeper than " + std::to_string(kMaxAssetJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {  // syntax errors and out-of-range numbers alike
        error = "bad JSON: " + withoutExceptionId(e.what());
    }
    return std::nullopt;
}

std::optional<std::string> readAssetText(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = std::filesystem::exists(file, ec) ? "not a regular file" : "cannot open file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return std::nullopt;
    }
    // Read in blocks: a level file is megabytes, and a character at a time
    // costs more than the check that follows.
    std::string text;
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<std::size_t>(in.gcount()));
    return text;
}

std::optional<json> readAssetJson(const std::filesystem::path& file, std::string& error) {
    const auto text = readAssetText(file, error);
    if (!text) return std::nullopt;
    return parseAssetJson(*text, error);
}

}  // namespace cs
