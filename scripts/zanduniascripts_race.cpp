// Tommy's raft race and Chopo's cliff. Tommy befriends the hero who rafts
// across the channel, touches the far landing and comes straight back to his
// dock without getting wet; the water sends the rafts back to their landings
// and fails the race. Chopo pops up at whichever of his three posts the hero
// comes to, warns about the drop, and at the middle post, with the bridge
// running, hands over his card.
#include "actors/npcs/appearhide.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/zanduniascripts.h"
#include "scripts/zanduniascripts_internal.h"
#include "systems/actors.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "textids.h"

namespace scripts::zanduniascripts {

namespace {

using namespace detail;
using systems::actors::Actor;
namespace spawners = systems::spawners;
namespace chopo = actors::npcs::chopo;

// ---- Tommy

constexpr uint8_t kTommyCard = 17;
constexpr unsigned kRaftQuests[] = {36, 37, 38};
constexpr uint16_t kRaftKind = 88;
// The save points on the two raft landings.
constexpr int32_t kTommysDock = 549, kFarLanding = 550;

void Tommy_Rules() {
    steps::say(kTommy, txttommy_therulesare1youhavetocomestraightbacktome);
    steps::say(kTommy, txttommy_2youcantgetwetitsatoughchallengegoodluck);
}

void Tommy_Start() {
    for (unsigned q : kRaftQuests) steps::setQuestActive(q);
    steps::say(kTommy, txttommy_doyouthinkyoucanmakeitacrossonmyraft);
    steps::say(kTommy, txttommy_wecanbefriendsifyoucansafelycrossthechannel);
    Tommy_Rules();
}

void Tommy_YouGotWet() {
    steps::say(kTommy, txttommy_woahsmellslikewetdogifyouwanttotryagain);
    Tommy_Rules();
}

void Tommy_Restart() { steps::say(kTommy, txttommy_rememberacrossandbacknogettingwetgoodluck); }

void Tommy_Complete() {
    steps::say(kTommy, txttommy_atrulygreatsailorpleasetakemyfriendshipcard);
    steps::friendCard(kTommyCard);
    for (unsigned q : kRaftQuests) steps::setQuestDone(q);
}

void Tommy_Done() { steps::say(kTommy, txttommy_iloveswimmingbutthosefisharesoannoying); }

// The race ends wet when the rules were heard and the hero fell in (or left
// from a raft landing); otherwise it ends without a trace.
uint8_t endedRace(bool wet) { return flag(kRaceOffered) && wet ? rcWet : 0; }

// ---- Chopo

constexpr uint8_t kChopoCard = 18;
constexpr unsigned kChopoCardGiven = 156;
constexpr int kBridgeSwitchGroup = 0;
enum ChopoPost : uint8_t { cpTop = 0, cpMiddle = 1, cpBottom = 2 };

void Chopo_Top() {
    steps::say(kChopo, txtchopo_bewareofthecliffedgeitsadangerousdrop);
    steps::say(kChopo, txtchopo_butitsuptoyouwerenotthecliffpolice);
    steps::say(kChopo, txtchopo_theyalldiedinaterriblecliffdivingaccident);
}

void Chopo_Mid_Bridge_Open_First() {
    steps::say(kChopo, txtchopo_ohyouactivatedthebridgebetterrunandtakethis);
    steps::setQuestDone(kChopoCardGiven);
    steps::friendCard(kChopoCard);
}

void Chopo_Mid_Bridge_Open() { steps::say(kChopo, txtchopo_bewareofthecliffedgenodivebombing); }

void Chopo_Mid_Bridge_Closed() {
    steps::say(kChopo, txtchopo_thebridgeisoutactivateitandwellbehappycacti);
    steps::say(kChopo, txtchopo_itneverstaysactivelongsoyouhavetorush);
}

void Chopo_Bot() {
    steps::say(kChopo, txtchopo_smallbraindangernutsmightbeabletocrosshere);
    steps::say(kChopo, txtchopo_butwecertainlydontrecommendit);
}

// Only the Chopo of the post near the camera exists at a time.
void showChopo() {
    Actor* c = steps::firstOfKind(&actors::npcs::ChopoImpl);
    if (!c) return;
    const uint8_t s = chopo::fieldsOf(c).state;
    if (s == actors::npcs::chHidden || s == actors::npcs::chSinking) chopo::setState(c, actors::npcs::chRising);
}

void hideChopo() {
    Actor* c = steps::firstOfKind(&actors::npcs::ChopoImpl);
    if (!c) return;
    const uint8_t s = chopo::fieldsOf(c).state;
    if (s == actors::npcs::chRising || s == actors::npcs::chStanding) chopo::setState(c, actors::npcs::chSinking);
}

void openPost(ChopoPost post) {
    state.chopoLvl = post;
    showChopo();
}

}  // namespace

void TalkToTommy(Coro&) {
    steps::lockInput();
    steps::standWithin(1463, 1481, 1470, 1474, true);
    if (hasFriend(kTommyCard)) {
        Tommy_Done();
    } else if (!flag(kRaceOffered)) {
        Tommy_Start();
        setFlag(kRaceOffered);
        state.raceFlags = rcRunning;
    } else if (state.raceFlags & rcFinished) {
        Tommy_Complete();
    } else {
        if (state.raceFlags & rcWet)
            Tommy_YouGotWet();
        else
            Tommy_Restart();
        state.raceFlags = rcRunning;
    }
    steps::unlockInput();
}

void BoatRaceStartEnd(Coro& co) {
    constexpr uint8_t kBackFromTheFarSide = rcRunning | rcMidPoint;
    if ((state.raceFlags & kBackFromTheFarSide) == kBackFromTheFarSide && !hasFriend(kTommyCard)) {
        state.raceFlags |= rcFinished;
        TalkToTommy(co);
    } else if (flag(kRaceOffered)) {
        state.raceFlags |= rcRunning;
    }
}

void BoatRaceMidPoint(Coro&) {
    if (state.raceFlags & rcRunning) state.raceFlags |= rcMidPoint;
}

void BoatRaceFail(Coro&) {
    // Both rafts go back to their landings: the spawner makes each again as
    // soon as it next has it in range.
    for (int64_t i = 0; i < spawners::state.count; ++i) {
        spawners::Spawner& s = spawners::spawners[i];
        if (!s.spawnInfo || s.spawnInfo->kind != kRaftKind) continue;
        if (s.actor) systems::actors::destroyActor(s.actor);
        s.respawnCounter = s.respawnDelay;
    }
    state.raceFlags = endedRace((state.raceFlags & rcRunning) != 0);
}

void BoatRaceForceEnd(Coro&) { state.raceFlags = 0; }

void clearBoatRaceFlags() {
    const int32_t savePoint = savedata::sav.savePoint;
    state.raceFlags = endedRace(savePoint == kTommysDock || savePoint == kFarLanding);
}

void TalkToChopo(Coro&) {
    steps::lockInput();
    switch (state.chopoLvl) {
        case cpMiddle:
            steps::standWithin(1815, 1833, 1822, 1826, true);
            if (!systems::world::switchIsOn(kBridgeSwitchGroup))
                Chopo_Mid_Bridge_Closed();
            else if (!hasFriend(kChopoCard))
                Chopo_Mid_Bridge_Open_First();
            else
                Chopo_Mid_Bridge_Open();
            break;
        case cpBottom:
            steps::standWithin(1840, 1858, 1847, 1851, true);
            Chopo_Bot();
            break;
        case cpTop:
            steps::standWithin(1847, 1865, 1854, 1858, true);
            Chopo_Top();
            break;
        default:
            break;
    }
    steps::unlockInput();
}

void ChopoTopOpen(Coro&) { openPost(cpTop); }
void ChopoMidOpen(Coro&) { openPost(cpMiddle); }
void ChopoBotOpen(Coro&) { openPost(cpBottom); }
void ChopoTopClose(Coro&) { hideChopo(); }
void ChopoMidClose(Coro&) { hideChopo(); }
void ChopoBotClose(Coro&) { hideChopo(); }

}  // namespace scripts::zanduniascripts
