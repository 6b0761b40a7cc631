// The junkyard's other people. Mordecai, a courier who takes the first
// visitor for the one he waits for and hands over a parcel with the
// Tough-Gloves (only while no other way to the gloves has been taken).
// Bones, a spacefarer living on in his flat suit: the Solar Battery Crox
// gives for the gloves charges him; he punches away the obsidian rock on his
// terrace, loses a leg, puts the sweeper game on the handheld and becomes a
// friend. Juicy, who turns down pooki and oranges and wants a Crocomelon;
// Apo the babbling baby; Rudodir beside his wrecked ship.
#include <cstdint>

#include "actors/npcs/roster.h"
#include "actors/npcs/rudodir.h"
#include "actors/npcs/storylooks.h"
#include "actors/obsidian/obsidian.h"
#include "actors/prop.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "pickups.h"
#include "savedata.h"
#include "scripts/croxcoscripts.h"
#include "scripts/croxcoscripts_internal.h"
#include "scripts/questlinks.h"
#include "scripts/steps.h"
#include "systems/actors.h"

namespace scripts::croxcoscripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using systems::actors::Actor;
namespace cam = drune::systems::camera;
namespace gfx = korri::graphics;
namespace bones = actors::npcs::bones;

// ---- Mordecai

constexpr uint8_t kMordecai = 37;
constexpr uint8_t kMordecaiCard = 8;
constexpr uint16_t kMordecaiTalked = 1u << 9;  // croxcoFlags
constexpr unsigned kTalkedToMordecai = 149;    // questDone
// The same number as kGlovesDelivered among the questDone bits: the quest started here is the one
// that counts as done once Crox has the gloves.
constexpr unsigned kBatteryForBones = 19;      // questActive: what the gloves start

// Taking the gloves here closes the other two ways by clearing their active bits. The done bit is
// set before the gloves are given, and TalkToMordecai reads it, so a further run can't hand over a
// second pair.
void Mordecai_FirstTime_givesGloves() {
    steps::sayLines(kMordecai, 1075, 1077);
    steps::setQuestDone(kGlovesFromMordecai);
    steps::setQuestActive(kBatteryForBones);
    steps::clearQuestActive(kGlovesFromSquirm);
    steps::clearQuestActive(kGlovesFromBrannoc);
    steps::give(kGloves);
    steps::sayLines(kMordecai, 1078, 1080);
    steps::friendCard(kMordecaiCard);
}

void Mordecai_FirstTime_doesntGivesGloves() {
    steps::say(kMordecai, 1081);
    // For a player who already holds the card only the first line is left, the same one as in
    // Mordecai_Repeat.
    if (savedata::testBit(savedata::sav.friendBits, kMordecaiCard)) return;
    steps::say(kMordecai, 1082);
    steps::friendCard(kMordecaiCard);
}

void Mordecai_Repeat() { steps::say(kMordecai, 1081); }

// ---- Bones

constexpr uint8_t kBones = 5, kBonesCharged = 6;
constexpr uint8_t kBonesCard = 9, kTibia = 120, kSweeperApp = 4;
constexpr uint16_t kBonesMet = 1u << 10;  // croxcoFlags
constexpr unsigned kBatteryDelivered = 20;  // questDone (19: the gloves went to Crox, the battery is held)
constexpr unsigned kAfterBones = 21;        // questActive
// Where he stands when the level has no Bones, and the height the camera
// looks at on his terrace.
constexpr int32_t kBonesStandInX = 512, kTerraceY = 776;
// 281 / 256 is about 1.1 px a frame, so a dash of kDashFrames covers 5620 / 256, just under 22 px,
// and the two dashes together about 44.
constexpr int32_t kDashStep = 281;  // 24.8 a frame
constexpr int32_t kDashFrames = 20;
constexpr Vec2f kDebrisPush = {512, -256};
constexpr uint16_t kChargeUp = 122, kPowerHum = 170, kPoseSound = 124, kPunchWhoosh = 165, kPunchHit = 92,
                   kLegOff = 136;

// Searched for anew by the steps that need him rather than kept as a pointer, because frames pass
// between them and the actor may be gone by then. Null means the level has no Bones, and the
// callers here allow for that.
Actor* bonesActor() { return steps::firstOfKind(&actors::npcs::BonesImpl); }
Actor* rock() { return steps::firstOfKind(&actors::obsidian::ObsidianImpl); }

// Plays the animation on Bones (when he is there) from its first frame.
void playOnBones(uint16_t anim) {
    if (Actor* b = bonesActor()) actors::prop::startAnim(bones::fieldsOf(b).anim, anim);
}
// Yields until the animation Bones plays has ended (or he is gone).
void untilBonesAnimEnds() {
    steps::waitUntil([] {
        Actor* b = bonesActor();
        return !b || actors::prop::animFinished(bones::fieldsOf(b).anim);
    });
}

// The shift binds tighter than the &, so this tests the single bit 1 << 4, which is 16.
bool appGiven() { return savedata::sav.appsGranted & 1u << kSweeperApp; }

// Called both when the battery has been handed over and on later visits, so a player who hasn't
// got the app yet gets it at the next talk; once it is granted this does nothing.
void maybeGiveMinesweeper() {
    if (appGiven()) return;
    steps::sayLines(kBonesCharged, 1154, 1155);
    steps::giveApp(kSweeperApp);
    steps::wait(10);
}

void Bones_Initial() {
    steps::say(kBones, 1137);
    steps::say(kDeduverShocked, 1138);
    steps::say(kBones, 1139);
    steps::say(kDeduver, 1140);
    steps::say(kBones, 1141);
    steps::say(kDeduver, 1142);
    steps::sayLines(kBones, 1143, 1145);
}

void Bones_Repeat() { steps::say(kBones, 1148); }
void Bones_Reply_NoBattery() { steps::say(kDeduver, 1147); }

void Bones_GiveBattery() {
    steps::say(kDeduver, 1146);
    steps::wait(10);
    if (Actor* b = bonesActor()) steps::handOver(kSolarBattery, b);
    // Marked taken whether or not Bones is in the level; only the handing over needs him. Without
    // him the charging is skipped too, but TalkToBones still goes on to the rock and the leg, so
    // the story can't get stuck.
    markTaken(kSolarBattery);
    steps::wait(10);
    steps::wait(20);
    // Looked up after the waits above and used for becomeCharged before the next one. The later
    // steps go through playOnBones, which searches again.
    Actor* b = bonesActor();
    if (!b) {
        steps::wait(20);
        return;
    }
    bones::becomeCharged(b);
    steps::sound(kChargeUp);
    steps::wait(10);
    steps::sound(kPowerHum);
    playOnBones(gfx::animNpcBonesPowerUp);
    untilBonesAnimEnds();

    steps::say(kBonesCharged, 1150);
    playOnBones(gfx::animNpcBonesPose);
    steps::sound(kPoseSound, 1536);
    steps::wait(25);
    steps::sound(kPoseSound, 1331);
    untilBonesAnimEnds();
    steps::wait(20);
}

void dashAtTheRock() {
    playOnBones(gfx::animNpcBonesPowerUp);
    steps::sound(kPunchWhoosh);
    steps::wait(2);
    // The loop runs its 20 frames even if Bones disappears halfway, so the timing of the scene
    // stays the same.
    for (int i = 0; i < kDashFrames; ++i) {
        if (Actor* b = bonesActor()) b->body.x += kDashStep;
        steps::yieldFrame();
    }
}

void Bones_PunchRock() {
    steps::wait(20);
    // Without Bones the dashes and the camera move are left out, but the rock is still destroyed
    // below, so it can't go on blocking the terrace.
    if (bonesActor()) {
        dashAtTheRock();
        steps::cameraGlideAtDistanceSpeed(cam::cameraCenter.x + 54, cam::cameraCenter.y, 2, true);
        steps::wait(8);
        dashAtTheRock();
    }
    steps::say(kBonesCharged, 1151);
    steps::wait(20);
    steps::sound(kPunchHit, 1228);
    playOnBones(gfx::animNpcBonesPunch);
    // Lets the punch animation run before the rock breaks. The debris is pushed to the right and
    // up, the way he struck.
    steps::wait(28);
    if (Actor* r = rock()) actors::obsidian::crumbleAndDestroy(r, kDebrisPush);
    steps::wait(40);
    if (Actor* b = bonesActor()) {
        steps::npcFaceRight(b, true);
        playOnBones(gfx::animNpcBonesLookBack);
        steps::wait(6);
        // He is kept facing right for the start of the look back and flipped to the left after the
        // short wait, which is why he is looked up a second time.
        if (Actor* again = bonesActor()) steps::npcFaceRight(again, false);
        steps::sound(kPunchWhoosh);
    }
    steps::wait(20);
    steps::wait(20);
}

void Bones_LoseLeg() {
    // Both bits are set before the first wait here. From then on TalkToBones takes the battery as
    // delivered and goes to Bones_Done, so the hand-over isn't offered again.
    steps::setQuestDone(kBatteryDelivered);
    steps::setQuestActive(kAfterBones);
    steps::wait(20);
    playOnBones(gfx::animNpcBonesLoseLeg);
    steps::wait(15);
    steps::sound(kLegOff, 1279);
    steps::wait(45);
    steps::sayLines(kBonesCharged, 1152, 1153);
    playOnBones(gfx::animNpcBonesChargedStill);
    steps::give(kTibia);
    questlinks::tryToStartPookiQuests();
    maybeGiveMinesweeper();
    steps::say(kBonesCharged, 1156);
    steps::friendCard(kBonesCard);
}

void Bones_Done() {
    steps::say(kBonesCharged, 1156);
    maybeGiveMinesweeper();
}

// ---- Juicy, Apo and Rudodir

constexpr uint8_t kJuicy = 87, kApo = 92, kRudodir = 26, kRudodirFirst = 27;
constexpr uint8_t kCrocomelon = 123, kJuicyCard = 14, kApoCard = 13, kRudodirCard = 44;
constexpr unsigned kFindAMelon = 34, kBringTheMelon = 35;  // questActive; questDone: found, delivered
constexpr unsigned kTalkedToApo = 152, kTalkedToJuicy = 153, kTalkedToRudodir = 173;  // questDone
constexpr uint16_t kRudodirTalked = 1u << 14;                                          // croxcoFlags
constexpr int kOrangeGroup = 7, kPookiGroup = 9;
constexpr int32_t kBeside = 32;

// The kinds of a pickup group held and not handed over.
int groupCount(int group) {
    const pickups::GroupRange r = pickups::pickupGroups[group];
    int n = 0;
    // The range includes its last kind. A held kind counts 1 and one handed over counts 1 - 1 = 0,
    // so three held with one of them used give 2. This relies on a used kind still being held, as
    // markTaken leaves it; otherwise it would count as -1.
    for (unsigned k = r.first; k <= r.last; ++k) n += steps::hasPickup(k) - steps::pickupUsed(k);
    return n;
}

void Juicy_DeliverMelon() {
    steps::say(kDeduver, 1190);
    if (Actor* j = steps::firstOfKind(&actors::npcs::JuicyImpl)) steps::handOver(kCrocomelon, j);
    // The melon counts as delivered even when no Juicy is found to receive it; only the hand-over
    // itself is skipped.
    markTaken(kCrocomelon);
    steps::setQuestDone(kBringTheMelon);
    steps::say(kJuicy, 1191);
    steps::friendCard(kJuicyCard);
    steps::say(kJuicy, 1192);
    steps::say(kDeduver, 1193);
    steps::say(kJuicy, 1194);
}

// Without the melon Deduver promises to look for one.
void deliverOrPromise() {
    // hasPickup stays true for a melon already handed over. That does no harm because TalkToJuicy
    // comes here only while kBringTheMelon isn't done.
    if (steps::hasPickup(kCrocomelon))
        Juicy_DeliverMelon();
    else
        steps::say(kDeduver, 1189);
}

void Juicy_Intro() {
    steps::say(kJuicy, 1181);
    // With this active, the next talk takes Juicy_Shorter and leaves out the offers of pooki and
    // oranges, which are made only if at least one of that group is still unspent.
    steps::setQuestActive(kFindAMelon);
    if (groupCount(kPookiGroup) > 0) {
        steps::say(kDeduver, 1182);
        steps::say(kJuicy, 1183);
    }
    if (groupCount(kOrangeGroup) > 0) {
        steps::say(kDeduver, 1184);
        steps::say(kJuicy, 1185);
        steps::say(kDeduver, 1186);
        steps::sayLines(kJuicy, 1187, 1188);
    }
    deliverOrPromise();
}

void Juicy_Shorter() {
    steps::say(kJuicy, 1181);
    deliverOrPromise();
}

void Juicy_Done() {
    steps::sayLines(kJuicy, 1195, 1197);
    // Fills in bits that an unusual order leaves out. If the melon is collected before the first
    // talk, CollectTheMelon sets 34 done but not 35 active; Juicy_Intro then sets 34 active and
    // delivers, so 35 is done without ever having been active until this loop sets it.
    for (const unsigned q : {kFindAMelon, kBringTheMelon}) {
        steps::setQuestActive(q);
        steps::setQuestDone(q);
    }
}

}  // namespace

void TalkToJuicy(Coro&) {
    steps::setQuestDone(kTalkedToJuicy);
    steps::lockInput();
    steps::approach(&actors::npcs::JuicyImpl, kBeside);
    // The two quests decide the talk: 34 not yet active is the first visit, 34 active with 35 not
    // done is the wait for the melon, and after that the thanks.
    if (!steps::questActive(kFindAMelon))
        Juicy_Intro();
    else if (!steps::questDone(kBringTheMelon))
        Juicy_Shorter();
    else
        Juicy_Done();
    steps::unlockInput();
}

void CollectTheMelon(Coro&) {
    // Done is recorded even if Juicy hasn't asked yet; the follow-up quest starts only if she has.
    steps::setQuestDone(kFindAMelon);
    if (steps::questActive(kFindAMelon)) steps::setQuestActive(kBringTheMelon);
}

void TalkToApo(Coro&) {
    steps::setQuestDone(kTalkedToApo);
    steps::approach(&actors::npcs::ApoImpl, -kBeside);
    // The friend card is what tells a later talk from the first one, as Apo has no flag of his own
    // in croxcoFlags.
    if (savedata::testBit(savedata::sav.friendBits, kApoCard)) {
        steps::say(kApo, 1206);
        steps::say(kDeduver, 1208);
        return;
    }
    steps::say(kApo, 1204);
    steps::say(kDeduver, 1205);
    steps::say(kApo, 1206);
    steps::friendCard(kApoCard);
    steps::say(kDeduver, 1207);
}

void Croxco_TalkToRudodir(Coro&) {
    steps::setQuestDone(kTalkedToRudodir);
    steps::approach(&actors::npcs::RudodirImpl, kBeside);
    // Both the card and the flag are needed for the short answer. The flag is set before the long
    // talk and the card comes at its end, so a talk cut off in between is played in full next
    // time.
    if (savedata::testBit(savedata::sav.friendBits, kRudodirCard) && savedata::sav.croxcoFlags & kRudodirTalked) {
        steps::say(kRudodir, 1214);
        return;
    }
    savedata::sav.croxcoFlags = static_cast<uint16_t>(savedata::sav.croxcoFlags | kRudodirTalked);
    steps::say(kRudodirFirst, 1209);
    steps::say(kDeduver, 1210);
    steps::say(kRudodir, 1211);
    steps::say(kDeduver, 1212);
    steps::say(kRudodir, 1213);
    steps::friendCard(kRudodirCard);
}

void TalkToMordecai(Coro&) {
    // Read before the talk, because Mordecai_FirstTime_givesGloves sets one of these three bits
    // itself. One way already done is enough for him to keep the parcel.
    bool anyWayToTheGloves = false;
    for (const unsigned q : {kGlovesFromMordecai, kGlovesFromSquirm, kGlovesFromBrannoc})
        anyWayToTheGloves |= steps::questDone(q);
    steps::setQuestDone(kTalkedToMordecai);
    steps::lockInput();
    steps::standWithin(1147, 1162, 1150, 1154, false);
    if (savedata::sav.croxcoFlags & kMordecaiTalked) {
        Mordecai_Repeat();
    } else {
        if (anyWayToTheGloves)
            Mordecai_FirstTime_doesntGivesGloves();
        else
            Mordecai_FirstTime_givesGloves();
        // Set after either first talk, so that from the next visit on he only repeats himself.
        savedata::sav.croxcoFlags = static_cast<uint16_t>(savedata::sav.croxcoFlags | kMordecaiTalked);
    }
    steps::unlockInput();
}

void TalkToBones(Coro&) {
    const bool batteryToCrox = steps::questDone(kGlovesDelivered);
    const bool batteryDelivered = steps::questDone(kBatteryDelivered);
    // Whether there is a rock to punch is settled before the scene begins, as are the quest bits
    // above, which Bones_LoseLeg changes.
    const bool rockThere = rock() != nullptr;
    Actor* b = bonesActor();
    const int32_t x = b ? steps::centreOf(b).x : kBonesStandInX;

    steps::lockInput();
    steps::standWithin(x - 49, x - 31, x - 42, x - 38, true);
    steps::cameraGlideAtDistanceSpeed(x - 24, kTerraceY, 5, true);

    // Worked out from the quest bits, not from the pickup: Crox gives the battery for the gloves,
    // so gloves delivered and battery not yet delivered means the player has it.
    const bool batteryInHand = batteryToCrox && !batteryDelivered;
    bool handOver = false;
    if (savedata::sav.croxcoFlags & kBonesMet) {
        if (batteryDelivered) {
            Bones_Done();
        } else {
            Bones_Repeat();
            if (batteryInHand)
                handOver = true;
            else
                Bones_Reply_NoBattery();
        }
    } else {
        savedata::sav.croxcoFlags = static_cast<uint16_t>(savedata::sav.croxcoFlags | kBonesMet);
        Bones_Initial();
        if (batteryInHand)
            handOver = true;
        else
            Bones_Reply_NoBattery();
    }
    // The talk only notes that the battery is due, so a first visit and a repeat share this one
    // sequence. The order matters: Bones has to be charged before he can punch, and he loses the
    // leg after that.
    if (handOver) {
        Bones_GiveBattery();
        if (rockThere) Bones_PunchRock();
        Bones_LoseLeg();
    }
    steps::cameraReturnToPlayer(32);
    steps::unlockInput();
}

}  // namespace scripts::croxcoscripts
