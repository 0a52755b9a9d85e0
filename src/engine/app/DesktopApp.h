#pragma once
// Application services of a desktop run: links open in the user's browser
// through xdg-open (started directly, never through a shell), the screen
// saver follows the keep-awake setting, and the package identifier comes
// from assets/settings/app.json.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/App.h"

namespace cs {

inline constexpr const char* kDefaultPackageId = "com.curbside.parking";

struct AppSettings {
    std::string packageId = kDefaultPackageId;
};

// Reads {"packageId": "com.example.game"}. A missing or broken file, or a
// value that is not a package name, is logged as a warning naming the file
// and the fault; the defaults stand in.
AppSettings readAppSettings(const std::filesystem::path& file);
std::filesystem::path appSettingsPath(const std::filesystem::path& assetDir);

// Starts `program` (looked up on PATH) with `argument` as its one and only
// argument, with no shell in between; its input and output go to /dev/null.
// Returns "" and the child's id, or what went wrong.
std::string spawnWithArgument(const std::string& program, const std::string& argument, pid_t& child);

// Desktop services; `browser` is the program that opens links.
std::unique_ptr<AppServices> makeDesktopApp(std::string packageId, std::string browser = "xdg-open");

// The services for a run: recording only when headless, the desktop ones
// otherwise; both take the package identifier from the settings file.
std::unique_ptr<AppServices> makeAppServices(const std::filesystem::path& assetDir, bool headless);

}  // namespace cs
