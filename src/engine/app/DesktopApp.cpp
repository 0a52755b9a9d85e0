/*
 * Chooses and builds the application services of a run. makeAppServices reads the package id from
 * the settings file, then hands it to the recording services or to a DesktopApp, so a bad file
 * costs a warning and not the run. DesktopApp starts link openers through spawnWithArgument and
 * keeps their process ids until they have been collected. The helpers report trouble as text, with
 * an empty string for success, and their callers log it.
 */
#include "engine/app/DesktopApp.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/AppServicesBase.h"
#include "engine/headless/NullBackends.h"
#include "platform/Log.h"

extern char** environ;

namespace cs {

namespace {

// Android-style package names: two or more dot-separated parts, each a
// letter followed by letters, digits or underscores.
bool isPackageName(const std::string& id) {
    if (id.empty() || id.size() > 255) return false;
    int parts = 0;
    std::size_t start = 0;
    // A trailing dot leaves start equal to id.size(), and <= gives that empty last part its turn:
    // "com.example." is refused there instead of passing with two parts.
    while (start <= id.size()) {
        const auto dot = id.find('.', start);
        const std::string part = id.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty() || !std::isalpha(static_cast<unsigned char>(part.front()))) return false;
        for (char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts >= 2;
}

// What is wrong with the settings file, or "" (the settings are then filled in).
std::string readSettingsInto(const std::filesystem::path& file, AppSettings& settings) {
    std::ifstream in(file);
    if (!in) return "cannot be read";
    // The false turns parse exceptions off, so bad JSON comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return "is not valid JSON";
    if (!doc.is_object()) return "is not a JSON object";
    // doc is const, and operator[] on a const object needs a key that exists, so this check comes
    // before the lookups.
    if (!doc.contains("packageId")) return "has no \"packageId\"";
    if (!doc["packageId"].is_string()) return "\"packageId\" is not a text";
    const std::string id = doc["packageId"].get<std::string>();
    if (!isPackageName(id)) return "\"packageId\" '" + id + "' is not a package name like com.example.game";
    // Written only after the checks have passed, which leaves the default id in place on failure.
    settings.packageId = id;
    return {};
}

// Ties the spawn file actions to a scope. ok_ records whether init succeeded, so that destroy runs
// only on an initialised object; copying is off because two owners would destroy the same one.
class SpawnActions {
public:
    SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions() {
        if (ok_) posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    // The child reads nothing and writes nothing to our standard output
    // (which may carry the automation protocol); its errors still show.
    bool quietenInputAndOutput() {
        return ok_ && posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0;
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

class DesktopApp final : public RecordingAppServices {
public:
    DesktopApp(std::string packageId, std::string browser)
        : RecordingAppServices(std::move(packageId)), browser_(std::move(browser)) {
        // SDL holds the screen saver off by default, so the starting state is set explicitly.
        applyKeepScreenAwake(false);
    }
    ~DesktopApp() override { reapFinished(); }
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

protected:
    bool launch(const std::string& url) override {
        reapFinished();
        pid_t child = 0;
        const std::string problem = spawnWithArgument(browser_, url, child);
        if (!problem.empty()) {
            logError("could not open link " + url + ": " + problem);
            return false;
        }
        children_.push_back(child);
        return true;
    }
    // Before the window exists the hint decides; afterwards the call does.
    void applyKeepScreenAwake(bool awake) override {
        // The hint asks whether the saver is allowed, the reverse of awake, hence "0" for true.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, awake ? "0" : "1");
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
        if (awake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

private:
    // The browser launcher exits soon after handing the address over; its
    // exit status is collected so it leaves no zombie behind.
    void reapFinished() {
        // waitpid gives 0 while the child still runs, which keeps the entry. Its id (collected) or
        // -1 (nothing to wait for) drops it, so a number the system may reuse is not waited on
        // again. WNOHANG keeps launch and the destructor from blocking on a slow launcher.
        std::erase_if(children_, [](pid_t pid) {
            int status = 0;
            return waitpid(pid, &status, WNOHANG) != 0;
        });
    }

    std::string browser_;
    std::vector<pid_t> children_;
};

}  // namespace

std::filesystem::path appSettingsPath(const std::filesystem::path& assetDir) {
    return assetDir / "settings" / "app.json";
}

AppSettings readAppSettings(const std::filesystem::path& file) {
    AppSettings settings;
    const std::string problem = readSettingsInto(file, settings);
    if (!problem.empty())
        logWarning("app settings " + file.string() + " " + problem + "; using package id " + kDefaultPackageId);
    return settings;
}

std::string spawnWithArgument(const std::string& program, const std::string& argument, pid_t& child) {
    SpawnActions actions;
    if (!actions.quietenInputAndOutput()) return "cannot prepare the child's input and output";
    // argv takes pointers to writable, NUL-terminated text, so both strings are copied.
    std::vector<char> prog(program.begin(), program.end());
    prog.push_back('\0');
    std::vector<char> arg(argument.begin(), argument.end());
    arg.push_back('\0');
    char* argv[] = {prog.data(), arg.data(), nullptr};
    // The error number is the return value, not errno; child is meaningful only when it is 0.
    const int rc = posix_spawnp(&child, prog.data(), actions.get(), nullptr, argv, environ);
    if (rc != 0) return "cannot start '" + program + "': " + std::strerror(rc);
    return {};
}

std::unique_ptr<AppServices> makeDesktopApp(std::string packageId, std::string browser) {
    return std::make_unique<DesktopApp>(std::move(packageId), std::move(browser));
}

std::unique_ptr<AppServices> makeAppServices(const std::filesystem::path& assetDir, bool headless) {
    AppSettings settings = readAppSettings(appSettingsPath(assetDir));
    if (headless) return makeRecordingApp(std::move(settings.packageId));
    return makeDesktopApp(std::move(settings.packageId));
}

}  // namespace cs
