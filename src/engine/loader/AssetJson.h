#pragma once
// JSON read from asset files without trusting them. Whatever walks a value
// afterwards (copies, merges, the object builder) may recurse, so nesting is
// bounded here, once; a number that does not fit a double (1e400) is a
// refusal like any other syntax error, and nothing escapes as an exception.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cs {

// Deep enough for a 500-level chain of objects (two JSON levels each: the
// object and its "children" array) and far below what the stack can take.
inline constexpr int kMaxAssetJsonDepth = 1200;

std::optional<nlohmann::json> parseAssetJson(std::string_view text, std::string& error);
// error is "cannot open file" or the parse error; the caller names the file.
std::optional<nlohmann::json> readAssetJson(const std::filesystem::path& file, std::string& error);

}  // namespace cs
