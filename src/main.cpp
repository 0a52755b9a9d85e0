// Curbside: a driving and parking game.
//
//   curbside [--headless] [--automate] [--prefs FILE] [--scene NAME]
//            [--level N] [--vehicle V] [--frames N] [--assets DIR]
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "engine/app/DesktopApp.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/window/WindowSystem.h"
#include "platform/Log.h"

namespace {

struct Arguments {
    bool headless = false;
    bool automate = false;
    std::optional<std::string> prefsFile;
    std::string scene = "Splash";
    std::optional<int> level;
    std::optional<int> vehicle;
    std::optional<long> frames;
    std::optional<std::string> assets;
};

void printUsage() {
    std::cerr << "usage: curbside [--headless] [--automate] [--prefs FILE] [--scene NAME]\n"
                 "                [--level N] [--vehicle V] [--frames N] [--assets DIR]\n";
}

bool parseInt(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && *end == '\0' && end != text;
}

std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long n = 0;
        if (a == "--headless") {
            args.headless = true;
        } else if (a == "--automate") {
            args.automate = true;
        } else if (a == "--prefs") {
            const char* v = value();
            if (!v) return std::nullopt;
            args.prefsFile = v;
        } else if (a == "--assets") {
            const char* v = value();
            if (!v) return std::nullopt;
            args.assets = v;
        } else if (a == "--scene") {
            const char* v = value();
            if (!v) return std::nullopt;
            args.scene = v;
        } else if (a == "--level" || a == "--vehicle" || a == "--frames") {
            const char* v = value();
            if (!v || !parseInt(v, n)) return std::nullopt;
            if (a == "--level") args.level = static_cast<int>(n);
            else if (a == "--vehicle") args.vehicle = static_cast<int>(n);
            else args.frames = n;
        } else if (a == "--help" || a == "-h") {
            printUsage();
            std::exit(0);
        } else {
            std::cerr << "unknown argument '" << a << "'\n";
            return std::nullopt;
        }
    }
    return args;
}

std::unique_ptr<cs::Preferences> openPreferences(const Arguments& args) {
    const auto path = args.prefsFile ? std::filesystem::path(*args.prefsFile) : cs::defaultPreferencesPath();
    // The store logs its own warnings (a bad file moved aside, a locked file).
    return std::move(cs::SqlitePreferences::open(path).store);
}

// Starting straight into a level writes what the level selection would.
void applyStartChoices(const Arguments& args, cs::Preferences& prefs) {
    if (args.level) prefs.setInt("CurrentLevel", *args.level);
    if (args.vehicle) prefs.setInt("vehicle", *args.vehicle);
}

int runWindowed(cs::Engine& engine, const Arguments& args) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long frames = 0;
    while (!engine.app().quitRequested()) {
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.runFrame(dt);
        if (args.frames && ++frames >= *args.frames) break;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto args = parseArguments(argc, argv);
    if (!args) {
        printUsage();
        return 2;
    }
    cs::EngineOptions options;
    options.headless = args->headless;
    if (args->assets) options.assetDir = *args->assets;
    options.prefs = openPreferences(*args);
    applyStartChoices(*args, *options.prefs);
    options.audio = cs::makeAudioSystem(args->headless);
    options.app = cs::makeAppServices(options.assetDir, args->headless);
    cs::Engine engine(std::move(options));
    cs::installCoreSystems(engine);
    if (!args->headless) {
        auto window = cs::createWindowBackend(engine);
        if (!window) {
            std::cerr << "curbside: cannot open a window (run with --headless for a run without one)\n";
            return 1;
        }
        engine.addSystem(std::move(window));
    }
    const std::string error = engine.loadSceneNow(args->scene);
    if (!error.empty()) {
        std::cerr << "curbside: " << error << '\n';
        if (!args->automate) return 1;
    }
    if (args->automate) {
        // Automated frames run back to back, without the idle frame cap.
        if (auto* window = engine.system<cs::WindowSystem>()) window->setFramePacing(false);
        cs::AutomationServer server(engine);
        return server.run(std::cin, std::cout);
    }
    if (args->headless) {
        const long frames = args->frames.value_or(600);
        for (long i = 0; i < frames && !engine.app().quitRequested(); ++i) engine.runFrame();
        return 0;
    }
    return runWindowed(engine, *args);
}
