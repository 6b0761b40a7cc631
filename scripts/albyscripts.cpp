/*
 * Runs Alby's conversations as straight sequences of blocking steps, one line of dialogue or wait
 * after another. TalkToAlby uses the saved visit count as an index into a table of functions. The
 * first seven entries share playVisit, which reads their lines from a data table, while the eighth
 * is written out by hand because he turns and jumps between lines. All eight pass through
 * finishDialogueAndLeave, which raises the count, so the next talk lands on the next entry. The
 * last entry leaves the count alone and therefore repeats.
 */
#include "scripts/albyscripts.h"

#include <cstdint>
#include <iterator>

#include "actors/npcs/alby.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/visuals.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/dustfx.h"

namespace scripts::albyscripts {

namespace {

using drune::types::Vec2i;
using systems::actors::Actor;
namespace alby = actors::npcs::alby;

constexpr uint8_t kAlby = 88, kDeduver = 1, kDeduverCrying = 2, kDeduverAngry = 3;
constexpr uint8_t kAlbyCard = 62;
// Eight departures complete the set; 8 is also the index of TalkToAlby_Final in the table of
// TalkToAlby, so the two must change together.
constexpr uint8_t kVisits = 8;
constexpr uint8_t kJingleTakeoff = 126;
// The softer colour, used when flashing is switched off, differs from full white in its lowest
// five bits only: 27 instead of 31.
constexpr uint16_t kWhite = 0x7FFF, kSoftWhite = 0x7FFB;
constexpr int32_t kFadeSpeed = 25;
constexpr int kDefaultPlayers = -1;

// Lines first..last said by one face.
struct Say {
    uint8_t avatar;
    uint16_t first, last;
};

// A visit: what is said before Alby leaves, and the hero's words after.
struct Visit {
    // Slots a row does not fill are zero, and sayAll takes a first line of 0 as the end. The
    // longest row fills five of the seven.
    Say before[7];
    Say after[2];
};

constexpr Say A(uint16_t first, uint16_t last) { return {kAlby, first, last}; }
constexpr Say A(uint16_t line) { return {kAlby, line, line}; }
// The angry line goes through this form with equal ends (1377, 1377), because the one-line form
// below takes no face.
constexpr Say D(uint16_t first, uint16_t last, uint8_t face = kDeduver) { return {face, first, last}; }
constexpr Say D(uint16_t line) { return {kDeduver, line, line}; }

// The row number is the visit number passed to playVisit, so the order must follow that of the
// TalkToAlby functions.
constexpr Visit kVisitLines[7] = {
    {{A(1340, 1343), D(1344), A(1345)}, {D(1346, 1347)}},                                      // the Outpost
    {{A(1348, 1349), D(1350), A(1351, 1352)}, {D(1353)}},                                      // Zandunia
    {{A(1354, 1355), D(1356), A(1357, 1359)}, {D(1360)}},                                      // Rumbly Jungle
    {{A(1361, 1362), D(1363), A(1364)}, {D(1365)}},                                            // Croxco
    {{A(1366, 1368), D(1369), A(1370, 1371)}, {D(1372)}},                                      // Resonarion
    {{A(1373), D(1374), A(1375, 1376), D(1377, 1377, kDeduverAngry), A(1378, 1380)}, {D(2253)}},  // Wytchberg
    {{A(1381, 1383), D(1384), A(1385), D(1386)}, {D(1387)}},                                   // Totummy
};

// The count is a second stop, needed for an array filled to its last slot, where no zero follows.
void sayAll(const Say* says, int count) {
    for (int i = 0; i < count && says[i].first != 0; ++i) steps::sayLines(says[i].avatar, says[i].first, says[i].last);
}

// Alby and his ship leave in a flash of light; the visit is counted.
void finishDialogueAndLeave() {
    // A reference into the save data: the new count is there before he has left the screen. A
    // visit started on its own raises it too.
    uint8_t& visits = savedata::sav.albyVisits;
    visits = static_cast<uint8_t>(visits + 1);
    // Tested for equality, so only the step from 7 to 8 gives the achievement; the statistic is
    // sent on every visit.
    if (visits == kVisits) steps::achievement("ACH_FRIENDS_ALBY");
    steps::stat("STA_ALBY_VISITED", visits);

    // The place of the dust is worked out now because the ship is destroyed before it is used.
    // Positions are in 1/256 pixel and sizes in pixels: a ship at x 25600 with width 32 gives 100
    // + 16 = 116.
    const Actor* ship = steps::firstOfKind(&actors::npcs::AlbyShipImpl);
    const Vec2i puffAt = ship ? Vec2i{(ship->body.x >> 8) + ship->body.w / 2, (ship->body.y >> 8) + ship->body.h - 16}
                              : Vec2i{};
    if (!ship) korri::log("Alby's ship is not here: no dust where it stood.");

    steps::jingle(kJingleTakeoff);
    steps::wait(30);
    steps::fadeOut(savedata::opts.flashing ? kWhite : kSoftWhite, kFadeSpeed);
    // Eleven frames, from 256 down to 6; the next step would be negative and ends the loop.
    for (int32_t alpha = 256; alpha >= 0; alpha -= 25) {
        drune::systems::visuals::additiveAlpha = alpha;
        steps::yieldFrame();
    }
    steps::wait(9);
    drune::systems::rumbler::quickRumble(102, 0, 0, 0, kDefaultPlayers);
    // Every actor of the two kinds goes, not just the first of each.
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::npcs::AlbyImpl || a->impl == &actors::npcs::AlbyShipImpl)
            systems::actors::destroyActor(a);
    steps::wait(100);
    steps::fadeIn(kFadeSpeed);
    steps::screenShake(2560, 128);
    drune::systems::rumbler::quickRumble(256, 12, 5, 0, kDefaultPlayers);
    for (int32_t alpha = 0; alpha <= 250; alpha += 25) {
        drune::systems::visuals::additiveAlpha = alpha;
        steps::yieldFrame();
    }
    // The pointer serves only as a yes or no here; the actor behind it is already gone.
    if (ship) systems::dustfx::create(puffAt, 2);
}

// There is no range check: visit must be 0 to 6.
void playVisit(int visit) {
    const Visit& v = kVisitLines[visit];
    sayAll(v.before, 7);
    finishDialogueAndLeave();
    sayAll(v.after, 2);
}

// Alby's turns and his shock, only while he is here.
void albyFaceRight(Actor* a) {
    if (a) alby::faceRight(a);
}
void albyFaceLeft(Actor* a) {
    if (a) alby::faceLeft(a);
}

void AlbyFinal1() { steps::sayLines(kAlby, 1398, 1399); }
void AlbyFinal2() {
    steps::sayLines(kAlby, 1400, 1401);
    steps::say(kDeduver, 1402);
}
void AlbyFinal3() { steps::sayLines(kAlby, 1403, 1405); }

}  // namespace

void TalkToAlby_Outpost(Coro&) { playVisit(0); }
void TalkToAlby_Zandunia(Coro&) { playVisit(1); }
void TalkToAlby_RumblyJungle(Coro&) { playVisit(2); }
void TalkToAlby_Croxco(Coro&) { playVisit(3); }
void TalkToAlby_Resonarion(Coro&) { playVisit(4); }
void TalkToAlby_Wytchberg(Coro&) { playVisit(5); }
void TalkToAlby_Totummy(Coro&) { playVisit(6); }

void TalkToAlby_EchelonResidential(Coro&) {
    // Without Alby the talk still runs to its end and the visit is still counted; only his turns
    // and the jump drop out.
    Actor* a = steps::firstOfKind(&actors::npcs::AlbyImpl);
    if (!a) korri::log("Alby is not here: he neither turns nor jumps.");
    steps::say(kDeduver, 1388);
    steps::say(kAlby, 1389);
    steps::say(kDeduverCrying, 1390);
    steps::wait(20);
    albyFaceRight(a);
    steps::wait(40);
    albyFaceLeft(a);
    steps::wait(20);
    steps::say(kAlby, 1391);
    steps::wait(20);
    albyFaceRight(a);
    steps::wait(30);
    albyFaceLeft(a);
    steps::wait(15);
    albyFaceRight(a);
    steps::wait(15);
    if (a) alby::setToShocked(a);
    steps::wait(15);
    steps::say(kAlby, 1392);
    albyFaceLeft(a);
    steps::sayLines(kAlby, 1393, 1394);
    steps::say(kDeduverCrying, 1395);
    steps::say(kAlby, 1396);
    steps::friendCard(kAlbyCard);
    steps::say(kAlby, 1397);
    finishDialogueAndLeave();
}

void TalkToAlby_Final(Coro&) {
    // The draw gives 0, 1 or 2, so default stands for 2.
    switch (korri::utils::randomBelow(3)) {
        case 0: AlbyFinal1(); break;
        case 1: AlbyFinal2(); break;
        default: AlbyFinal3(); break;
    }
}

void TalkToAlby(Coro& coro) {
    using Visit = void (*)(Coro&);
    // Indexed by visits already made: 0 picks the Outpost, 7 Echelon Residential and 8 the final
    // talks.
    constexpr Visit kByCount[] = {TalkToAlby_Outpost,   TalkToAlby_Zandunia, TalkToAlby_RumblyJungle,
                                  TalkToAlby_Croxco,    TalkToAlby_Resonarion, TalkToAlby_Wytchberg,
                                  TalkToAlby_Totummy,   TalkToAlby_EchelonResidential, TalkToAlby_Final};
    steps::lockInput();
    if (Actor* a = steps::firstOfKind(&actors::npcs::AlbyImpl)) steps::approachInFront(a, alby::facingLeft(a));
    const uint8_t visits = savedata::sav.albyVisits;
    // A count above 8 matches no entry: nothing is said, but the input is still unlocked below.
    if (visits < std::size(kByCount)) kByCount[visits](coro);
    steps::unlockInput();
}

}  // namespace scripts::albyscripts
