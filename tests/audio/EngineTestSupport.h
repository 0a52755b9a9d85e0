#pragma once
// A headless engine over a throw-away asset folder holding a few empty
// scenes, for tests of the services that outlive scene loads.
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"

namespace engine_test {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "curbside-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// An asset folder with an empty scene of each given name.
class SceneFolder {
public:
    explicit SceneFolder(std::initializer_list<const char*> scenes) {
        for (const char* name : scenes)
            writeFile(dir_.path() / "scenes" / (std::string(name) + ".json"), R"({"objects": []})");
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

inline cs::EngineOptions headlessOptions(const std::filesystem::path& assets) {
    cs::EngineOptions options;
    options.headless = true;
    options.assetDir = assets;
    return options;
}

// Runs whole frames of the fixed headless frame time covering `seconds`.
inline void runSeconds(cs::Engine& engine, double seconds) {
    const long frames = std::lround(seconds / engine.headlessFrameTime());
    for (long i = 0; i < frames; ++i) engine.runFrame();
}

}  // namespace engine_test
