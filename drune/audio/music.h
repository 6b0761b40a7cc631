// Songs and music files. A song is one number the game asks for; each
// music style plays it from its own file (style 0 tracker modules under
// "./modules/xm/", style 1 recordings under "./modules/hq/"). The table of
// files, start orders, loop flags and volumes is built from the music
// content's song list at build time.
#pragma once

#include <cstdint>
#include <string_view>

namespace drune::audio {

// Song number.
enum Music : uint8_t {
    bgmNone = 0,
    bgmOutpostObservatory = 1,
    bgmOutpostBasementHub = 2,
    bgmOutpostBasementNoGun = 3,
    bgmOutpostBasementNoJet = 4,
    bgmOutpostBasementNoShield = 5,
    bgmTentacoreFight = 6,
    bgmCaveAmbience = 7,
    bgmRumblyHub = 8,
    bgmRumblyNoGun = 9,
    bgmRumblyNoJet = 10,
    bgmRumblyNoShield = 11,
    bgmRumblyCave = 12,
    bgmVegetableSamurai = 13,
    bgmMeetPlanck = 14,
    bgmOrangeIsland = 15,
    bgmBearsFight = 16,
    bgmZanduniaHub = 17,
    bgmZanduniaNoGun = 18,
    bgmZanduniaNoJet = 19,
    bgmZanduniaNoShield = 20,
    bgmWarehouse = 21,
    bgmMamacudaFight = 22,
    bgmMamacudaIntro = 23,
    bgmCroxcoHub = 24,
    bgmCroxcoNoGun = 25,
    bgmCroxcoNoJet = 26,
    bgmCroxcoNoShield = 27,
    bgmCroxcoCave = 28,
    bgmDrillFight = 29,
    bgmWytchbergHub = 30,
    bgmWytchbergNoGun = 31,
    bgmWytchbergNoJet = 32,
    bgmWytchbergNoShield = 33,
    bgmWitchHut = 34,
    bgmDavoInside = 35,
    bgmDavoEnsisChase = 36,
    bgmDrowningEnsis = 37,
    bgmTotummyHub = 38,
    bgmTotummyNoShield = 39,
    bgmTotummyNoJet = 40,
    bgmTotummyNoGun = 41,
    bgmTotummyPuzzles = 42,
    bgmTotummyGiftShop = 43,
    bgmLunarPenCell = 44,
    bgmLunarPenMain = 45,
    bgmLunarMines = 46,
    bgmLunarPenEscape = 47,
    bgmLunarPenOutsideAmbience = 48,
    bgmLunarPenEnding = 49,
    bgmResonarionHub = 50,
    bgmResonarionNoGun = 51,
    bgmResonarionNoJet = 52,
    bgmResonarionNoShield = 53,
    bgmResonarionTower = 54,
    bgmZootel = 55,
    bgmZootelAquarium = 56,
    bgmNavigator = 57,
    bgmEchelonTrainstationHub = 58,
    bgmEchelonTrainstationNoGun = 59,
    bgmEchelonTrainstationNoJet = 60,
    bgmEchelonTrainstationNoShield = 61,
    bgmEchelonResidentialHub = 62,
    bgmEchelonResidentialNoGun = 63,
    bgmEchelonResidentialNoJet = 64,
    bgmEchelonResidentialNoShield = 65,
    bgmEchelonResidentialMall = 66,
    bgmEchelonResidentialMallRemix = 67,
    bgmEchelonResidentialArcade = 68,
    bgmEchelonIndustrialHub = 69,
    bgmEchelonIndustrialNoGun = 70,
    bgmEchelonIndustrialNoJet = 71,
    bgmEchelonIndustrialNoShield = 72,
    bgmEchelonUpperOutside = 73,
    bgmHuntdown = 74,
    bgmCityAmbience = 75,
    bgmWindyAmbience = 76,
    bgmBollyZone = 77,
    bgmXenolith = 78,
    bgmXenolithChase = 79,
    bgmCouncilRoom = 80,
    bgmBiggieStart = 81,
    bgmCouncilFight = 82,
    bgmLumseyDaytrip = 83,
    bgmLumseyDaytripLooped = 84,
    bgmLumseyPrototype = 85,
    bgmWooferLooped = 86,
    bgmWooferFullLooped = 87,
    bgmTweeterFullLooped = 88,
    bgmRhythmMax = 89,
    bgmRhythmTweeter = 90,
    bgmRhythmMamacuda = 91,
    bgmRhythmSlimer = 92,
    bgmFishing = 93,
    bgmFishingUnderwater = 94,
    bgmFishingFrantic = 95,
    bgmBurgerdog = 96,
    bgmIntro = 97,
    bgmDozidOzivo = 98,
    bgmAllPlanetCarnival = 99,
    bgmAllPlanetCarnivalWithIntro = 100,
    bgmTitle = 101,
    bgmRushHour = 102,
    bgmCoreFragmentEscape = 103,
    bgmRumblyFull = 104,
    bgmZanduniaFull = 105,
    bgmCroxcoFull = 106,
    bgmWytchbergFull = 107,
    bgmTotummyFull = 108,
    bgmResonarionFull = 109,
    bgmEchelonTrainstationFull = 110,
    bgmEchelonResidentialFull = 111,
    bgmEchelonIndustrialFull = 112,
    bgmFishingFull = 113,
    bgmEchelonIndustrialLab = 114,
    bgmMaxCliff = 115,
    bgmCroxcoCoreScary = 116,
    bgmRudodirEnding = 117,
    bgmNavPrisonEscape = 118,
    bgmReturnToShip = 119,
    bgmBridgeClose = 120,
    bgmBridgeOpen = 121,
    bgmSpeakerwood = 122,
    bgmCouncilDie = 123,
    bgmMamacudaLaugh = 124,
    bgmMamacudaLaugh2 = 125,
    bgmShiptakeoff = 126,
    bgmPoopBad = 127,
    bgmPoopGood = 128,
    bgmShepardTone = 129,
    bgmNewApp = 130,
    bgmPlanck = 131,
    bgmFmvBearcave = 132,
    bgmFmvBeastdie = 133,
    bgmEnsisFlee = 134,
    bgmFmvMechanic = 135,
    bgmFmvJailbreak = 136,
    bgmFmvMamacudaExit = 137,
    bgmFmvXeno = 138,
    bgmCroxAttack = 139,
    bgmCoinInserted = 140,
    bgmLilacExit = 141,
    bgmNavigatorSelect = 142,
    bgmPrisonDay = 143,
    bgmRudodirTeleportOut = 144,
    bgmNavUnlock = 145,
    bgmChoir = 146,
    bgmElevator = 147,
    bgmChoirmax = 148,
    bgmFlashSound = 149,
    bgmBurgerdogOpen = 150,
    bgmLunarPenDingDong = 151,
    bgmLunarPenAlert = 152,
    bgmWhitenoise = 153,
    bgmTotummySolved = 154,
    bgmMamacudaWoof = 155,
    bgmLumseyEating = 156,
    bgmMinigameFRank = 157,
    bgmMinigameERank = 158,
    bgmMinigameDRank = 159,
    bgmMinigameCRank = 160,
    bgmMinigameBRank = 161,
    bgmMinigameARank = 162,
    bgmMinigameSRank = 163,
    bgmOutpostBasementFull = 164,
};
inline constexpr int kMusicCount = 165;

// Music file number: 0 to 108 tracker modules, 109 to 244 recordings.
using AudioModule = uint32_t;
inline constexpr AudioModule kAudioModuleCount = 245;
inline constexpr AudioModule kFirstRecording = 109;

// One song in one music style.
struct SongVariant {
    AudioModule module;
    uint8_t startPos;  // tracker order to start from (not used for recordings)
    uint8_t loop;      // 1: the file loops
    uint8_t exists;    // 0: this style has no file; style 0 is used instead
    uint32_t volume;   // 0..256
};

inline constexpr int kMusicStyles = 2;
// [song][style]
extern const SongVariant musicData[kMusicCount][kMusicStyles];

// The song's name ("" outside the table).
std::string_view toString(Music song);
// The music file's path ("" outside the table).
std::string_view toString(AudioModule module);

}  // namespace drune::audio
