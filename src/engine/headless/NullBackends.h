#pragma once
// Backends that need no device: the silent audio system, the recording app
// services and the default preference store of a run without a file.
#include <memory>

#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Preferences.h"

namespace cs {

std::unique_ptr<Preferences> makeMemoryPreferences();
std::unique_ptr<AudioSystem> makeSilentAudio();
std::unique_ptr<AppServices> makeRecordingApp(std::string packageId = "com.curbside.parking");
std::unique_ptr<AdService> makeLocalAds(Preferences& prefs);

}  // namespace cs
