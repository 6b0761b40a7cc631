// Friends made, with the storefront reports that go with them.
#include "korri/platform.h"
#include "savedata.h"

namespace savedata {

namespace {

constexpr int kAllFriends = 67;
constexpr int kFriendsForGateQuest = 50;
constexpr unsigned kGateQuestActive = 84;
constexpr unsigned kCherubGateQuestDone = 142;

void achievement(const char* id) {
    if (auto* mem = korriMem(); mem && mem->services.setAchievement) mem->services.setAchievement(id);
}

void stat(const char* id, int64_t value) {
    if (auto* mem = korriMem(); mem && mem->services.setIntStat) mem->services.setIntStat(id, value);
}

}  // namespace

void addFriend(uint8_t id) {
    if (!testBit(sav.friendBits, id) && id < sizeof sav.friendBits * 8) {
        setBit(sav.friendBits, id);
        sav.friendCount = static_cast<uint8_t>(sav.friendCount + 1);
    }
    // Reported every time, also for a friend already made.
    const int n = sav.friendCount;
    if (n >= kFriendsForGateQuest) setBit(sav.questActive, kGateQuestActive);
    if (n >= kAllFriends) achievement("ACH_FRIENDS_ALLFRIENDS");
    if (testBit(sav.questDone, kCherubGateQuestDone)) {
        if (n >= kFriendsForGateQuest) achievement("ACH_PROGRESS_IMPRESSTHECHERUBS");
        stat("STA_GATEFRIENDS", n);
    }
    stat("STA_FRIENDS", n);
}

}  // namespace savedata
