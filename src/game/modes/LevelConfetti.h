#pragma once
// The confetti over a won level: one holder of emitters per level, indexed
// by the level number as the scene's level list is, shown with the confetti
// sound the moment the level is won. A scene that sets neither field (or a
// level whose entry is empty) simply ends without a burst.
#include <vector>

namespace cs {
class AudioSource;
class Fields;
class SceneObject;
}  // namespace cs

struct LevelConfetti {
    std::vector<cs::SceneObject*> holders;  // "confetti": hidden until the level is won
    cs::AudioSource* sound = nullptr;       // "confettisound"

    void declare(cs::Fields& f);
    // Starts level `level`'s burst (showing the holder starts its emitters)
    // and plays the sound with it.
    void burst(int level) const;
};
