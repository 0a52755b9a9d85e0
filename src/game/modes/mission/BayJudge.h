#pragma once
// Judges the player's parking in the level's target bay. Touching the bay is
// not parking: its "complete" trigger is switched on only once the whole car
// stands inside the lines, slower than a walk, facing the way the level asks,
// and has stayed so for half a second. Until then the bay's outline goes from
// amber to green as the hold builds up, and a short hint says what is missing.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cs {
class Label;
class SceneObject;
}  // namespace cs

class BayJudge : public cs::Component {
public:
    enum class Direction { NoseIn, ReverseIn, Either };

    // The car as the bay sees it: its footprint corners and heading in the
    // bay's own frame (x across, z along, +Z the bay's far end), and its speed.
    struct CarInBay {
        std::vector<cs::Vec2> corners;
        cs::Vec2 centre{0.0f};
        float headingDegrees = 0.0f;  // 0: nose towards the far end
        float speedKmh = 0.0f;
    };

    // What stands between the car and a parking, in the order the hint
    // names it; Parked when nothing does.
    enum class Verdict { Outside, WrongWayRound, Crooked, OverTheLines, Moving, Parked };

    struct Limits {
        float width = 3.0f;
        float length = 6.2f;
        float maxKmh = 2.0f;
        float maxAngleDegrees = 15.0f;
        Direction direction = Direction::Either;
    };

    static Verdict assess(const CarInBay& car, const Limits& limits);
    static const char* hintFor(Verdict verdict, Direction direction);
    // "nose-in", "reverse-in", "either"; false for any other text.
    static bool parseDirection(const std::string& text, Direction& out);

    void declare(cs::Fields& f) override;
    void start() override;
    void update() override;

    cs::SceneObject* spot = nullptr;            // the "complete" trigger, off until armed
    std::vector<cs::SceneObject*> outline;      // painted lines tinted by the progress
    cs::Label* hint = nullptr;                  // the HUD's line for what is missing
    cs::SceneObject* hintpanel = nullptr;       // shown while there is a hint
    std::string direction = "either";           // "nose-in", "reverse-in" or "either"
    float width = 3.0f;
    float length = 6.2f;
    float maxKmh = 2.0f;
    float maxAngle = 15.0f;                     // degrees either side of the wanted heading
    float holdSeconds = 0.5f;

    float progress() const { return holdSeconds > 0.0f ? std::min(1.0f, held_ / holdSeconds) : 1.0f; }
    bool armed() const { return armed_; }

private:
    Limits limits() const;
    bool measure(CarInBay& out) const;
    void arm(bool on);
    void tint(bool inside) const;
    void say(const std::string& text) const;

    float held_ = 0.0f;
    bool armed_ = false;
    std::vector<cs::Vec4> outlineColours_;
};
