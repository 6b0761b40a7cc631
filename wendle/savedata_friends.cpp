// Friends made, with the storefront reports that go with them.
#include <cstring>

#include "korri/platform.h"
#include "savedata.h"

namespace savedata {

namespace {

constexpr int kFriendIds = 67;
constexpr int kFriendsForGateQuest = 50;
constexpr unsigned kGateQuestActive = 84;
constexpr unsigned kCherubGateQuestDone = 142;

}  // namespace

void addFriend(uint8_t id) {
    // The count rises only with a newly set bit, so a repeat is not counted twice; an id of 67 or
    // more changes neither, yet the reports below still run.
    if (id < kFriendIds && !testBit(sav.friendBits, id)) {
        setBit(sav.friendBits, id);
        sav.friendCount = static_cast<uint8_t>(sav.friendCount + 1);
    }
    // Reported every time, also for a friend already made.
    const int n = sav.friendCount;
    if (n >= kFriendsForGateQuest) setBit(sav.questActive, kGateQuestActive);
    if (n >= kFriendIds) korri::platform::setAchievement("ACH_FRIENDS_ALLFRIENDS");
    // Until quest 142 is done neither gate report goes out; the next call after that sends the
    // whole count.
    if (testBit(sav.questDone, kCherubGateQuestDone)) {
        if (n >= kFriendsForGateQuest) korri::platform::setAchievement("ACH_PROGRESS_IMPRESSTHECHERUBS");
        korri::platform::setIntStat("STA_GATEFRIENDS", n);
    }
    korri::platform::setIntStat("STA_FRIENDS", n);
}

void updateUnlockedFriends() {
    // Zeroes the count the loop appends at, and old ids past the new end, which FriendList's ==
    // would compare.
    std::memset(&unlockedFriends, 0, sizeof unlockedFriends);
    for (int id = 0; id < kFriendIds; ++id)
        if (testBit(sav.friendBits, static_cast<unsigned>(id)))
            unlockedFriends.ids[unlockedFriends.count++] = static_cast<uint8_t>(id);
}

}  // namespace savedata
