// The Witch in her hut: at the first visit she asks for magic herbs; after
// that she takes every herb found and not yet given, one after the other,
// and tells the wisdom of each new total (the Treasure Key at five, the way
// into the bolly dimension at six, her card at eight), or chatters when there
// is nothing to give. Walking into the hut, the hero sometimes finds her in
// another form, with sparks.
#include "actors/npcs/npc.h"
#include "actors/npcs/roster.h"
#include "actors/prop.h"
#include "drune/systems/camera.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/wytchbergscripts.h"
#include "scripts/wytchbergscripts_internal.h"
#include "systems/actors.h"
#include "systems/debris.h"
#include "systems/player.h"

namespace scripts::wytchbergscripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
namespace cam = drune::systems::camera;

// Her animations: her usual look, her beauty and her beast form.
constexpr uint16_t kWitchLooks = 1019, kWitchBeautyLooks = 1020, kWitchBeastLooks = 1021;

Actor* witch() { return steps::firstOfKind(&actors::npcs::WitchImpl); }

// Does nothing when no witch is present.
void setLooks(uint16_t anim) {
    if (Actor* a = witch()) actors::prop::startAnim(a->as<actors::npcs::Npc>().anim, anim);
}

void standAtTheCauldron() { steps::standWithin(428, 436, 430, 434, true); }

// Herbs already given still count as held, so held - given is what she can still take: 7 held and
// 4 given leave 3.
struct Herbs {
    int held = 0, given = 0;
};
Herbs countHerbs() {
    Herbs h;
    for (unsigned k = kFirstHerb; k <= kLastHerb; ++k) {
        h.held += steps::hasPickup(k);
        h.given += steps::pickupUsed(k);
    }
    return h;
}

void Witch_First() {
    steps::say(kWitch, lnWiSnotBubble);
    steps::say(kDeduver, lnDdWoahWoof);
    steps::say(kWitch, lnWiTongueOfDog);
    steps::say(kDeduverShocked, lnDdWhat);
    steps::sayLines(kWitch, lnWiLetsTakeALook, lnWiBulliedByBears);
    steps::say(kDeduverCrying, lnDcIGuessSo);
    steps::sayLines(kWitch, lnWiBringMagicHerbs, lnWiFor5Herbs);
    // Tried again here because the herb quests can also be tried from the sale of the Shrink
    // Module.
    tryToStartHerbQuests();
}

// The wisdom of a new total of herbs given, with what it brings.
void wisdom(int given) {
    // Goes by the total given so far and not by how many were handed over in this talk.
    switch (given) {
        case 1: steps::sayLines(kWitch, lnWiWisdom1a, lnWiWisdom1b); break;
        case 2: steps::sayLines(kWitch, lnWiWisdom2a, lnWiWisdom2b); break;
        case 3: steps::sayLines(kWitch, lnWiWisdom3a, lnWiWisdom3b); break;
        case 4: steps::sayLines(kWitch, lnWiWisdom4a, lnWiWisdom4c); break;
        case 5:
            steps::sayLines(kWitch, lnWiWisdom5a, lnWiWisdom5d);
            steps::setQuestDone(kFiveHerbsQuest);
            // The complement is computed as an int, hence the cast back to the field's 8 bits.
            savedata::sav.questPathFlags = static_cast<uint8_t>(savedata::sav.questPathFlags & ~kHerbPathHint);
            steps::setQuestActive(kTreasureKeyQuest);
            steps::give(kTreasureKey);
            steps::say(kWitch, lnWiGoodLuck);
            break;
        case 6:
            steps::sayLines(kWitch, lnWiWisdom6a, lnWiWisdom6e);
            setFlag(kBollyDimensionKnown);
            tryToStartBollyQuests();
            break;
        case 7: steps::sayLines(kWitch, lnWiWisdom7a, lnWiWisdom7c); break;
        // Stands for eight. A total of 0 would land here too, but the caller marks a herb as given
        // before it asks for the wisdom.
        default:
            steps::sayLines(kWitch, lnWiWisdom8a, lnWiWisdom8f);
            steps::setQuestDone(kEightHerbsQuest);
            steps::friendCard(kWitchCard);
            break;
    }
}

// Needs at least one herb held and not given, which TalkToWitch checks. Each pass gives one herb
// and speaks for the new total: with 7 held and 4 given the passes tell 5, 6 and 7, and remaining
// goes 2, 1, 0.
void Witch_Repeat_WithHerbs() {
    steps::say(kWitch, lnWiGotSomethingForMe);
    bool smelt = false;  // the secret-knowledge line has been said
    int remaining = 0;
    do {
        steps::wait(10);
        for (unsigned k = kFirstHerb; k <= kLastHerb; ++k) {
            // The lowest-numbered herb still waiting goes first; the break below keeps it to one
            // for each pass.
            if (!steps::hasPickup(k) || steps::pickupUsed(k)) continue;
            if (Actor* a = witch()) {
                steps::handOver(static_cast<uint8_t>(k), a);
                // Whatever the hand-over does to the pickup, the herb must still count as held, or
                // held would fall while given rises and the loop would stop with herbs left.
                if (!steps::hasPickup(k)) steps::addPickup(static_cast<uint8_t>(k));
            }
            // Outside the test for the witch on purpose of the count: without this mark, remaining
            // would not fall and the loop would not end.
            steps::markPickupUsed(k);
            break;
        }
        const Herbs h = countHerbs();
        remaining = h.held - h.given;
        if (!smelt) {
            steps::say(kWitch, lnWiSecretKnowledge);
            smelt = true;
        }
        wisdom(h.given);
    } while (remaining > 0);
}

void Witch_Repeat_NoHerbs() { steps::say(kWitch, korri::utils::prngStep() & 1 ? lnWiNoHerbsRating : lnWiGoFetch); }

void Witch_Done() { steps::sayLines(kWitch, lnWiCosmicWitches, lnWiHeadTooBig); }

// Sparkles and puffs around her, with a flash of the background. Three
// offsets within her size, drawn at random, place the sparks and the puffs.
void WitchMagic() {
    steps::sound(82, 716);
    steps::sound(165);
    steps::screenFlash(0x7DB2, 2, 3, 8);
    // Kept as a reference because the waits below let the game run on and she may be gone
    // afterwards; it is tested again before each effect.
    const systems::actors::ActorRef her(witch());
    Actor* a = her.get();
    if (!a) return;
    const int32_t w = a->body.w, h = a->body.h;
    Vec2i p[3];
    for (Vec2i& pi : p) {
        // For a width of 32 the draw of 0 to 32 becomes 0 to 32 again after -16 and +16, so x
        // leans to the right of her centre while y is spread evenly about it.
        pi.x = korri::utils::randomBelow(w + 1) - w / 2 + 16;
        pi.y = korri::utils::randomBelow(h + 1) - h / 2;
    }
    // Reads her centre anew at each call, so effects follow her if she moves. A sign of -1 mirrors
    // the offset through the centre.
    auto at = [&](Vec2i offset, int sign) {
        const Vec2f c = her.get() ? centreFixed(her.get()) : Vec2f{};
        return Vec2f{c.x + sign * offset.x * 256, c.y + sign * offset.y * 256};
    };
    for (const Vec2i& pi : p) {
        if (!her) return;
        // Sparks fly outwards at a fifth of their offset, with 3 pixels of upward speed added: an
        // offset of 20, 10 gives 1024, 512 - 768 = -256, still rising.
        systems::debris::createSparkDebris(at(pi, 1), {pi.x * 256 / 5, pi.y * 256 / 5 - 768});
    }
    struct Puff {
        int which, sign;
        int32_t rate, volume;
        int16_t wait;
    };
    // Three puffs on the mirrored side, then one at the first offset itself; the big puffs below
    // take the other two offsets. Rate and volume climb from puff to puff.
    constexpr Puff kSmallPuffs[] = {{0, -1, 819, 153, 1}, {1, -1, 921, 179, 2}, {2, -1, 1024, 204, 3},
                                    {0, 1, 1228, 256, 3}};
    for (const Puff& f : kSmallPuffs) {
        if (!her) return;
        systems::debris::createSmallPuff(at(p[f.which], f.sign));
        steps::sound(79, f.rate, f.volume);
        steps::wait(f.wait);
    }
    if (!her) return;
    systems::debris::createBigPuff(at(p[1], 1));
    steps::sound(159);
    steps::wait(3);
    if (!her) return;
    systems::debris::createBigPuff(at(p[2], 1));
    steps::sound(102);
}

}  // namespace

void TalkToWitch(Coro&) {
    steps::setQuestDone(kWitchTalkedTo);
    steps::lockInput();
    if (Actor* a = witch()) {
        const Vec2f c = centreFixed(a);
        cam::smoothLook(Vec2f{c.x - 24 * 256, c.y - 4 * 256}, 8);
    }
    standAtTheCauldron();
    const Herbs h = countHerbs();
    // Herbs the hero already carries are not taken at the first meeting; they wait for the next
    // talk.
    if (!flag(kWitchMet)) {
        setFlag(kWitchMet);
        Witch_First();
    } else if (h.given < h.held) {
        Witch_Repeat_WithHerbs();
    } else if (steps::questDone(kFiveHerbsQuest)) {
        Witch_Done();
    } else {
        Witch_Repeat_NoHerbs();
    }
    // Counted again, since the talk may have raised the number since h was taken.
    const int given = countHerbs().given;
    // Holds at every talk from five herbs on, not only at the fifth.
    if (given > 4) steps::achievement("ACH_PROGRESS_GETTOTUMMYKEY");
    steps::stat("STA_HERBSGIVEN", given);
    steps::cameraGlideBackToPlayer(10);
    steps::unlockInput();
}

void WitchIsMaybeDifferent(Coro&) {
    if (!flag(kWitchMet)) {
        state.witchWasDifferentLastTime = false;
        return;
    }
    // Keeps the top two of 15 random bits, so r is 0 to 3 and the change comes up one time in
    // four: draws of 8192 to 16383 give 1.
    const uint32_t r = (korri::utils::prngStep() & 0x7FFF) >> 13;
    // Two changed visits cannot follow each other. The visit after a change clears the mark, and
    // the one after that may change again.
    if (r != 1 || state.witchWasDifferentLastTime) {
        state.witchWasDifferentLastTime = false;
        return;
    }
    steps::lockInput();
    standAtTheCauldron();
    steps::wait(40);
    state.witchWasDifferentLastTime = true;
    WitchMagic();
    steps::screenShake(512, 0);
    steps::wait(4);
    // A hop of 2 pixels' upward speed, from the shock.
    systems::player::state.vel.y = -512;
    steps::wait(16);
    steps::screenShake(0, 0);
    if (korri::utils::prngStep() & 1) {
        setLooks(kWitchBeautyLooks);
        steps::say(kWitchBeauty, lnWiBeautiful);
        steps::say(kDeduverCrying, lnDcPreferTheOriginal);
        steps::say(kDeduver, lnDdHappyToSee);
    } else {
        setLooks(kWitchBeastLooks);
        steps::say(kWitchBeast, lnWiThusAmazedly);
        steps::say(kDeduverCrying, lnDcTerrifying);
    }
    steps::wait(10);
    WitchMagic();
    // Undoes either form; it runs even if the magic above broke off early.
    setLooks(kWitchLooks);
    steps::unlockInput();
}

}  // namespace scripts::wytchbergscripts
