#pragma once
// A fresh folder of a benchmark's own under the system's temporary folder,
// removed with everything in it at the end. Its path is empty when none
// could be made, for the benchmark to skip with a message.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

struct BenchFolder {
    std::filesystem::path path;

    explicit BenchFolder(std::string_view prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    // A file in the folder; empty too when the folder is.
    std::filesystem::path file(std::string_view name) const { return path.empty() ? path : path / name; }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
};
