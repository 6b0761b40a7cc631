// The screens with a count and its total, for the fractions test: the
// functions below, beside the reading probe's (reading_probe.cpp).
//   readingCards(friends)    every story file written with that many friends
//                            made, and the title shown again to read them
//   readingCardsShown()      2 the title's menu up (Enter pressed past its
//                            start) and its cards in place, 1 the title
//                            waiting for that press, 0 neither
//   readingCardCount(box)    where the selected card's count and its total
//                            stand: x0, y0, x1, y1 (past the last pixel)
//   readingApp(kind, value)  the handheld menu opened on the friend cards
//                            (1: value friends made) or the items (2: value
//                            items found)
//   readingAppShown(kind)    the app in and its stat box in place
#include <algorithm>
#include <cstdint>

#include "drune/labels.h"
#include "drune/scenes.h"
#include "main.h"
#include "savedata.h"
#include "scenes/newtitle.h"
#include "scenes/pda/apps.h"
#include "scenes/pda/pda.h"
#include "scenes/pda/widget_statbox.h"
#include "systems/overlay.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace title = scenes::newtitle;
namespace pda = scenes::pda;

constexpr int kStoryFiles = 3;

}  // namespace

PROBE_EXPORT void readingCards(int32_t friends) {
    wendle::guarded([friends] {
        for (int file = 0; file < kStoryFiles; ++file) {
            savedata::activeSavFileIndex = file;
            savedata::reset(false);
            savedata::sav.friendCount = static_cast<uint8_t>(friends);
            savedata::save();
        }
        savedata::check();
        systems::overlay::setOverlayImpl(systems::overlay::okNone);
        drune::scenes::setScene(&title::NewTitle);
    });
}

PROBE_EXPORT int32_t readingCardsShown() {
    if (drune::scenes::currentScene != &title::NewTitle || !title::vars) return 0;
    const title::NewTitleVars& t = *title::vars;
    if (t.state == title::tsPressStart) return 1;
    // The card's place in 24.8, its target in pixels.
    const bool settled = t.state == title::tsMenu && t.menuFade == 256 && t.cardPos.x == t.cardTarget.x * 256 &&
                         t.cardPos.y == t.cardTarget.y * 256 && t.cardShake == 0;
    return settled ? 2 : 0;
}

PROBE_EXPORT void readingCardCount(int32_t* box) {
    const title::TitleLook& l = title::vars->look;
    const int32_t y = static_cast<int16_t>(l.cardCount.attr0 >> 16);
    box[0] = std::min(drune::labels::left(&l.cardCount), drune::labels::left(&l.cardTotal)) - 2;
    box[1] = y - 2;
    box[2] = std::max(drune::labels::right(&l.cardCount), drune::labels::right(&l.cardTotal)) + 2;
    box[3] = y + 20;
}

PROBE_EXPORT void readingApp(int32_t kind, int32_t value) {
    wendle::guarded([kind, value] {
        if (kind == pda::pakFriendCards) savedata::sav.friendCount = static_cast<uint8_t>(value);
        if (kind == pda::pakInventory) savedata::sav.pickupCount = static_cast<uint8_t>(value);
        const auto bit = static_cast<uint16_t>(1u << kind);
        savedata::sav.appsGranted |= bit;
        savedata::sav.appsInstalled |= bit;
        pda::pda_setTrueAppKind(static_cast<uint8_t>(kind));
        systems::overlay::setOverlayImpl(systems::overlay::okNone);
        drune::scenes::beginSubscene(&pda::Pda);
    });
}

PROBE_EXPORT bool readingAppShown(int32_t kind) {
    const auto* box = pda::widget_statbox::curStatbox;
    return drune::scenes::currentScene == &pda::Pda && pda::vars && pda::vars->ready && pda::appKind == kind && box &&
           box->x == box->targetX && box->y == box->targetY;
}
