// The storyboard probe of Wytchberg's far end and Xenolith: the game booted
// into one of these places, chosen by WENDLE_STORY_SCENE:
//   wilbo     the village at Wilbo's post, right of it: the hero walks left
//             into the post (the stop and the first warning)
//   wilbosign the same, the signpost found in the davo and carried: Wilbo's
//             talk at frame 40 (the hand-over, the card, the Power Gem, the
//             village again with the signpost at the post)
//   offduty   the road below Velsa's house, the signpost back: Wilbo off
//             duty, his talk at frame 40
//   davo      the davo's gullet: the hero walks right onto the giant ensis's
//             spot the first time (the save, the shake, the cutscene)
//   davofight the same after the cutscene: the drips and the creature
//   xenolith  Xenolith's arrival trigger, never arrived: the warp's arrival
//   lamp      left of Petrias, a stranger: at frame 30 the hero shoots the
//             lamp on the left, and talks to him at frame 80 (the friend
//             card, the food tour)
//   petrias   left of Petrias, a friend with the rock food: his talk at
//             frame 40 (the warp home to Echelon)
// A line is confirmed with the keyboard's confirm key.
#include <cstdlib>
#include <string>

#include "korri/platform.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/wytchbergscripts.h"
#include "scripts/xenolithscripts.h"
#include "scriptstarters.h"
#include "systems/player.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kThePost = 483, kBelowVelsasHouse = 481, kGullet = 501, kXenolithArrival = 522, kBesidePetrias = 536;
constexpr int kTalkFrame = 40, kLampTalkFrame = 80;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
int frameCount = 0;

void setQuestDone(std::initializer_list<unsigned> quests) {
    for (unsigned q : quests) savedata::setBit(savedata::sav.questDone, q);
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            scripts::wytchbergscripts::state = {};
            scripts::xenolithscripts::state = {};
            savedata::sav.outpostStage = 13;
            const std::string s = scene();
            if (s == "wilbosign") {
                savedata::sav.wytchbergFlags = 1u << 10;
                setQuestDone({75});
                savedata::setBit(savedata::sav.questActive, 76);
                savedata::addPickup(110);
            }
            if (s == "offduty") {
                savedata::sav.wytchbergFlags = 1u << 10;
                setQuestDone({75, 76});
            }
            if (s == "davofight") savedata::sav.wytchbergFlags = 1u << 0;
            if (s == "lamp" || s == "petrias") savedata::sav.xenolithStage = 3;
            if (s == "petrias") {
                savedata::setBit(savedata::sav.friendBits, 59);
                savedata::addPickup(113);
            }
        },
    .afterFrame =
        [] {
            ++frameCount;
            const std::string s = scene();
            if (frameCount == kTalkFrame && (s == "wilbosign" || s == "offduty")) starters::runTalkToWilbo();
            if (frameCount == kTalkFrame && s == "petrias") starters::runTalkToPetrias();
            if (frameCount == kLampTalkFrame && s == "lamp") starters::runTalkToPetrias();
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "wilbo" || s == "wilbosign") return kThePost;
            if (s == "offduty") return kBelowVelsasHouse;
            if (s == "davo" || s == "davofight") return kGullet;
            if (s == "xenolith") return kXenolithArrival;
            return kBesidePetrias;
        },
};
