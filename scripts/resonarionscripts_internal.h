// What Resonarion's script files share: the story bits they read and set,
// the friends and speakers of the planet, and the music counted.
#pragma once

#include <cstdint>


namespace scripts::resonarionscripts::detail {

// resonarionFlags bits.
inline constexpr uint8_t kRezidMet = 1u << 0;
inline constexpr uint8_t kRezidMetInside = 1u << 1;
inline constexpr uint8_t kWooferPassed = 1u << 2;
inline constexpr uint8_t kTweeterPassed = 1u << 3;
inline constexpr uint8_t kCaspenMet = 1u << 4;
inline constexpr uint8_t kExamsPassed = kWooferPassed | kTweeterPassed;

// Quests.
inline constexpr unsigned kFirstToot = 68;  // 68, 69, 70: a toot caught (set by the toot)
inline constexpr unsigned kTowerOpened = 71;
inline constexpr unsigned kTowerQuest = 72;     // questActive: the tower; questDone: both exams passed
inline constexpr unsigned kRezidCardQuest = 73; // questActive once both are passed; questDone: his card
inline constexpr unsigned kCactusQuests[] = {99, 100, 101};
inline constexpr unsigned kMusicCollection = 143;
inline constexpr unsigned kTootQuestStarted = 168;
inline constexpr unsigned kTweeterPerfect = 169;
inline constexpr unsigned kCaspenTalkedTo = 170;
inline constexpr unsigned kCactiDone = 188;

// Pickups: the cassette disks, the single and the extra music.
inline constexpr uint8_t kFirstCassette = 68, kLastCassette = 97, kSingle = 98, kExtraMusic = 122;
inline constexpr int kAllMusic = 31;

// Friends and the app.
inline constexpr uint8_t kRezidCard = 35, kGrammaCard = 36, kCaspenCard = 37;
inline constexpr uint8_t kMusicApp = 5;

// Speakers.
inline constexpr uint8_t kDeduver = 1, kRezid = 45, kCaspen = 84, kGramma = 93;

// The level points.
inline constexpr int32_t kTootSavePoint = 348;
inline constexpr int32_t kWooferReturn = 357, kTweeterReturn = 358;

bool flag(uint8_t bit);
void setFlag(uint8_t bit);
bool hasFriend(unsigned id);
// The cassette disks held, and with the single.
int cassettesHeld();
int musicHeld();

}  // namespace scripts::resonarionscripts::detail
