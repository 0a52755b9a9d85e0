#pragma once
// Every setting the game takes from its environment, declared once below with
// its type, its default and a line of help; `curbside --help` lists them all.
// Subsystems read a setting through its typed handle here, never with
// getenv, so that a bad value is refused the same way everywhere: the log
// names the setting and what was wrong, and the default is used.
#include <array>
#include <optional>
#include <string>
#include <type_traits>

namespace cs {

enum class SettingType { Flag, Number, Text };

// A setting as --help describes it.
struct SettingInfo {
    const char* name;         // the environment variable
    SettingType type;
    const char* defaultText;  // what happens when it is not set
    const char* description;
    float min = 0.0f, max = 0.0f;  // numbers only: the accepted range
};

// A typed handle: bool (0 or 1), float (within the range) or std::string.
template <class T>
class Setting {
public:
    constexpr Setting(const char* name, const char* defaultText, const char* description, float min = 0.0f,
                      float max = 0.0f)
        : info_{name, typeOf(), defaultText, description, min, max} {}

    // The value the environment gives, or nullopt when it is unset, empty or
    // bad; a bad value is logged with the setting's name.
    std::optional<T> given() const;
    constexpr const SettingInfo& info() const { return info_; }

private:
    static constexpr SettingType typeOf() {
        if constexpr (std::is_same_v<T, bool>) return SettingType::Flag;
        else if constexpr (std::is_same_v<T, float>) return SettingType::Number;
        else return SettingType::Text;
    }
    SettingInfo info_;
};

template <>
std::optional<bool> Setting<bool>::given() const;
template <>
std::optional<float> Setting<float>::given() const;
template <>
std::optional<std::string> Setting<std::string>::given() const;

namespace settings {

inline constexpr Setting<bool> softwareProfile{
    "CURBSIDE_SOFTWARE_PROFILE", "on for Mesa's software rasterisers, off on a GPU",
    "1 draws with the light software profile (per-vertex light, blob shadows, edges left unsmoothed), "
    "0 with the full one, whatever the renderer"};
inline constexpr Setting<float> renderScale{
    "CURBSIDE_RENDER_SCALE", "1; in software lowered to 1/2 only while frames take over 14 ms to draw",
    "fixes the 3D view's size as a share of the window's (below 1 it is stretched over the window)", 0.25f, 1.0f};
inline constexpr Setting<bool> edgeSmoothing{
    "CURBSIDE_EDGE_SMOOTHING", "1 on a GPU, 0 in software",
    "1 smooths the stair-steps along the 3D view's edges (in software through a target of its own, costing "
    "several ms a frame, and dropped while frames take over 14 ms, before the view's size is), 0 leaves them"};
inline constexpr Setting<std::string> softwareThreads{
    "LP_NUM_THREADS", "twice the usable cores when there are 1 to 4, else Mesa's own choice",
    "worker threads of Mesa's software rasteriser; a value of yours is passed on untouched"};
inline constexpr Setting<std::string> dataHome{
    "XDG_DATA_HOME", "$HOME/.local/share",
    "the folder under which the saved progress lives (curbside/prefs.sqlite) when --prefs is not given; "
    "a relative path is ignored"};
inline constexpr Setting<std::string> home{
    "HOME", "the home folder in the user database, else the current folder",
    "the user's home folder, for the default saved-progress path"};

// Every setting, in the order --help lists them.
inline constexpr std::array<const SettingInfo*, 6> all{
    &softwareProfile.info(), &renderScale.info(), &edgeSmoothing.info(),
    &softwareThreads.info(), &dataHome.info(),    &home.info()};

// The settings part of --help: each name, its kind, its default and its help.
std::string describeAll();

}  // namespace settings

}  // namespace cs
