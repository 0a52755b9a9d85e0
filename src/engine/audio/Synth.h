#pragma once
// The game's sounds, made by a small synthesiser when the audio device opens
// instead of being shipped as files. Every clip has a fixed length in
// seconds, so the silent backend knows when a one-shot sound would end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

struct ClipInfo {
    std::string_view name;
    float seconds;
    bool loopable;  // ends where it starts, so it can repeat without a click
};

// Every clip the synthesiser can make, in a fixed order.
const std::vector<ClipInfo>& clipCatalogue();
const ClipInfo* findClip(std::string_view name);

// Length in seconds of a named clip; nothing for an unknown name.
std::optional<float> clipSeconds(std::string_view name);

// Mono samples in [-1, 1] of a named clip at the given rate: exactly
// round(seconds * sampleRate) of them. Empty for an unknown name.
std::vector<float> synthesiseClip(std::string_view name, int sampleRate);

// True when a source may play the clip. An empty or unknown name is logged
// once per name (the source then plays silently).
bool clipKnownOrWarn(std::string_view name, std::string_view owner);

// The loudness a source is heard at: its volume times the master volume,
// each kept in [0, 1].
float mixedVolume(float sourceVolume, float masterVolume);

}  // namespace cs
