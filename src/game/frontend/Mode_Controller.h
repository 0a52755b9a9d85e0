#pragma once
// The mode choice: two play modes, a way back, and five promoted games whose
// icons take turns every 3 s.
#include <array>

#include "platform/Component.h"

class Mode_Controller : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;

    void Modebtn1();
    void Modebtn2();
    void backbtn();
    void promoSlotA();
    void promoSlotB();
    void promoSlotC();
    void promoSlotD();
    void promoSlotE();

    cs::SceneObject* bgmusicsource = nullptr;
    cs::SceneObject* promoIconA = nullptr;
    cs::SceneObject* promoIconE = nullptr;
    cs::SceneObject* promoIconC = nullptr;
    cs::SceneObject* promoIconD = nullptr;
    cs::SceneObject* promoIconB = nullptr;

    static constexpr double kIconTurn = 3.0;

private:
    cs::Sequence adbtncahnger();
    // The icons in turn order: A, E, D, B, C.
    std::array<cs::SceneObject*, 5> iconsInTurn() const;
    void showOnly(const cs::SceneObject* icon);
    void chooseMode(int mode);
    void openPromotedGame(std::size_t slot);
};
