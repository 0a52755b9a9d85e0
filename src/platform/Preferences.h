#pragma once
// The persistent key-value store the game keeps its progress and settings in.
//
// Rules the game relies on:
//  - keys are case-sensitive texts; a key holds one value of the type it was
//    last written with: 32-bit int, 32-bit float or text;
//  - reading an absent key, or reading it with another type's accessor,
//    yields the default (0, 0.0f or "");
//  - every write is durable when it returns.
#include <cstdint>
#include <string>
#include <string_view>

namespace cs {

enum class PrefType { Absent, Int, Float, Text };

class Preferences {
public:
    virtual ~Preferences() = default;

    virtual std::int32_t getInt(std::string_view key) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    virtual std::string getText(std::string_view key) const = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual PrefType typeOf(std::string_view key) const = 0;

    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setText(std::string_view key, std::string_view value) = 0;

private:
    // Which store preferences() answers with is the engine's to say.
    friend class PreferencesInstall;
    static void install(Preferences* store);  // non-owning; nullptr uninstalls
};

const char* prefTypeName(PrefType type);

}  // namespace cs

namespace cs {
// The store of the running game. The engine installs it at start-up; game
// code (and static helpers such as the saved-date utility) reach it here.
Preferences& preferences();
}  // namespace cs
