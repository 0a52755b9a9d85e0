/*
 * Drives the mode choice screen: a mode button saves its number and then asks for the level
 * screen, while an endless sequence passes the promoted games' icons round. The five slot handlers
 * share openPromotedGame, which reads the link settings at each press and stops time afterwards.
 * start sets time running again and gives the music object the saved volume.
 */
#include "game/frontend/Mode_Controller.h"

#include "game/core/SavedKeys.h"
#include "game/frontend/LinkSettings.h"
#include "game/frontend/MenuHelpers.h"
#include "platform/Fields.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

void Mode_Controller::declare(cs::Fields& f) {
    f.field("bgmusicsource", bgmusicsource);
    f.field("promoIconA", promoIconA);
    f.field("promoIconE", promoIconE);
    f.field("promoIconC", promoIconC);
    f.field("promoIconD", promoIconD);
    f.field("promoIconB", promoIconB);
    f.handler("Modebtn1", this, &Mode_Controller::Modebtn1);
    f.handler("Modebtn2", this, &Mode_Controller::Modebtn2);
    f.handler("backbtn", this, &Mode_Controller::backbtn);
    f.handler("promoSlotA", this, &Mode_Controller::promoSlotA);
    f.handler("promoSlotB", this, &Mode_Controller::promoSlotB);
    f.handler("promoSlotC", this, &Mode_Controller::promoSlotC);
    f.handler("promoSlotD", this, &Mode_Controller::promoSlotD);
    f.handler("promoSlotE", this, &Mode_Controller::promoSlotE);
    f.sequence("adbtncahnger", this, &Mode_Controller::adbtncahnger);
}

void Mode_Controller::start() {
    runtime().setTimeScale(1.0f);
    startSequence("adbtncahnger", adbtncahnger());
    bgmusicsource = menu::findMusic(runtime());
    menu::setObjectVolume(bgmusicsource, saved::settingVolume(runtime().prefs(), saved::kMusic));
}

std::array<cs::SceneObject*, 5> Mode_Controller::iconsInTurn() const {
    return {promoIconA, promoIconE, promoIconD, promoIconB, promoIconC};
}

// A null icon hides all five, so the turn of an icon missing from the scene passes with none on
// show.
void Mode_Controller::showOnly(const cs::SceneObject* icon) {
    for (cs::SceneObject* i : iconsInTurn()) menu::show(i, icon && i == icon);
}

// The scene's own state stays for the first 3 s. Then each icon gets 3 s, which makes a full round
// of 15 s.
cs::Sequence Mode_Controller::adbtncahnger() {
    for (;;) {
        co_await cs::waitSeconds(kIconTurn);
        const auto icons = iconsInTurn();
        for (std::size_t k = 0; k < icons.size(); ++k) {
            showOnly(icons[k]);
            if (k + 1 < icons.size()) co_await cs::waitSeconds(kIconTurn);  // the last one leads into the next turn's wait
        }
    }
}

// The mode is saved before the load is requested, and stays saved even when the scene does not
// exist.
void Mode_Controller::chooseMode(int mode) {
    runtime().prefs().setInt(saved::kMode, mode);
    menu::loadIfPresent(runtime(), "LevelSelection", "mode choice");
}

void Mode_Controller::Modebtn1() { chooseMode(1); }
void Mode_Controller::Modebtn2() { chooseMode(2); }
void Mode_Controller::backbtn() { menu::loadIfPresent(runtime(), "MainMenu", "mode choice"); }

void Mode_Controller::openPromotedGame(std::size_t slot) {
    // Slots count from 0 but the log text counts from 1: slot 0 is reported as "promoted game 1".
    const std::string what = "promoted game " + std::to_string(slot + 1) + " (promotedGames)";
    openSettingLink(runtime(), LinkSettings::load(runtime()).promotedGamePage(slot), what);
    runtime().setTimeScale(0.0f);
}

void Mode_Controller::promoSlotA() { openPromotedGame(0); }
void Mode_Controller::promoSlotB() { openPromotedGame(1); }
void Mode_Controller::promoSlotC() { openPromotedGame(2); }
void Mode_Controller::promoSlotD() { openPromotedGame(3); }
void Mode_Controller::promoSlotE() { openPromotedGame(4); }
