#pragma once
// The audio system of a run with a sound device, on SDL_mixer. The sounds
// are synthesised when the device opens.
#include <memory>
#include <string>

#include "platform/Audio.h"

namespace cs {

// Opens the default sound device; nothing (and the reason in `error`) when
// there is none.
std::unique_ptr<AudioSystem> openDeviceAudio(std::string& error);

// The audio system for a run: silent when headless; the device otherwise,
// falling back to silence (with a warning) when no device opens.
std::unique_ptr<AudioSystem> makeAudioSystem(bool headless);

}  // namespace cs
