// The song and music-file tables: every file's path, every song's name, the
// rows the game's content relies on, and the table's shape.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "drune/audio.h"

namespace {

using namespace drune::audio;

// The music files' names in number order, as the music files are named beside the runner.
constexpr const char* kFileNames[245] = {
    "BearsFight", "BiggieFight", "Cave", "CoreFragmentEscape", "CouncilDie", "CroxAttack",
    "CroxcoCoreScary", "CroxcoJunkyard", "CroxcoJunkyardFull", "DrowningEnsis", "EchelonLowerIndustrial",
    "EchelonLowerIndustrialFull", "EchelonLowerIndustrialLab", "EchelonLowerResidential",
    "EchelonLowerResidentialFull", "EchelonUpperOutside", "GrandZootel", "LunarPenAlert", "LunarPenCell",
    "LunarPenDingDong", "LunarPenEnding", "LunarPenEscape", "LunarPenMain", "LunarPenOutsideAmbience",
    "MamacudaFight", "MamacudaFight_full", "MamacudaIntro", "MaxCliff", "NavPrisonEscape", "Navigator",
    "NavigatorSelect", "Resonarion", "RumblyJungle", "RushHour", "TotummyPuzzle", "TotummyTemples",
    "TotummyTemplesFull", "TotummyTreasureroom", "Wytchberg", "WytchbergFull", "Zandunia", "ZanduniaFull",
    "allplanetcarnival", "ambience", "arcade", "bolly", "bridge_close", "bridge_open", "burgerdog",
    "burgerdog_open", "choir", "choirmax", "coin_inserted", "councilchamber", "rudodir_ending",
    "rudodir_teleport_out", "demo_oi", "elevator", "ensis_flee", "fishing", "flashsound", "fmv_bearcave",
    "fmv_beastdie", "fmv_jailbreak", "fmv_mamacudaexit", "fmv_mechanic", "fmv_xeno", "huntdown", "intro",
    "laserdrill", "lilac_exit", "lilac_force", "lunarmines", "mall", "mall_remix", "mamacuda_laugh",
    "mamacuda_laugh2", "mamacuda_woof", "minigame_ARank", "minigame_BRank", "minigame_CRank",
    "minigame_DRank", "minigame_ERank", "minigame_FRank", "minigame_SRank", "nav_unlock", "new_app",
    "nothing", "outpost", "planck", "poop_bad", "poop_good", "prison_day", "return_to_ship", "rhythm_max",
    "rhythm_tweeter", "shepard_tone", "ship_takeoff", "slimer2_full", "speakerwood", "lumsey_daytrip",
    "lumsey_eating", "lumsey_prototype", "subway", "totummy_solved", "whitenoise", "witchhut", "xenolith",
    "zero", "BearsFight_HQ", "BiggieFight_HQ", "CoreFragmentEscape_HQ", "CouncilDie_HQ", "CroxAttack_HQ",
    "CroxcoCoreScary_HQ", "CroxcoJunkyardFull_HQ", "CroxcoJunkyard_NoGun_HQ", "CroxcoJunkyard_NoShield_HQ",
    "CroxcoJunkyard_hub_HQ", "CroxcoJunkyard_nojet_HQ", "DrowningEnsis_HQ", "EchelonLowerIndustrialFull_HQ",
    "EchelonLowerIndustrial_hub_HQ", "EchelonLowerIndustrial_nogun_HQ", "EchelonLowerIndustrial_nojet_HQ",
    "EchelonLowerIndustrial_noshield_HQ", "EchelonLowerResidentialFull_HQ",
    "EchelonLowerResidential_NoGun_HQ", "EchelonLowerResidential_NoShield_HQ",
    "EchelonLowerResidential_hub_HQ", "EchelonLowerResidential_nojet_HQ", "EchelonUpperOutside_HQ",
    "GrandZootel_HQ", "LunarPenAlert_HQ", "LunarPenCell_HQ", "LunarPenDingDong_HQ", "LunarPenEnding_HQ",
    "LunarPenEscape_HQ", "LunarPenMain_HQ", "LunarPenOutsideAmbience_HQ", "MamacudaFight_HQ",
    "MamacudaFight_full_HQ", "MamacudaIntro_HQ", "MaxCliff_HQ", "NavPrisonEscape_HQ", "NavigatorSelect_HQ",
    "Navigator_HQ", "Resonarion_HQ", "RumblyJungleFull_HQ", "RumblyJungle_nojet_HQ",
    "RumblyJungle_noshield_HQ", "RushHour_HQ", "Lumsey_Daytrip_Remix_HQ", "TotummyPuzzle_HQ",
    "TotummyTemplesFull_HQ", "TotummyTemples_hub_HQ", "TotummyTemples_nogun_HQ", "TotummyTemples_nojet_HQ",
    "TotummyTemples_noshield_HQ", "TotummyTreasureroom_HQ", "DavoEnsisChase_HQ", "WytchbergFull_HQ",
    "ZanduniaFull_HQ", "Zandunia_nogun_HQ", "Zandunia_nojet_HQ", "Zandunia_noshield_HQ",
    "allplanetcarnival_HQ", "ambience_HQ", "arcade_HQ", "bolly_HQ", "burgerdog_HQ", "burgerdog_open_HQ",
    "cave_HQ", "choir_HQ", "choirmax_HQ", "coin_inserted_HQ", "councilchamber_HQ", "rudodir_ending_HQ",
    "rudodir_teleport_out_HQ", "elevator_HQ", "ensis_flee_HQ", "fishing_fullsong_HQ", "fishing_intense_HQ",
    "fishing_normal_HQ", "fishing_underwater_HQ", "flashsound_HQ", "fmv_bearcave_HQ", "fmv_beastdie_HQ",
    "fmv_jailbreak_HQ", "fmv_mamacudaexit_HQ", "fmv_mechanic_HQ", "fmv_xeno_HQ", "huntdown_HQ", "intro_HQ",
    "laserdrill_HQ", "lilac_exit_HQ", "lilac_force_HQ", "lunarmines_HQ", "mall_normal_HQ",
    "mall_remix_B_HQ", "mall_remix_HQ", "mamacuda_laugh2_HQ", "mamacuda_laugh_HQ", "minigame_ARank_HQ",
    "minigame_BRank_HQ", "minigame_CRank_HQ", "minigame_DRank_HQ", "minigame_ERank_HQ", "minigame_FRank_HQ",
    "minigame_SRank_HQ", "nav_unlock_HQ", "new_app_HQ", "orange_island_HQ", "outpost_HQ", "planck_HQ",
    "poop_bad_HQ", "poop_good_HQ", "prison_day_HQ", "return_to_ship_HQ", "rhythm_max_HQ",
    "rhythm_max_looped_HQ", "rhythm_tweeter_HQ", "rumblyjungle_hub_HQ", "rumblyjungle_nogun_HQ",
    "shepard_tone_HQ", "ship_takeoff_HQ", "slimer2_full_HQ", "speakerwood_HQ", "lumsey_daytrip_HQ",
    "lumsey_eating_HQ", "lumsey_prototype_HQ", "subway2", "subway_HQ", "totummy_solved_HQ", "whitenoise_HQ",
    "witchhut_HQ", "wytchberg_hub2_HQ", "wytchberg_hub_HQ", "wytchberg_nogun_HQ", "wytchberg_nojet_HQ",
    "wytchberg_noshield_HQ", "xenolith_chase_HQ", "xenolith_main_HQ", "zandunia_hub_HQ", "zero_HQ",
};

// The songs' names in number order.
constexpr const char* kSongNames[165] = {
    "bgmNone", "bgmOutpostObservatory", "bgmOutpostBasementHub", "bgmOutpostBasementNoGun",
    "bgmOutpostBasementNoJet", "bgmOutpostBasementNoShield", "bgmTentacoreFight", "bgmCaveAmbience",
    "bgmRumblyHub", "bgmRumblyNoGun", "bgmRumblyNoJet", "bgmRumblyNoShield", "bgmRumblyCave",
    "bgmVegetableSamurai", "bgmMeetPlanck", "bgmOrangeIsland", "bgmBearsFight", "bgmZanduniaHub",
    "bgmZanduniaNoGun", "bgmZanduniaNoJet", "bgmZanduniaNoShield", "bgmWarehouse", "bgmMamacudaFight",
    "bgmMamacudaIntro", "bgmCroxcoHub", "bgmCroxcoNoGun", "bgmCroxcoNoJet", "bgmCroxcoNoShield",
    "bgmCroxcoCave", "bgmDrillFight", "bgmWytchbergHub", "bgmWytchbergNoGun", "bgmWytchbergNoJet",
    "bgmWytchbergNoShield", "bgmWitchHut", "bgmDavoInside", "bgmDavoEnsisChase", "bgmDrowningEnsis",
    "bgmTotummyHub", "bgmTotummyNoShield", "bgmTotummyNoJet", "bgmTotummyNoGun", "bgmTotummyPuzzles",
    "bgmTotummyGiftShop", "bgmLunarPenCell", "bgmLunarPenMain", "bgmLunarMines", "bgmLunarPenEscape",
    "bgmLunarPenOutsideAmbience", "bgmLunarPenEnding", "bgmResonarionHub", "bgmResonarionNoGun",
    "bgmResonarionNoJet", "bgmResonarionNoShield", "bgmResonarionTower", "bgmZootel", "bgmZootelAquarium",
    "bgmNavigator", "bgmEchelonTrainstationHub", "bgmEchelonTrainstationNoGun",
    "bgmEchelonTrainstationNoJet", "bgmEchelonTrainstationNoShield", "bgmEchelonResidentialHub",
    "bgmEchelonResidentialNoGun", "bgmEchelonResidentialNoJet", "bgmEchelonResidentialNoShield",
    "bgmEchelonResidentialMall", "bgmEchelonResidentialMallRemix", "bgmEchelonResidentialArcade",
    "bgmEchelonIndustrialHub", "bgmEchelonIndustrialNoGun", "bgmEchelonIndustrialNoJet",
    "bgmEchelonIndustrialNoShield", "bgmEchelonUpperOutside", "bgmHuntdown", "bgmCityAmbience",
    "bgmWindyAmbience", "bgmBollyZone", "bgmXenolith", "bgmXenolithChase", "bgmCouncilRoom",
    "bgmBiggieStart", "bgmCouncilFight", "bgmLumseyDaytrip", "bgmLumseyDaytripLooped", "bgmLumseyPrototype",
    "bgmWooferLooped", "bgmWooferFullLooped", "bgmTweeterFullLooped", "bgmRhythmMax", "bgmRhythmTweeter",
    "bgmRhythmMamacuda", "bgmRhythmSlimer", "bgmFishing", "bgmFishingUnderwater", "bgmFishingFrantic",
    "bgmBurgerdog", "bgmIntro", "bgmDozidOzivo", "bgmAllPlanetCarnival", "bgmAllPlanetCarnivalWithIntro",
    "bgmTitle", "bgmRushHour", "bgmCoreFragmentEscape", "bgmRumblyFull", "bgmZanduniaFull", "bgmCroxcoFull",
    "bgmWytchbergFull", "bgmTotummyFull", "bgmResonarionFull", "bgmEchelonTrainstationFull",
    "bgmEchelonResidentialFull", "bgmEchelonIndustrialFull", "bgmFishingFull", "bgmEchelonIndustrialLab",
    "bgmMaxCliff", "bgmCroxcoCoreScary", "bgmRudodirEnding", "bgmNavPrisonEscape", "bgmReturnToShip",
    "bgmBridgeClose", "bgmBridgeOpen", "bgmSpeakerwood", "bgmCouncilDie", "bgmMamacudaLaugh",
    "bgmMamacudaLaugh2", "bgmShiptakeoff", "bgmPoopBad", "bgmPoopGood", "bgmShepardTone", "bgmNewApp",
    "bgmPlanck", "bgmFmvBearcave", "bgmFmvBeastdie", "bgmEnsisFlee", "bgmFmvMechanic", "bgmFmvJailbreak",
    "bgmFmvMamacudaExit", "bgmFmvXeno", "bgmCroxAttack", "bgmCoinInserted", "bgmLilacExit",
    "bgmNavigatorSelect", "bgmPrisonDay", "bgmRudodirTeleportOut", "bgmNavUnlock", "bgmChoir",
    "bgmElevator", "bgmChoirmax", "bgmFlashSound", "bgmBurgerdogOpen", "bgmLunarPenDingDong",
    "bgmLunarPenAlert", "bgmWhitenoise", "bgmTotummySolved", "bgmMamacudaWoof", "bgmLumseyEating",
    "bgmMinigameFRank", "bgmMinigameERank", "bgmMinigameDRank", "bgmMinigameCRank", "bgmMinigameBRank",
    "bgmMinigameARank", "bgmMinigameSRank", "bgmOutpostBasementFull",
};

// The number of a file alone decides folder and extension, so the order of kFileNames carries
// meaning. A file inserted in the middle shifts each later number, and with it the module numbers
// that musicData stores and that Shape lists. The array has to grow together with
// kAudioModuleCount, because the loop indexes it with every module number.
TEST(MusicTable, EveryFileHasItsPathAndNothingElseHasOne) {
    for (AudioModule m = 0; m < kAudioModuleCount; ++m) {
        // Numbers below kFirstRecording are tracker modules, the rest are recordings. Number 0
        // gives "./modules/xm/BearsFight.xm" and the last, 244, gives "./modules/hq/zero_HQ.ogg".
        // The "_HQ" ending is part of the name in the table and is not added here: number 231 is
        // plain "subway2" and still lives in the hq folder.
        const std::string expected = m < kFirstRecording ? std::string("./modules/xm/") + kFileNames[m] + ".xm"
                                                         : std::string("./modules/hq/") + kFileNames[m] + ".ogg";
        EXPECT_EQ(toString(m), expected) << m;
    }
    // Pins one number to a literal path, independent of kFileNames and kFirstRecording, so a shift
    // that moved both tables alike would still show up.
    EXPECT_EQ(toString(AudioModule{108}), "./modules/xm/zero.xm");
    // With 245 files the last valid number is 244, so 245 is the first one past the end and has to
    // give an empty path.
    EXPECT_EQ(toString(AudioModule{245}), "");
    // The largest 32-bit value would turn into -1 in a signed comparison and slip under an upper
    // limit, so it is checked apart from 245.
    EXPECT_EQ(toString(AudioModule{0xFFFFFFFFu}), "");
}

// This ties the enum's order to kSongNames. The other tests rely on it: Shape names songs by bare
// number, and musicData is indexed by the song's value.
TEST(MusicTable, EverySongHasItsName) {
    for (int s = 0; s < kMusicCount; ++s) EXPECT_EQ(toString(static_cast<Music>(s)), kSongNames[s]) << s;
    EXPECT_EQ(toString(bgmTitle), "bgmTitle");
    // 165 is one past the last song, bgmOutpostBasementFull at 164. Values that name no song give
    // an empty string.
    EXPECT_EQ(toString(static_cast<Music>(165)), "");
    EXPECT_EQ(toString(static_cast<Music>(255)), "");
}

// Each row is looked up as musicData[song][style], where style 0 is mostly tracker modules and
// style 1 mostly recordings. The raw table is read here, not getData, so a missing recording shows
// as missing and is not replaced by its module.
TEST(MusicTable, RowsTheGameReliesOn) {
    struct Row {
        Music song;
        int style;
        const char* file;  // without folder; nullptr: this style has none
        // Several songs can share one module and differ only in where they start. The four Rumbly
        // songs listed below all play RumblyJungle.xm, from 39, 23, 2 and 0, while their
        // recordings are separate files that start at 0. The song switch capture test depends on
        // this: hub to no-shield stays in the same module and goes to order 0.
        int startPos;
        int loop;
        // -1 means the row makes no claim about the volume. Such songs are still held to the set
        // of allowed levels in Shape.
        int volume;
    };
    const Row rows[] = {
        {bgmNone, 0, "nothing.xm", 0, 1, 192},
        {bgmNone, 1, nullptr, 0, 0, 0},
        {bgmOutpostObservatory, 0, "outpost.xm", 0, 1, 192},
        {bgmOutpostObservatory, 1, "outpost_HQ.ogg", 0, 1, 192},
        {bgmOutpostBasementHub, 1, "outpost_HQ.ogg", 0, 1, 192},
        {bgmWarehouse, 0, "outpost.xm", 0, 1, 192},
        {bgmTentacoreFight, 0, "slimer2_full.xm", 58, 1, -1},
        {bgmRumblyHub, 0, "RumblyJungle.xm", 39, 1, 256},
        {bgmRumblyHub, 1, "rumblyjungle_hub_HQ.ogg", 0, 1, 192},
        {bgmRumblyNoGun, 0, "RumblyJungle.xm", 23, 1, 256},
        {bgmRumblyNoGun, 1, "rumblyjungle_nogun_HQ.ogg", 0, 1, 192},
        {bgmRumblyNoJet, 0, "RumblyJungle.xm", 2, 1, 256},
        {bgmRumblyNoJet, 1, "RumblyJungle_nojet_HQ.ogg", 0, 1, 192},
        {bgmRumblyNoShield, 0, "RumblyJungle.xm", 0, 1, 256},
        {bgmRumblyNoShield, 1, "RumblyJungle_noshield_HQ.ogg", 0, 1, 192},
        {bgmVegetableSamurai, 0, "nothing.xm", 0, 1, 192},
        {bgmVegetableSamurai, 1, "nothing.xm", 0, 1, 192},
        {bgmDavoEnsisChase, 0, "Wytchberg.xm", 41, 1, -1},
        {bgmXenolithChase, 0, "xenolith.xm", 14, 1, -1},
        {bgmCouncilFight, 0, "slimer2_full.xm", 17, 1, -1},
        {bgmRhythmMax, 0, "rhythm_max_HQ.ogg", 0, 0, 192},
        {bgmRhythmMax, 1, "rhythm_max_HQ.ogg", 0, 0, 192},
        {bgmFishing, 0, "fishing.xm", 0, 1, 153},
        {bgmFishing, 1, "fishing_normal_HQ.ogg", 0, 1, 192},
        {bgmFishingUnderwater, 0, "fishing.xm", 4, 1, 153},
        {bgmFishingUnderwater, 1, "fishing_underwater_HQ.ogg", 0, 1, 192},
        {bgmFishingFrantic, 0, "fishing.xm", 8, 1, 153},
        {bgmFishingFrantic, 1, "fishing_intense_HQ.ogg", 0, 1, 192},
        {bgmTitle, 0, "zero.xm", 0, 1, 192},
        {bgmTitle, 1, "zero_HQ.ogg", 0, 1, 192},
        {bgmFishingFull, 0, "fishing.xm", 12, 1, 153},
        {bgmFishingFull, 1, "fishing_fullsong_HQ.ogg", 0, 1, 192},
        {bgmBridgeClose, 0, "bridge_close.xm", 0, 0, 256},
        {bgmBridgeClose, 1, nullptr, 0, 0, 0},
        {bgmMinigameFRank, 0, "minigame_FRank.xm", 0, 0, 256},
        {bgmMinigameFRank, 1, "minigame_FRank_HQ.ogg", 0, 0, 256},
        {bgmOutpostBasementFull, 0, "outpost.xm", 0, 1, 192},
        {bgmOutpostBasementFull, 1, "outpost.xm", 0, 1, 192},
    };
    for (const Row& r : rows) {
        // The loop covers many rows with the same checks, so the trace adds song and style to a
        // failure message; without it only the compared values would be seen.
        SCOPED_TRACE(testing::Message() << toString(r.song) << " style " << r.style);
        const SongVariant& v = musicData[r.song][r.style];
        // A variant that does not exist has its module and volume at zero. Module 0 is also a real
        // file, BearsFight, so exists is the only field that tells the two apart and must be
        // looked at before module.
        if (!r.file) {
            EXPECT_EQ(v.exists, 0);
            EXPECT_EQ(v.module, 0u);
            EXPECT_EQ(v.volume, 0u);
            continue;
        }
        EXPECT_EQ(v.exists, 1);
        const std::string path(toString(v.module));
        // Cuts the path after its last slash, so "./modules/xm/outpost.xm" becomes "outpost.xm".
        // If the path were empty, rfind would return npos, npos + 1 wraps to 0, and the comparison
        // fails on the empty string instead of throwing.
        EXPECT_EQ(path.substr(path.rfind('/') + 1), r.file);
        EXPECT_EQ(v.startPos, r.startPos);
        EXPECT_EQ(v.loop, r.loop);
        // The table's volume is unsigned, so the row's value is cast only once it is known not to
        // be -1.
        if (r.volume >= 0) { EXPECT_EQ(v.volume, static_cast<uint32_t>(r.volume)); }
    }
}

TEST(MusicTable, Shape) {
    // Songs with no style 1 variant: bgmNone, bgmEchelonIndustrialLab, bgmBridgeClose,
    // bgmBridgeOpen and bgmMamacudaWoof. These are the songs for which getData has something to
    // replace.
    const std::set<int> noRecording = {0, 114, 120, 121, 155};
    // The four rhythm songs, bgmRhythmMax to bgmRhythmSlimer, use a recording even in style 0.
    const std::set<int> recordingsInStyle0 = {89, 90, 91, 92};
    // The reverse case: these songs exist in style 1 but play a tracker module there, as
    // bgmOutpostBasementFull does with outpost.xm.
    const std::set<int> modulesInStyle1 = {13, 14, 60, 75, 164};
    // Songs that play through once instead of looping. The loop below adds 119 to 163,
    // bgmReturnToShip to bgmMinigameSRank; 164, bgmOutpostBasementFull, loops again and is left
    // out on purpose.
    std::set<int> once = {37, 83, 89, 90, 91, 92, 115, 117};
    for (int s = 119; s <= 163; ++s) once.insert(s);
    const std::set<uint32_t> volumes = {192, 256, 179, 176, 168, 163, 153, 225};

    std::map<uint32_t, int> volumeCount[2];
    std::set<AudioModule> named;
    for (int s = 0; s < kMusicCount; ++s) {
        SCOPED_TRACE(toString(static_cast<Music>(s)));
        const SongVariant& v0 = musicData[s][0];
        const SongVariant& v1 = musicData[s][1];
        EXPECT_EQ(v0.exists, 1);
        EXPECT_EQ(v1.exists, noRecording.count(s) ? 0 : 1);
        // Comparing two truth values checks both directions: a listed song must use a recording,
        // and an unlisted one must not. A song that changes kind therefore fails until its set is
        // updated.
        EXPECT_EQ(v0.module >= kFirstRecording, recordingsInStyle0.count(s) == 1);
        // The guard matters, since a missing variant holds module 0, which lies below
        // kFirstRecording and would be taken for a tracker module.
        if (v1.exists) { EXPECT_EQ(v1.module < kFirstRecording, modulesInStyle1.count(s) == 1); }
        // Not guarded by exists: the start position is 0 throughout style 1, for missing variants
        // as well.
        EXPECT_EQ(v1.startPos, 0);
        // Looping belongs to the song, not to the style, so one expected value serves both
        // variants.
        const int loop = once.count(s) ? 0 : 1;
        EXPECT_EQ(v0.loop, loop);
        if (v1.exists) { EXPECT_EQ(v1.loop, loop); }
        EXPECT_TRUE(volumes.count(v0.volume)) << v0.volume;
        if (v1.exists) { EXPECT_TRUE(volumes.count(v1.volume)) << v1.volume; }
        ++volumeCount[0][v0.volume];
        if (v1.exists) ++volumeCount[1][v1.volume];
        named.insert(v0.module);
        // Without the guard, the zeroed module of a missing variant would mark file 0 as used
        // whether or not a song plays it.
        if (v1.exists) named.insert(v1.module);
    }
    // Most variants at 192; 50 style-0 and 40 style-1 variants at full
    // volume; a few others at the odd levels, one of them in style 1.
    EXPECT_EQ(volumeCount[0][256], 50);
    // Style 1 is counted over 160 variants only, the 165 songs less the five without a recording.
    EXPECT_EQ(volumeCount[1][256], 40);
    EXPECT_EQ(volumeCount[1][179], 1);
    // 153 is allowed by the set above but absent from this list; the fishing rows in
    // RowsTheGameReliesOn already require it in style 0.
    for (uint32_t odd : {179u, 176u, 168u, 163u, 225u}) EXPECT_GE(volumeCount[0][odd], 1) << odd;
    std::set<AudioModule> unnamed;
    for (AudioModule m = 0; m < kAudioModuleCount; ++m)
        if (!named.count(m)) unnamed.insert(m);
    // Files that no song names in either style: MamacudaFight_full, Lumsey_Daytrip_Remix_HQ,
    // mall_remix_B_HQ, subway2 and wytchberg_hub2_HQ. The sets must match exactly, so giving one
    // of these to a song fails the test just as dropping the last use of another file does.
    EXPECT_EQ(unnamed, (std::set<AudioModule>{25, 152, 199, 231, 236}));
}

TEST(MusicTable, MissingRecordingFallsBackToTheModule) {
    // bgmBridgeOpen is song 121, one of those without a style 1 variant. Asking for style 1 must
    // still yield an existing variant, here the style 0 module, so the caller gets something to
    // play.
    const SongVariant v = getData(bgmBridgeOpen, 1);
    EXPECT_EQ(v.exists, 1);
    EXPECT_EQ(toString(v.module), "./modules/xm/bridge_open.xm");
    // The counterpart: where a recording exists, getData must keep to the requested style and not
    // fall back. For bgmTitle that is zero_HQ.ogg, not zero.xm.
    EXPECT_EQ(getData(bgmTitle, 1).module, musicData[bgmTitle][1].module);
}

}  // namespace
