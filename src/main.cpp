// Curbside: a driving and parking game.
//
//   curbside [--headless] [--automate] [--prefs FILE] [--scene NAME]
//            [--level N] [--vehicle V] [--frames N] [--assets DIR] [--window WxH]
//            [--profile [N]]
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/RegisterEngine.h"
#include "engine/app/DesktopApp.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/WindowSystem.h"
#include "game/RegisterGame.h"
#include "game/core/SavedKeys.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

namespace {

struct Arguments {
    bool headless = false;
    bool automate = false;
    std::optional<std::string> prefsFile;
    std::string scene = "Splash";
    // An empty optional means the option was not given, so a saved choice is overwritten only on
    // request, and 0 remains a value that can be passed.
    std::optional<int> level;
    std::optional<int> vehicle;
    std::optional<long> frames;
    std::optional<std::string> assets;
    cs::WindowOptions window;
    // The window member holds usable defaults either way, so this flag is what tells a headless
    // run that a size was asked for.
    bool windowGiven = false;
    bool help = false;
    std::optional<long> profileEvery;  // 0: one report at exit
};

constexpr int kMinWindowSide = 320, kMaxWindowSide = 7680;

constexpr const char* kUsage =
    "usage: curbside [--headless] [--automate] [--prefs FILE] [--scene NAME]\n"
    "                [--level N] [--vehicle V] [--frames N] [--assets DIR] [--window WxH]\n"
    "                [--profile [N]]\n";

struct OptionHelp {
    const char* option;
    const char* description;
};
// This table only feeds printHelp(). parseArguments() compares its own strings, so a new option
// has to be added here, in kUsage and in the parser.
constexpr OptionHelp kOptions[] = {
    {"--headless", "no window, no audio device, no GPU; fixed 1/60 s frames, deterministic"},
    {"--automate", "take automation commands on stdin, one JSON object a line; answers on stdout"},
    {"--prefs FILE", "the saved-progress file (default: $XDG_DATA_HOME/curbside/prefs.sqlite)"},
    {"--scene NAME", "the first scene (default: Splash)"},
    {"--level N", "write the level choice as the level selection would"},
    {"--vehicle V", "write the vehicle choice as the garage would"},
    {"--frames N", "stop after N frames (headless without --automate: 600)"},
    {"--assets DIR", "another asset folder, for tests"},
    {"--window WxH", "the window's size, each side 320 to 7680 (default 1280x720); headless, the UI's virtual screen"},
    {"--profile [N]", "print each phase's median and p99 time of a frame, in microseconds, to stderr at exit (or every N frames)"},
    {"--help, -h", "print this help and exit"},
};

void printUsage() { std::cerr << kUsage; }

void printHelp() {
    std::cout << kUsage << "\nOptions:\n";
    for (const OptionHelp& o : kOptions) std::cout << "  " << o.option << "\n      " << o.description << '\n';
    std::cout << "\nSettings (environment variables):\n" << cs::settings::describeAll();
}

// Accepts a whole decimal number, with an optional sign. The out value is written even when the
// result is false, so callers must test the result first.
bool parseInt(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    // Both ends are checked: "12a" stops at the 'a' and fails, and an empty text fails because
    // nothing was consumed.
    return end && *end == '\0' && end != text;
}

// "1280x720" into its two sides, each within the limits; false otherwise.
bool parseWindowSize(const std::string& text, cs::WindowOptions& out) {
    // Splits at the first lower-case x, so "1280x720x2" leaves "720x2" as the height, which the
    // digit check refuses.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    auto digits = [](const std::string& s) {
        // Five digits at most keeps std::stoi below from overflowing, and digits alone rule out
        // the signs and leading spaces it would otherwise accept.
        return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(w) || !digits(h)) return false;
    const int width = std::stoi(w), height = std::stoi(h);
    auto inRange = [](int v) { return v >= kMinWindowSide && v <= kMaxWindowSide; };
    if (!inRange(width) || !inRange(height)) return false;
    // Written only after both sides have passed, so a refused size leaves the caller's options as
    // they were.
    out.width = width;
    out.height = height;
    return true;
}

// Reads the options from left to right and returns nothing on the first bad one; main() then
// prints the usage. A repeated option takes its last value. Nothing is applied here, so the order
// of options such as --scene and --level does not matter.
std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves the loop index past it, so that it is not read again
        // as an option. Gives null when the option came last.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long n = 0;
        if (a == "--headless") {
            args.headless = true;
        } else if (a == "--automate") {
            args.automate = true;
        } else if (a == "--prefs") {
            const char* v = value();
            if (!v) return std::nullopt;
            // An empty text means the path is acceptable. Checking here stops the run before any
            // file is opened.
            if (const std::string problem = cs::preferencesPathProblem(v); !problem.empty()) {
                std::cerr << "curbside: --prefs " << problem << "\n";
                return std::nullopt;
            }
            args.prefsFile = v;
        } else if (a == "--assets") {
            const char* v = value();
            if (!v) return std::nullopt;
            args.assets = v;
        } else if (a == "--window") {
            const char* v = value();
            if (!v || !parseWindowSize(v, args.window)) {
                // The value may be missing altogether, so a null is shown as empty quotes instead
                // of being streamed.
                std::cerr << "curbside: --window wants WIDTHxHEIGHT with each side from " << kMinWindowSide << " to "
                          << kMaxWindowSide << " pixels, for example 1280x720; got '" << (v ? v : "") << "'\n";
                return std::nullopt;
            }
            args.windowGiven = true;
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
        } else if (a == "--profile") {
            // The period is optional: a number right after it is taken as one.
            args.profileEvery = 0;
            // Looks ahead without consuming: "--profile 120" takes the number, while "--profile
            // --headless" keeps 0 and leaves --headless for the next round.
            if (i + 1 < argc && parseInt(argv[i + 1], n)) {
                // An explicit 0 is refused because 0 already stands for a single report at exit.
                if (n < 1) {
                    std::cerr << "curbside: --profile N wants a number of frames of at least 1; got " << n << "\n";
                    return std::nullopt;
                }
                args.profileEvery = n;
                ++i;
            }
        } else if (a == "--help" || a == "-h") {
            args.help = true;
        } else {
            std::cerr << "unknown argument '" << a << "'\n";
            return std::nullopt;
        }
    }
    return args;
}

std::filesystem::path preferencesPath(const Arguments& args) {
    return args.prefsFile ? std::filesystem::path(*args.prefsFile) : cs::defaultPreferencesPath();
}

std::unique_ptr<cs::Preferences> openPreferences(const std::filesystem::path& path) {
    // The store logs its own warnings (a bad file moved aside, a locked file).
    return std::move(cs::SqlitePreferences::open(path).store);
}

// The saved level number each driving scene plays.
std::string_view levelKeyOf(const std::string& scene) {
    // Only these two scenes have a level key of their own; any other name, the default Splash
    // included, uses kCurrentLevel.
    if (scene == "ModeTwo") return saved::kModeTwoLevel;
    if (scene == "GamePlayNewP") return saved::kCurrentRouteLevel;
    return saved::kCurrentLevel;
}

// Starting straight into a level writes what the level selection would: the
// level number under the key of the scene's mode.
void applyStartChoices(const Arguments& args, cs::Preferences& prefs) {
    // With --scene ModeTwo --level 3, the 3 goes under kModeTwoLevel. It is stored as given,
    // without a range check here.
    if (args.level) prefs.setInt(levelKeyOf(args.scene), *args.level);
    if (args.vehicle) prefs.setInt(saved::kVehicle, *args.vehicle);
}

// Runs frames on real elapsed time until the app asks to quit or the --frames limit is reached.
int runWindowed(cs::Engine& engine, const Arguments& args) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long frames = 0;
    while (!engine.app().quitRequested()) {
        const auto now = Clock::now();
        // Measured from the start of one frame to the start of the next, so it includes all the
        // time the previous frame took. The first value is close to zero.
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.runFrame(dt);
        // The count advances only when a limit was given. With --frames 3 the loop ends after the
        // third frame has run.
        if (args.frames && ++frames >= *args.frames) break;
    }
    return 0;
}

}  // namespace

// Sets up the engine from the arguments, then hands control to one of three loops: automation,
// headless or windowed. The exit status is 2 for bad arguments, 1 when the window or the first
// scene fails to open, and otherwise 0 or what the automation server returns.
int main(int argc, char** argv) {
    auto args = parseArguments(argc, argv);
    if (!args) {
        printUsage();
        return 2;
    }
    if (args->help) {
        printHelp();
        return 0;
    }
    cs::ComponentRegistry& components = cs::ComponentRegistry::process();
    // Both sets of components are registered before the first scene is loaded further down.
    cs::registerEngineComponents(components);
    registerGameComponents(components);
    cs::EngineOptions options;
    options.headless = args->headless;
    if (args->assets) options.assetDir = *args->assets;
    // Kept because two more paths are built from its folder: with --prefs /tmp/a/p.sqlite the
    // check record is /tmp/a/load-checks.json and the program cache /tmp/a/programs.
    const std::filesystem::path prefsPath = preferencesPath(*args);
    options.prefs = openPreferences(prefsPath);
    // Beside the saved progress: what earlier runs found when they checked
    // each scene's hidden levels.
    options.checkRecordFile = prefsPath.parent_path() / "load-checks.json";
    // Has to come before the options are moved into the engine, which takes the preferences with
    // them, and before the first scene is loaded, so that the scene can find the choices.
    applyStartChoices(*args, *options.prefs);
    options.audio = cs::makeAudioSystem(args->headless);
    options.app = cs::makeAppServices(options.assetDir, args->headless);
    cs::Engine engine(std::move(options));
    cs::installCoreSystems(engine);
    // Tests whether the option was given, not its number, so a plain --profile with 0 still turns
    // the profiler on.
    if (args->profileEvery) engine.profiler().enable(std::cerr, *args->profileEvery);
    // Whatever way the run ends, the frames since the last report are told.
    struct ProfileAtExit {
        // The guard is declared after the engine and therefore destroyed before it, so this
        // reference is still valid when the last report is written on any of the returns below.
        cs::FrameProfiler& profiler;
        ~ProfileAtExit() { profiler.report(); }
    } profileAtExit{engine.profiler()};
    if (!args->headless) {
        // Beside the saved progress too: programs linked by earlier runs.
        args->window.programCache = prefsPath.parent_path() / "programs";
        auto window = cs::WindowSystem::open(engine, args->window);
        if (!window) {
            std::cerr << "curbside: cannot open a window (run with --headless for a run without one)\n";
            return 1;
        }
        // The engine takes ownership, so the local pointer must not be used after this.
        engine.addSystem(std::move(window));
    } else if (args->windowGiven) {
        // Headless, the UI lays out on a virtual screen of that size.
        if (auto* ui = engine.system<cs::UiSystem>()) ui->setScreenSize({static_cast<float>(args->window.width), static_cast<float>(args->window.height)});
    }
    // An empty text means the scene loaded.
    const std::string error = engine.loadSceneNow(args->scene);
    if (!error.empty()) {
        std::cerr << "curbside: " << error << '\n';
        // Under automation a failed load is reported but does not end the run, so commands can
        // still be sent.
        if (!args->automate) return 1;
    }
    if (args->automate) {
        // Automated frames run back to back, without the idle frame cap.
        if (auto* window = engine.system<cs::WindowSystem>()) window->setFramePacing(false);
        // The server drives the frames from here and is given only the engine, so --frames has no
        // part in an automated run. Its result becomes the exit status.
        cs::AutomationServer server(engine);
        return server.run(std::cin, std::cout);
    }
    if (args->headless) {
        // At the fixed 1/60 s a frame, the default of 600 frames is ten seconds of game time.
        const long frames = args->frames.value_or(600);
        for (long i = 0; i < frames && !engine.app().quitRequested(); ++i) engine.runFrame();
        return 0;
    }
    return runWindowed(engine, *args);
}
