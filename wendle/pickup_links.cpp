#include "pickup_links.h"

#include "actors/playerrudodir.h"

#include "korri/modules.h"
#include "savedata.h"

namespace pickups::links {

namespace standin {
constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(511, pickups_links_standin, moduleInit)
WENDLE_MODULE_STATE(pickups_links_standin, state)
}  // namespace standin

namespace {
void ran(const char* name) {
    ++standin::state.scriptsRun;
    standin::state.lastScript = name;
}

constexpr unsigned kFirstCassette = 68, kLastCassette = 97, kMusicSingle = 98;
constexpr int kFullCollection = 31;
constexpr unsigned kCollectionQuest = 143;
}  // namespace

void GotSomePooki(Coro&) { ran("GotSomePooki"); }
void FoundTheShoes(Coro&) { ran("FoundTheShoes"); }
void GotRockfood(Coro&) { ran("GotRockfood"); }
void CollectTheMelon(Coro&) { ran("CollectTheMelon"); }

void gainCloakIfPlayerRudodir() {
    ++standin::state.cloaks;
    if (systems::actors::Actor* f = ::actors::playerrudodir::current()) ::actors::playerrudodir::gainCloak(f);
}

void onCasetteDiskObtained() {
    auto& r = savedata::sav;
    int held = savedata::testBit(r.pickupHave, kMusicSingle) ? 1 : 0;
    for (unsigned kind = kFirstCassette; kind <= kLastCassette; ++kind) held += savedata::testBit(r.pickupHave, kind);
    if (held == kFullCollection) savedata::setBit(r.questActive, kCollectionQuest);
}

}  // namespace pickups::links
