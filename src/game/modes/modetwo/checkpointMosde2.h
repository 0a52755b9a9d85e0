#pragma once
// A guide checkpoint of a mode-two course: when the player's vehicle passes
// it, its marker goes out, the next one lights up and a short notice shows.
// Checkpoints only guide; they change no result.
#include "platform/Component.h"
#include "platform/Sequence.h"

class checkpointMosde2 : public cs::Component {
public:
    static constexpr double kNoticeSeconds = 0.4;

    void declare(cs::Fields& f) override;
    void onTriggerEnter(cs::SceneObject& other) override;

    cs::Sequence hidenotice();

    cs::SceneObject* CurrwentCP = nullptr;  // this marker, carrying the trigger volume
    cs::SceneObject* NextCP = nullptr;
    cs::SceneObject* CPtext = nullptr;
};
