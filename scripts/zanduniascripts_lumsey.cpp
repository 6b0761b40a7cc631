// Lumsey and her pooki biscuits. Each talk hands over every pack the hero
// holds and has not given her yet (the packs hop over to her one by one); at
// five packs she gives the Beam Unit, at all ten her card, a private show of
// her new song and the single. Finding a pack closes its finding quest and,
// at five and ten, opens the delivery, with a word from the hero once he has
// met her.
#include "actors/npcs/roster.h"
#include "drune/animdata.h"
#include "korri/graphics/gfxnames.h"
#include "pickups.h"
#include "savedata.h"
#include "scenes/pda/app_mediaplayer.h"
#include "scripts/steps.h"
#include "scripts/zanduniascripts.h"
#include "scripts/zanduniascripts_internal.h"
#include "systems/world.h"
#include "textids.h"

namespace scripts::zanduniascripts {

namespace {

using namespace detail;
using systems::actors::Actor;

// The range is half open: 110 itself is not a pooki kind.
constexpr uint8_t kFirstPooki = 100, kEndPooki = 110;  // kinds 100..109, the ten flavours
// deliverAllYourPooki walks this group while held and delivered walk the constants above, so both
// must cover the same kinds or the counts and the handovers drift apart.
constexpr unsigned kPookiGroup = 9;
constexpr uint8_t kBeamUnit = 118, kMusicSingle = 98;
constexpr unsigned kFlavourCount = 10, kPacksForBeamUnit = 5;
// Kind 105, for example, belongs to quest 7 + 5 = 12.
constexpr unsigned kFindQuestFirst = 7;                 // quest 7 + (k - 100) finds flavour k
constexpr unsigned kDeliverForBeamUnit = 17, kDeliverEveryFlavour = 18;
constexpr unsigned kRumblyBladeQuestDone = 27, kRumblyBladeQuestNext = 28;
constexpr unsigned kLumseyTalkedTo = 140;
constexpr uint8_t kLumseyCard = 21;
constexpr uint8_t kPathFlagPooki = 1u << 4;             // questPathFlags
constexpr uint8_t kZanduniaPlanet = 4;
constexpr uint8_t kSongTrack = 41;
constexpr uint8_t kLumseyEating = 156;                  // bgmLumseyEating

// Counts flavours, not packs of one flavour, so the result runs from 0 to 10. Packs already given
// to Lumsey still count here; the used mark tells them apart.
unsigned held() {
    unsigned n = 0;
    for (unsigned k = kFirstPooki; k < kEndPooki; ++k) n += steps::hasPickup(k);
    return n;
}
// Less than held() means that at least one pack is waiting to be handed over.
unsigned delivered() {
    unsigned n = 0;
    for (unsigned k = kFirstPooki; k < kEndPooki; ++k) n += steps::pickupUsed(k);
    return n;
}

// Lumsey is the plain NPC template.
struct LumseyFields : actors::npcs::Npc {
    static constexpr const systems::actors::ActorImpl* kind = &actors::npcs::LumseyImpl;
};

// Her pose, drawn at random when she appears, chooses the face she talks with.
uint8_t lumseyAvatar() {
    namespace gfx = korri::graphics;
    Actor* lumsey = steps::firstOfKind(&actors::npcs::LumseyImpl);
    // Without her on the level the talk falls back to the first face, 18.
    if (!lumsey) return kLumsey;
    const drune::anims::AnimData* pose = systems::actors::dataOf<LumseyFields>(lumsey).anim.anim;
    // The pose is recognised by the address of its entry in the animation table. The two named
    // poses give 19 and 20, and whatever else she plays gives 18.
    if (pose == &zudoAnimData[gfx::animNpcLumsey1]) return kLumsey + 1;
    if (pose == &zudoAnimData[gfx::animNpcLumsey2]) return kLumsey + 2;
    return kLumsey;
}

void Lumsey_First(uint8_t a) {
    steps::say(a, txtlumsey_imsorryidontgiveautographsanymore);
    steps::say(kDeduver, txtdeduver_ohareyoufamousimfromanothersystem);
    steps::say(a, txtlumsey_thankgoodnessfanboysaretheworst);
    // The starter returns at once unless kLumseyMet is set, so TalkToLumsey must set that flag
    // before it calls this method.
    tryToStartPookiQuests();
}

void Lumsey_Then(uint8_t a, bool look) {
    steps::say(a, txtlumsey_saydoyouhavesomepookibiscuits);
    // The camera looks up at the pooki room's heap of empty packs.
    if (look) steps::cameraGlideTo(1240, 306, 4, true);
    steps::say(a, txtlumsey_imayhaveasmallbiscuitdependencyproblem);
    if (look) steps::cameraReturnToPlayer(4);
}

// Called only when something is waiting, so n is at least 1. With 4 held and 2 delivered, n is 2
// and she speaks of 2 more packs; with 4 held and none delivered she speaks of 4 packs. The counts
// are taken before the delivery, which would level them.
void Lumsey_YouHaveSomePooki(uint8_t a) {
    const unsigned h = held(), u = delivered();
    const unsigned n = u > 0 ? h - u : h;
    if (n == 1)
        steps::say(a, u > 0 ? txtlumsey_ohniceyoufoundanotherpackofpooki : txtlumsey_ohniceyoufoundapackofpooki);
    else if (u > 0)
        steps::sayCounted(a, txtlumsey_ohniceyoufounddmorepacksofpooki, static_cast<int32_t>(n));
    else
        steps::sayCounted(a, txtlumsey_ohniceyoufounddpacksofpooki, static_cast<int32_t>(n));
    deliverAllYourPooki();
}

void Lumsey_AskForSword(uint8_t a) {
    steps::say(a, txtlumsey_didyouknowtheresdflavours, kFlavourCount);
    // Unsigned subtraction, so fewer than 5 packs must be held or it would wrap to a huge number.
    // The last branch of TalkToLumsey ensures this; with 3 held she asks for 2 more.
    steps::say(a, txtlumsey_illrewardyouifyoufindenoughsaydmore, kPacksForBeamUnit - held());
}

// The short form for a hero who already has enough packs when they first meet; the longer one
// below is for a hero she knows.
void Lumsey_YouHaveEnoughPookiForSwordQuick(uint8_t a) {
    steps::sayCounted(a, txtlumsey_ohniceyoufounddpacksofpooki, static_cast<int32_t>(held()));
    deliverAllYourPooki();
    steps::say(a, txtlumsey_howaboutsomelumseymemorabiliahowsthis);
}

void Lumsey_YouHaveEnoughPookiForSword(uint8_t a) {
    steps::say(a, txtlumsey_areyoucertainyourenotalumseyfanboy);
    steps::say(a, txtlumsey_yousureareshowingupanawfullot);
    steps::say(kDeduver, txtdeduver_heyisearchedhighandlowforthesepooki);
    steps::say(a, txtlumsey_diddidyousayyouhavesomepooki);
    deliverAllYourPooki();
    steps::say(a, txtlumsey_howaboutsomelumseymemorabiliahowsthis);
}

void Lumsey_GiveSword(uint8_t a) {
    setFlag(kBeamUnitGiven);
    // This quest bit is what later talks read as blade, so the gift is not repeated.
    steps::setQuestDone(kDeliverForBeamUnit);
    if (steps::questDone(kRumblyBladeQuestDone)) steps::setQuestActive(kRumblyBladeQuestNext);
    steps::give(kBeamUnit);
    steps::say(kDeduver, txtdeduver_thankyouwhatisit);
    steps::say(a, txtlumsey_partofamusicvideopropdismantledforsafety);
}

void Lumsey_YouHaveEnoughPookiForSong(uint8_t a) {
    steps::say(a, txtlumsey_ohyouvefoundeveryflavourofpooki);
    deliverAllYourPooki();
    steps::say(a, txtlumsey_wowyoumustbemyfavouritefanboyyet);
    steps::friendCard(kLumseyCard);
    // Later talks read this bit as song and go straight to Lumsey_Done.
    steps::setQuestDone(kDeliverEveryFlavour);
    setFlag(kSongPerformed);
}

void Lumsey_YouDontHaveEnoughPookiForSong(uint8_t a) {
    // Reached only with fewer than 10 flavours held, so missing is at least 1: 9 held gives the
    // line about the last flavour, 7 held gives 3 to find.
    const unsigned missing = kFlavourCount - held();
    if (missing == 1)
        steps::say(a, txtlumsey_ifyoucanfindthelastflavour);
    else
        steps::say(a, txtlumsey_ifyoucanfindtheotherdflavours, missing);
    steps::say(a, txtlumsey_illcomeoutofretirementforonemoresong);
}

void Lumsey_Done(uint8_t a) {
    // The single, not the quest, decides whether the show has taken place: while the hero lacks
    // it, a talk plays the whole scene again.
    if (steps::hasPickup(kMusicSingle)) {
        steps::say(a, txtlumsey_didyoulikemysongitsalreadynumber1);
        return;
    }
    steps::say(a, txtlumsey_ibetterfinishoffmynewesthitsong);
    steps::say(a, txtlumsey_rightafterieatallthepookibiscuitsyumyum);
    // Dark while she eats; then her new song plays on.
    steps::fadeOut(0, 12);
    steps::stopSong(5);
    steps::jingle(kLumseyEating);
    steps::wait(80);
    steps::fadeIn(4);
    steps::wait(80);
    scenes::pda::app_mediaplayer::playMediaPlayerTrack(kSongTrack);
    // Given last, after the scene has run, because holding it switches her to the short line
    // above.
    steps::give(kMusicSingle);
}

}  // namespace

void deliverAllYourPooki() {
    const auto& pooki = pickups::pickupGroups[kPookiGroup];
    for (unsigned k = pooki.first; k <= pooki.last; ++k) {
        // Skipping used packs makes a second call harmless: it hands over nothing and only waits.
        if (!steps::hasPickup(k) || steps::pickupUsed(k)) continue;
        if (Actor* lumsey = steps::firstOfKind(&actors::npcs::LumseyImpl))
            steps::handOver(static_cast<uint8_t>(k), lumsey);
        // Marked even when she is not there to receive the pack, so the count of delivered packs
        // stays right without the animation.
        steps::markPickupUsed(k);
    }
    steps::wait(10);
}

void TalkToLumsey(Coro&) {
    steps::setQuestDone(kLumseyTalkedTo);
    const uint8_t a = lumseyAvatar();
    // All counts and conditions are taken before anything is said or given, and the branches below
    // rely on these early values. A newcomer with 10 packs gets the Beam Unit and then, as
    // readySong still holds, the song in the same talk.
    const unsigned h = held(), u = delivered();
    const bool blade = steps::questDone(kDeliverForBeamUnit), song = steps::questDone(kDeliverEveryFlavour);
    // A finished Beam Unit quest also counts as having met her, even if the flag is clear.
    const bool first = !flag(kLumseyMet) && !blade;
    const bool readyBlade = h >= kPacksForBeamUnit && !blade;
    const bool readySong = h >= kFlavourCount && !song;

    steps::lockInput();
    steps::standWithin(1063, 1081, 1070, 1074, false);
    if (first) {
        setFlag(kLumseyMet);
        Lumsey_First(a);
    }
    if (blade) {
        if (readySong) {
            Lumsey_YouHaveEnoughPookiForSong(a);
            // The song scene is shared: it follows the tenth flavour here and is also reached
            // alone once the song quest is done.
            Lumsey_Done(a);
        } else if (!song) {
            if (u < h) Lumsey_YouHaveSomePooki(a);
            Lumsey_YouDontHaveEnoughPookiForSong(a);
        } else {
            Lumsey_Done(a);
        }
    } else if (readyBlade) {
        if (first) {
            Lumsey_Then(a, true);
            Lumsey_YouHaveEnoughPookiForSwordQuick(a);
        } else {
            Lumsey_YouHaveEnoughPookiForSword(a);
        }
        Lumsey_GiveSword(a);
        if (readySong) {
            Lumsey_YouHaveEnoughPookiForSong(a);
            Lumsey_Done(a);
        }
    } else {
        // Here fewer than 5 packs are held. With 3 held and 1 delivered, two packs change hands
        // and she then asks for 2 more.
        Lumsey_Then(a, first);
        if (u < h) Lumsey_YouHaveSomePooki(a);
        Lumsey_AskForSword(a);
    }
    steps::unlockInput();
}

// Only moves the quests on; the packs stay with the hero until he talks to Lumsey.
void GotSomePooki(Coro&) {
    const unsigned h = held();
    const bool readyBlade = h >= kPacksForBeamUnit && !steps::questDone(kDeliverForBeamUnit);
    const bool readySong = h >= kFlavourCount && !steps::questDone(kDeliverEveryFlavour);
    // Goes through every held flavour, not just the newest, so the caller need not say which pack
    // was found.
    for (unsigned k = kFirstPooki; k < kEndPooki; ++k)
        if (steps::hasPickup(k)) steps::setQuestDone(kFindQuestFirst + (k - kFirstPooki));
    // Stays true for each further pack until she has given the Beam Unit, so the hero's remark can
    // come again at 6 or 7 packs.
    if (readyBlade) {
        steps::setQuestActive(kDeliverForBeamUnit);
        if (flag(kLumseyMet)) {
            if (systems::world::state.currentPlanet == kZanduniaPlanet)
                steps::say(kDeduver, txtdeduver_ibetsuperstarlumseywouldlikeallthesepooki);
            else
                steps::say(kDeduver, txtdeduver_ibetlumseyonzanduniawouldlikeallthesepooki);
        }
        // Clears bit 4 alone and keeps the other path flags, whether or not he has met her.
        savedata::sav.questPathFlags = static_cast<uint8_t>(savedata::sav.questPathFlags & ~kPathFlagPooki);
    }
    // Not an else: a hero who reaches 10 packs before either delivery is done has both quests
    // opened in one call.
    if (readySong) {
        steps::setQuestActive(kDeliverEveryFlavour);
        if (flag(kLumseyMet)) steps::say(kDeduver, txtdeduver_thatseveryflavourofpookilumseywillbeimpressed);
    }
}

}  // namespace scripts::zanduniascripts
