#include "engine/core/LeftoverWrites.h"

#include <chrono>
#include <string>

namespace cs {

namespace {
// Longer than any write of ours takes, even on a machine that is stalled.
constexpr auto kLeftAfter = std::chrono::hours(1);
}  // namespace

bool isLeftoverWrite(const std::filesystem::directory_entry& entry, std::string_view marker) {
    std::error_code ec;
    if (entry.path().filename().string().find(marker) == std::string::npos) return false;
    if (!entry.is_regular_file(ec) || ec) return false;
    const auto written = entry.last_write_time(ec);
    return !ec && written < std::filesystem::file_time_type::clock::now() - kLeftAfter;
}

void removeLeftoverWrites(const std::filesystem::path& folder, std::string_view marker) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (isLeftoverWrite(entry, marker)) std::filesystem::remove(entry.path(), ec);
}

}  // namespace cs
