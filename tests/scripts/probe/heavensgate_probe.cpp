// The storyboard probe of heaven's gate: the upper city's street west of the
// gate's square, the story chosen by WENDLE_STORY_SCENE:
//   firstvisit the gate never seen: the player walks into its trigger (the
//              cherubs, the bears, Planck, the white-out into Xenolith)
//   revisit    back from Xenolith with 48 friends: the player walks into the
//              trigger (Rudodir's drop-in, the count, the cards, the bombing)
// A line is confirmed with the keyboard's confirm key.
#include <string>

#include "korri/platform.h"
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

constexpr int kBellTower = 235;
constexpr uint32_t kFirstVisitSeen = 1u << 8;
constexpr int kFriends = 48;
constexpr unsigned kGalCard = 60, kGuyCard = 61;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }

void makeFriends(int n) {
    for (unsigned id = 0, made = 0; made < static_cast<unsigned>(n); ++id) {
        if (id == kGalCard || id == kGuyCard) continue;
        savedata::setBit(savedata::sav.friendBits, id);
        ++made;
    }
    savedata::sav.friendCount = static_cast<uint8_t>(n);
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            if (scene() == "revisit") {
                savedata::sav.echelonFlags |= kFirstVisitSeen;
                makeFriends(kFriends);
            }
        },
    .chooseLevelPoint = [] { return kBellTower; },
};
