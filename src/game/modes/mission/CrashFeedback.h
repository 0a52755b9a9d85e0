#pragma once
// Tells the player what a crash was: the obstacle that was hit flashes, a
// short knock sounds, and one line says what was hit and how many tries are
// left ("Hit a cone — 2 tries left") while the countdown runs.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cs {
class AudioSource;
class Label;
class MeshRenderer;
class SceneObject;
}  // namespace cs

class CrashFeedback : public cs::Component {
public:
    // What a crash volume stands for, from the object it guards: "a cone",
    // "a parked car", "the barrier"...; "an obstacle" when it cannot tell.
    static std::string whatWasHit(const cs::SceneObject* crashVolume);
    static std::string reasonLine(const std::string& what, int triesLeft);

    void declare(cs::Fields& f) override;
    void update() override;

    // A crash into the volume at the given path (empty or gone: "an
    // obstacle"), with triesLeft tries still to play.
    void report(const std::string& crashVolumePath, int triesLeft);

    cs::SceneObject* reasonpanel = nullptr;  // shown with the line, hidden after showSeconds
    cs::Label* reasontext = nullptr;
    cs::AudioSource* sound = nullptr;
    float showSeconds = 3.0f;
    float flashSeconds = 1.2f;

private:
    // The obstacle is found again by its path every frame it flashes: a
    // moving hazard may be removed meanwhile, and then the flash just ends.
    std::vector<cs::MeshRenderer*> flashedRenderers() const;
    void flash(const cs::SceneObject* obstacle);
    void paint(bool red) const;
    void restoreColours();

    std::string flashedPath_;
    std::vector<cs::Vec4> colours_;  // the renderers' own colours, in the order flashedRenderers() lists them
    float flashLeft_ = 0.0f;
    float shownLeft_ = 0.0f;
};
