// The reading check's probe, outside the handheld menu: the title and its
// save files, the front end's scenes, the world map, the minigames and the
// prison's day card, each put up between frames as the game itself would
// (tests/content/screens/readable/front_end_words.h says what each does).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "actors/shard/counter.h"
#include "drune/fonts.h"
#include "drune/labels.h"
#include "drune/scenes.h"
#include "drune/shared/utf8.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "drune/translations/translations.h"
#include "drune/utils.h"
#include "korri/graphics/gfxnames.h"
#include "friends.h"
#include "locations.h"
#include "main.h"
#include "minigames/burgergame/burger_waves.h"
#include "minigames/dozidozivo/dozidozivo_scorebar.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_fish.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "minigames/fishinggame/fishing_nice_catch_label.h"
#include "minigames/fishinggame/fishing_tooltips.h"
#include "minigames/general/minigame_rank_tools.h"
#include "minigames/general/minigame_scorebar.h"
#include "minigames/rhythmgame/songs.h"
#include "missions.h"
#include "output/scenes/levelscenes.h"
#include "output/scenes/switches.h"
#include "planets.h"
#include "savedata.h"
#include "scenes/burger_game.h"
#include "scenes/fishing_game.h"
#include "scenes/langselect.h"
#include "scenes/licenses.h"
#include "scenes/lilac_force_game.h"
#include "scenes/lilac_force_title.h"
#include "scenes/mpmissionresults.h"
#include "scenes/navigator.h"
#include "scenes/navigator_internal.h"
#include "scenes/newtitle.h"
#include "scenes/newtitle_parts.h"
#include "scenes/prison_day.h"
#include "scenes/rhythm_game.h"
#include "scenes/rudodirresults.h"
#include "scenes/savefolderinuse.h"
#include "scenes/storykeptaside.h"
#include "scenes/unlockgbp.h"
#include "systems/cutscene.h"
#include "systems/levelpoints.h"
#include "systems/leveldata.h"
#include "systems/minigames/vegetablesamurai.h"
#include "systems/overlay.h"
#include "systems/overlay/missionspopup.h"
#include "systems/overlay/navpanel.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tasks.h"
#include "toasts.h"
#include "tests/content/screens/readable/front_end_words.h"
#include "tests/content/screens/readable/ink_ledger.h"
#include "tests/content/screens/readable/probe/element_ranges.h"
#include "tests/content/screens/readable/probe_words.h"

// Lets a caller outside the game drive its front end and see what came of it, working on the
// game's own globals. readableFront carries out a command by writing save data and scene variables
// first and then asking for the scene, so the scene finds them as it starts. A scene change takes
// time, so the caller polls readableFrontWord until the scene and its settled words answer, and
// then sends the commands that need a live scene, such as a score or a fish. frontElement then
// turns the live objects into ranges of video memory, and readableMeant gives the wording of three
// notices.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace front = readable::front;
namespace title = scenes::newtitle;
namespace fishing = minigames::fishinggame;
namespace bar = minigames::general::minigame_scorebar;
namespace ranks = minigames::general::minigame_rank_tools;
namespace vs = systems::minigames::vegetablesamurai;

// The two have to belong together: enter goes to the point, and sceneNow knows the slicing game by
// the level.
constexpr int32_t kSlicingLevel = 45, kSlicingPoint = 467;
// At 60 frames a second: 99 * 3600 + 59 * 60 + 59 = 359999 seconds, times 60 is 21599940.
constexpr uint32_t kLongestPlay = 21599940;  // 99:59:59 in frames

// Given as the callback of the rhythm and burger games and of the result card, so that nothing of
// the caller's story follows when they end.
void nothing() {}

// Adds up the advance of each character in the small font, which is how the widest planet names
// are found. The text must end in a zero byte and must not be null; an empty one is 0 wide.
int widthOf(const char* text) {
    const TFont& f = SmallFont;
    int total = 0;
    // The step is the size of the whole UTF-8 sequence, so a letter of two bytes is looked up once
    // and not as two characters.
    for (const char* p = text; *p;) {
        const auto [rune, size] = drune::shared::utf8::getUtf8RuneWithSize(p);
        p += size;
        // The font covers charOffset up to, but not including, charOffset + charCount, and its
        // width table starts at charOffset. The test keeps the index inside that table; a
        // character the font lacks adds nothing. A font without a table has charW for every
        // character.
        if (rune >= f.charOffset && rune < static_cast<uint32_t>(f.charOffset + f.charCount))
            total += f.widths ? f.widths[rune - f.charOffset] : f.charW;
    }
    return total;
}

// The planets with a level point, widest name first in the language.
struct Planet {
    // The planet's number, as levelPlanets gives it.
    int planet;
    // The first level point that leads to a level on the planet; writeSaves stores it as the save
    // point.
    uint16_t point;
    // Width of the planet's name in the language current when the list was made, so the list has
    // to be made again after a change of language.
    int width;
};
// Finds one level point for each planet and leaves out the planets that have none, so the result
// can be shorter than kPlanetCount.
std::vector<Planet> planetsByWidth() {
    std::vector<Planet> out;
    for (int p = 0; p < planets::kPlanetCount; ++p)
        for (uint16_t point = 0; point < systems::levels::kLevelPointCount; ++point) {
            // A point may carry no usable level, so the number is checked against both ends before
            // it indexes levelPlanets.
            const int32_t level = systems::levels::levelPointLevels[point];
            if (level < 0 || level >= systems::levels::kLevelCount || systems::levels::levelPlanets[level] != p)
                continue;
            out.push_back({p, point, widthOf(drune::translations::getText(planets::planetName(p)))});
            // One point is enough: without this a planet would be listed once for each of its
            // points and could fill several save files with the same name.
            break;
        }
    // Stable, so planets with names of equal width stay in the order of their numbers and the same
    // files come out on each run.
    std::stable_sort(out.begin(), out.end(), [](const Planet& a, const Planet& b) { return a.width > b.width; });
    return out;
}

// Three story files at the widest places of the language, and the
// two-player file with every mission cleared and every pawstar found.
void writeSaves() {
    // Has to hold at least one planet, because its size is the divisor below.
    const std::vector<Planet> widest = planetsByWidth();
    for (int file = 0; file < 3; ++file) {
        // Set before reset and save, which take no file number and so work on the active one.
        savedata::activeSavFileIndex = file;
        savedata::reset(false);
        // Files 0, 1 and 2 take the widest, second and third widest names. With only two planets
        // in the list, file 2 would wrap round to the widest again (2 % 2 = 0).
        savedata::sav.savePoint = widest[static_cast<size_t>(file) % widest.size()].point;
        savedata::sav.friendCount = friends::kFriendCount;
        savedata::state.playtime = kLongestPlay;
        savedata::pausePlaytime();
        savedata::save();
    }
    // The index stays on this file when the function ends.
    savedata::activeSavFileIndex = title::kTwoPlayerFile;
    // The two-player file is reset with true, the story files with false. The fields are filled
    // after the reset, which would otherwise undo them.
    savedata::reset(true);
    for (int m = 0; m < missions::kMissionCount; ++m) {
        savedata::sav.missionBestTimes[m] = kLongestPlay;
        // One bit for each pawstar, from bit 0 up: a mission with 3 gets (1 << 3) - 1 = 7. The
        // byte has room for eight.
        savedata::sav.missionPawstars[m] = static_cast<uint8_t>((1u << missions::missionData[m].pawstarCount) - 1);
    }
    savedata::sav.missionAltPaths = 0xFF;
    savedata::state.playtime = kLongestPlay;
    savedata::save();
    // Comes after all four files are written and before the title is asked for, so that neither
    // works from the files as they were.
    savedata::check();
    drune::scenes::setScene(&title::NewTitle);
}

// The cards at their longest: 99:59:59, every friend, 100 per cent.
void longestCards() {
    // The summaries live in the title's variables, so this does nothing unless the title is up.
    // Only those copies change; the save files keep what writeSaves gave them.
    if (!title::vars) return;
    for (title::TitleSaveSummary& s : title::vars->titleSaves) {
        s.playTime = kLongestPlay;
        s.friends = friends::kFriendCount;
        s.percent = 100;
        s.pawstarsFound = 44;
        s.missionsCleared = missions::kMissionCount;
    }
    // The summaries are plain data; the flag is what asks the title to draw its card from them
    // again.
    title::vars->refreshCard = true;
}

// A two-player mission's results: every pawstar found, the run the longest
// the panel shows, the best just over it, the other route taken.
void missionResults(int mission) {
    // Begins the mission before the run's findings are set, so that starting it cannot clear them.
    missions::beginMission(mission);
    missions::mpFoundAltPath = true;
    // Emptied first, so the marking below starts from none whatever the save held, and each
    // pawstar goes through markPawstarFound as a new find.
    savedata::sav.missionPawstars[mission] = 0;
    savedata::sav.missionBestTimes[mission] = scenes::mpmissionresults::kLongestShownTime;
    for (int p = 0; p < missions::missionData[mission].pawstarCount; ++p) missions::markPawstarFound(mission, p);
    savedata::state.playtime = scenes::mpmissionresults::kLongestShownTime;
    savedata::pausePlaytime();
    drune::scenes::setScene(&scenes::mpmissionresults::MultiplayerMissionResults);
}

// The whole map known and open, the cursor on the location.
void worldMap(int location) {
    // Bits 1 to 15 are set and bit 0 is left clear, in this mask and the next.
    savedata::sav.knownLocations = 0xFFFE;
    savedata::sav.unlockedLocations = 0xFFFE;
    // Or-ed in, so the other flags of the save stay as they were.
    savedata::sav.echelonFlags = static_cast<uint8_t>(savedata::sav.echelonFlags | 0x10 | 0x20);
    for (int f = 0; f < friends::kFriendCount; ++f) savedata::addFriend(static_cast<uint8_t>(f));
    // The location counts here only through its planet, so two locations on one planet open the
    // map alike. mapCursor puts the cursor on the exact place once the map is up.
    systems::world::state.currentPlanet = locations::getPlanet(static_cast<uint8_t>(location));
    drune::scenes::setScene(&scenes::navigator::Navigator);
}

// The second character's mission ended with so many frog apples, in the
// longest time the panel shows.
void rudodirResults(int apples) {
    // Both ends belong to the slice, hence the <= in the loop.
    const auto [first, last] = tasks::frogappleSlice;
    for (unsigned kind = first; kind <= last; ++kind) {
        // The pickups are a row of bits, eight to a byte: kind 13 is bit 5 of byte 1.
        uint8_t& bits = savedata::sav.pickupHave[kind / 8];
        const auto bit = static_cast<uint8_t>(1u << (kind % 8));
        // The first `apples` kinds of the slice are set and the rest cleared, so apples from an
        // earlier call do not remain. With 2, kinds first and first + 1 are set; 0 clears the
        // whole slice, and a number beyond its length sets it all.
        bits = static_cast<uint8_t>(static_cast<int>(kind - first) < apples ? bits | bit : bits & ~bit);
    }
    savedata::state.playtime = kLongestPlay;
    savedata::pausePlaytime();
    drune::scenes::setScene(&scenes::rudodirresults::RudodirMissionResults);
}

// What `argument` means depends on the scene: a location, a mission, a song, a level, a day, a
// count or a yes or no; several scenes ignore it. Whatever a scene starts from is written before
// setScene. An unknown scene changes nothing.
void enter(int scene, int argument) {
    switch (scene) {
        case front::sTitle: drune::scenes::setScene(&title::NewTitle); break;
        case front::sLangSelect: drune::scenes::setScene(&scenes::langselect::LangSelect); break;
        case front::sLicences: drune::scenes::setScene(&scenes::licenses::Licenses); break;
        case front::sMap: worldMap(argument); break;
        case front::sMissionResults: missionResults(argument); break;
        case front::sRhythm:
            scenes::rhythm_game::nextRhythmMinigameSong = static_cast<uint8_t>(argument);
            scenes::rhythm_game::rhythmMinigameCallback = nothing;
            drune::scenes::setScene(&scenes::rhythm_game::RhythmGame);
            break;
        case front::sBurger:
            scenes::burger_game::nextBurgerMinigameLevel = static_cast<uint8_t>(argument);
            scenes::burger_game::burgerMinigameCallback = nothing;
            drune::scenes::setScene(&scenes::burger_game::BurgerGame);
            break;
        case front::sFishing:
            savedata::sav.fishingIntroduced = 1;
            goToFishingGame();
            break;
        case front::sShooterTitle:
            // Stays set after this scene: the sShooter case does not touch it, so the game keeps
            // the mode last chosen here or by the game itself.
            scenes::lilac_force_game::maxModeActive = argument != 0;
            savedata::sav.shards = 99999;
            savedata::sav.dozidOzivoBestScore = 9999999;
            goToDozidOzivoTitle();
            break;
        case front::sShooter: goToDozidOzivoGame(); break;
        case front::sPrisonDay:
            // Cut to the 16 bits of the save's field.
            savedata::sav.prisonDay = static_cast<uint16_t>(argument);
            drune::scenes::setScene(&scenes::prison_day::PrisonDay);
            break;
        // The slicing game is part of a level and has no scene of its own to set, so it is reached
        // by its level point; beginSlicing then starts it.
        case front::sSlicing: goToLevelPoint(kSlicingPoint); break;
        case front::sSaveFolderInUse: drune::scenes::setScene(&scenes::savefolderinuse::SaveFolderInUse); break;
        case front::sAccessory:
            scenes::unlockgbp::gbpDetected = argument != 0;
            drune::scenes::setScene(&scenes::unlockgbp::UnlockGBP);
            break;
        case front::sRudodirResults: rudodirResults(argument); break;
        case front::sStoryKeptAside: {
            // The longest names a player meets: a storefront user's folder, the
            // last backup names (content/text/widest.txt).
            using Fate = filebackup::Kept::Fate;
            constexpr Fate kFates[3] = {Fate::keptAs, Fate::noWrites, Fate::tooManyBackups};
            // An argument outside 0 to 2 would index past the table, so it falls back to the first
            // fate: -1 and 3 both give keptAs.
            const Fate fate = kFates[argument >= 0 && argument < 3 ? argument : 0];
            // The page is told its names before its scene is set. Only the keptAs fate has a
            // backup name to go with it.
            scenes::storykeptaside::tell(
                "saves/88888888888888888/wendle.sav",
                {fate, fate == Fate::keptAs ? "saves/88888888888888888/wendle.sav.bak.88" : ""}, &title::NewTitle);
            drune::scenes::setScene(&scenes::storykeptaside::StoryKeptAside);
            break;
        }
        default: break;
    }
}

// The score bar of the minigame on screen at the score.
void score(int which) {
    // Picks the score from the bar's top, in 256ths of a point. With a top of 25600 (100 points)
    // the middle is 12800, the longest 25344 (99 points) and the top 25600; anything else is 0.
    auto at = [which](int32_t top) {
        switch (which) {
            case front::scoreMiddle: return top / 2;
            case front::scoreLongest: return top - 256;
            case front::scoreTop: return top;
            default: return 0;
        }
    };
    // Each game is tested by whether its variables exist, so the call needs no scene number and
    // leaves the games that are not running alone.
    if (auto& r = scenes::rhythm_game::state.vars) bar::setScore(&r->scorebar, at(r->scorebar.maxScore));
    if (auto& b = scenes::burger_game::state.vars) bar::setScore(&b->scorebar, at(b->scorebar.maxScore));
    if (auto& s = scenes::lilac_force_game::vars) {
        // The shooter counts whole points, so its longest is 1 below the top and not 256. Here the
        // last branch takes every other value of `which`, where the bars above give 0.
        const int64_t points = which == front::scoreNone     ? 0
                               : which == front::scoreMiddle ? 4444444
                               : which == front::scoreTop    ? scenes::lilac_force_game::kMaxScore
                                                             : scenes::lilac_force_game::kMaxScore - 1;
        // The game's own score and level are set along with the bar, so the two agree.
        s->score = points;
        s->level = which == front::scoreNone ? 1 : scenes::lilac_force_game::kMaxLevel;
        minigames::dozidozivo::dozidozivo_scorebar::updateScore(&s->scoreBar, s->score);
        minigames::dozidozivo::dozidozivo_scorebar::updateLevel(&s->scoreBar, s->level);
    }
    if (vs::vegetableSamuraiSys) {
        // The longest and the top are the same here, 999; the field alone does not change the
        // picture, so redrawScore follows.
        vs::vegetableSamuraiSys->score = which == front::scoreNone ? 0 : which == front::scoreMiddle ? 50 : 999;
        vs::redrawScore();
    }
}

// The longest score a minigame's card shows as it ends (in what the card
// takes: 256ths, the shooter's whole points times 256).
int64_t longestResult(int kind) {
    // The rhythm songs' maximums are whole points and are shifted into 256ths: 1000 becomes
    // 256000. They are widened before the shift, because from 8388608 points on the product no
    // longer fits a signed 32-bit number.
    switch (kind) {
        case ranks::mkRhythmWoofer: return int64_t{minigames::rhythmgame::songs::maxScore(0)} << 8;
        case ranks::mkRhythmTweeter: return int64_t{minigames::rhythmgame::songs::maxScore(1)} << 8;
        // The specials stand the other way round in the song table: this one is song 3 and the
        // Tweeter's is song 2.
        case ranks::mkRhythmWooferSpecial: return int64_t{minigames::rhythmgame::songs::maxScore(3)} << 8;
        case ranks::mkRhythmTweeterSpecial: return int64_t{minigames::rhythmgame::songs::maxScore(2)} << 8;
        // Passed on without a shift, unlike the whole-point scores around it.
        case ranks::mkBurgerdog: return minigames::burgergame::burger_waves::maxLevelScore(0);
        case ranks::mkBurgerdogEndless: return int64_t{999999} << 8;
        case ranks::mkDozidOzivo: return scenes::lilac_force_game::kMaxScore << 8;
        // Kinds whose card is not measured by a score given here, among them the fishing one.
        default: return 0;
    }
}

void resultCard(int kind, bool best) {
    // Sets one bit for each kind of fish, from bit 0 up, before the card is opened.
    savedata::sav.fishKindsCaught = (1u << fishing::kFishKindCount) - 1;
    savedata::sav.minesweeperBestTime = 3599;
    // The comparison rests on the order of the kinds: those numbered above mkFishing pass true,
    // mkFishing and those below it false.
    systems::overlay::showScorecardPopup(static_cast<uint8_t>(kind), nothing, kind > ranks::mkFishing,
                                         longestResult(kind), best);
}

// A fish of the kind on the hook at rest, landed.
void landFish(int kind, bool first) {
    // Needs a running fishing game with at least one fish, because the fish in slot 0 is replaced
    // by the one asked for.
    if (!fishing::game || fishing::game->fishCount == 0) return;
    fishing::FishingGameRecord& g = *fishing::game;
    // A first catch needs a save with no kinds at all; otherwise just this kind is marked, so kind
    // 3 leaves the value 8 and the other kinds are forgotten.
    savedata::sav.fishKindsCaught = first ? 0 : static_cast<uint16_t>(1u << kind);
    fishing::Fish& f = g.fish[0];
    // The old fish is taken down before its slot is filled again, so that what it held is not lost
    // under the new one.
    fishing::fishing_fish::destroy(&f);
    fishing::fishing_fish::initFish(static_cast<fishing::FishKind>(kind), &f);
    // Has to name the slot filled above, and be set before the states change, so that the catch
    // shown is this fish.
    g.hook.fishIndex = 0;
    g.hook.hasFish = 1;
    // The line goes out first, as in a cast, so the prompts it hides are gone.
    scenes::fishing_game::setState(fishing::fgLineOut);
    scenes::fishing_game::setState(fishing::fgCatchShown);
}

// Moves the cursor and the panel together, as the panel names the place under the cursor. Does
// nothing without a map; mapSettled tells when the panel is shown.
void mapCursor(int location) {
    if (!scenes::navigator::vars) return;
    scenes::navigator::navSetCursor(static_cast<uint8_t>(location));
    systems::overlay::navpanel::setLoc(static_cast<uint8_t>(location));
}

// Either sign is enough: the scene manager is not idle, or a transition object still exists.
bool transitioning() {
    return drune::scenes::status != drune::scenes::ssIdle || drune::systems::transition::transitionSys;
}

// Answers sNone during a change, so a caller that waits for a scene by its number cannot act on
// one that is still leaving or arriving.
int sceneNow() {
    if (transitioning()) return front::sNone;
    const drune::scenes::SceneObj* s = drune::scenes::currentScene;
    if (s == &title::NewTitle) return front::sTitle;
    if (s == &scenes::langselect::LangSelect) return front::sLangSelect;
    if (s == &scenes::licenses::Licenses) return front::sLicences;
    if (s == &scenes::navigator::Navigator) return front::sMap;
    if (s == &scenes::mpmissionresults::MultiplayerMissionResults) return front::sMissionResults;
    if (s == &scenes::rhythm_game::RhythmGame) return front::sRhythm;
    if (s == &scenes::burger_game::BurgerGame) return front::sBurger;
    if (s == &scenes::fishing_game::FishingGame) return front::sFishing;
    if (s == &scenes::lilac_force_title::DozidOzivoTitle) return front::sShooterTitle;
    if (s == &scenes::lilac_force_game::DozidOzivoGame) return front::sShooter;
    if (s == &scenes::prison_day::PrisonDay) return front::sPrisonDay;
    if (s == &scenes::savefolderinuse::SaveFolderInUse) return front::sSaveFolderInUse;
    if (s == &scenes::unlockgbp::UnlockGBP) return front::sAccessory;
    if (s == &scenes::rudodirresults::RudodirMissionResults) return front::sRudodirResults;
    if (s == &scenes::storykeptaside::StoryKeptAside) return front::sStoryKeptAside;
    // Asked before the list of levels, which would answer sLevel for it. The level number alone
    // does not do, since the slicing system must exist too; playing relies on that.
    if (systems::world::state.currentLevelId == kSlicingLevel && vs::vegetableSamuraiSys) return front::sSlicing;
    for (const auto* level : output::scenes::scenesByLevelId)
        if (s == level) return front::sLevel;
    return front::sNone;
}

// The menu faded in, its list scrolled to its row and its cursor on it.
bool menuSettled() {
    // Compares positions for equality, so a list or cursor that is still easing towards its place
    // counts as moving.
    if (!title::vars) return false;
    const title::NewTitleVars& t = *title::vars;
    const title::TitleMenu& m = t.menu;
    if (t.menuFade != 256 || m.count == 0) return false;
    const bool options = t.state == title::tsOptions;
    // The offset is in 1024ths of a pixel and negative, as the list moves up: with a row step of
    // 16 and scrollRow 2 it must be -32768. Only the options list is tested for it.
    if (options && m.scrollOffset != static_cast<int32_t>(-title::menu::kRowStep * 1024 * m.scrollRow)) return false;
    // The upper half of attribute word 1 holds x, and that of word 0 holds y. The cast keeps the
    // sign, so 0xFFF8 reads as -8 and not 65528.
    const int32_t cursorX = static_cast<int16_t>(m.cursor.attr1 >> 16);
    const int32_t cursorY = static_cast<int16_t>(m.cursor.attr0 >> 16);
    // A hidden cursor has no place to reach and counts as settled. A shown one rests one pixel
    // below its row's top and 12 pixels left of the row's label.
    return !m.cursorShown || (cursorY == static_cast<int32_t>(m.top + title::menu::kRowStep * m.selected) + 1 &&
                              cursorX == drune::labels::left(&m.items[m.selected].label) - 12);
}

// The states between the four steps, such as fades, answer tOther, and so does the title while a
// transition runs.
int titleStep() {
    if (!title::vars || sceneNow() != front::sTitle) return front::tOther;
    switch (title::vars->state) {
        case title::tsPressStart: return front::tPressStart;
        case title::tsMenu: return front::tMenu;
        case title::tsOptions: return front::tOptions;
        case title::tsMissions: return front::tMissions;
        default: return front::tOther;
    }
}

// Means that the game takes the player's input now; each game has its own sign for it.
bool playing() {
    switch (sceneNow()) {
        case front::sRhythm: return scenes::rhythm_game::state.vars && scenes::rhythm_game::state.vars->running;
        case front::sBurger: return scenes::burger_game::state.vars && !scenes::burger_game::state.vars->ending;
        case front::sShooter:
            return scenes::lilac_force_game::vars &&
                   scenes::lilac_force_game::vars->gameState == scenes::lilac_force_game::gsPlay;
        case front::sShooterTitle: {
            // The intro's last pieces (the hidden mode's caption and
            // sticker) set off at frame 90; each eases to within a pixel of
            // its place.
            const auto& t = scenes::lilac_force_title::vars;
            // Positions are in 256ths of a pixel, so a difference of 255 on each axis passes and
            // 256 does not.
            auto in = [](drune::types::Vec2i p, drune::types::Vec2i target) {
                return std::abs(p.x - target.x) < 256 && std::abs(p.y - target.y) < 256;
            };
            // The frame count is needed besides the positions, as the last pieces have not set off
            // before frame 90.
            return t && t->frameCounter > 90 && in(t->shipPos, t->shipTarget) && in(t->lilacPos, t->lilacTarget) &&
                   in(t->caption.position, t->caption.target) && in(t->sticker.position, t->sticker.target);
        }
        // Needs no null test, because sceneNow answers sSlicing only when the system exists.
        case front::sSlicing: return vs::vegetableSamuraiSys->running;
        case front::sFishing: return fishing::game && fishing::game->state == fishing::fgReady;
        default: return false;
    }
}

}  // namespace

// Returns 1 when the command ran to its end and 0 when it is unknown or could not start. A 1 does
// not promise an effect: longest, score, landFish and mapCursor leave quietly when their scene is
// not up.
PROBE_EXPORT int32_t readableFront(int32_t what, int32_t a, int32_t b) {
    int32_t done = 0;
    wendle::guarded([&] {
        switch (what) {
            case front::saves: writeSaves(); break;
            case front::longest: longestCards(); break;
            case front::enter: enter(a, b); break;
            case front::score: score(a); break;
            case front::resultCard: resultCard(a, b != 0); break;
            case front::landFish: landFish(a, b != 0); break;
            case front::mapCursor: mapCursor(a); break;
            case front::lastSecond:
                // One second left, at 60 frames a second.
                if (vs::vegetableSamuraiSys) vs::vegetableSamuraiSys->timer.counter = 60;
                break;
            case front::beginSlicing:
                // Leaves the lambda only, before `done` is set, so the caller gets 0 and can try
                // again once the level is up.
                if (!vs::vegetableSamuraiSys) return;
                vs::vegetableSamurai_start();
                break;
            case front::fileNotice:
                if (a == 1)
                    toasts::showLanguageNotSavedToast();
                else
                    toasts::showSettingsNotSavedToast();
                break;
            default: return;
        }
        // Stays the last step, so that work broken off earlier is reported as 0.
        done = 1;
    });
    return done;
}

// The characters of a text the front end means to show (front::MeantText),
// in the current language, as the ink ledger spells what is drawn: at most
// `max` bytes with the terminator into `out`; returns the length, -1 for no
// such text.
PROBE_EXPORT int32_t readableMeant(int32_t which, char* out, int32_t max) {
    uint16_t id = 0;
    switch (which) {
        case front::mEraseFailed: id = txtEraseFailed; break;
        case front::mSettingsNotSaved: id = txtSettingsSaveFailed; break;
        case front::mLanguageNotSaved: id = txtLanguageNotSaved; break;
        default: return -1;
    }
    const std::string text = readable::ledger::charactersOf(drune::translations::getText(id));
    // One byte is kept for the terminator: with max 8, at most 7 bytes are copied. A null `out` or
    // a max of 0 only measures.
    if (out && max > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(max - 1));
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    // The whole length, even when the copy was cut short: a result of max or more tells the caller
    // that its buffer was too small.
    return static_cast<int32_t>(text.size());
}

// Reads state and changes nothing. Yes-or-no words are 1 or 0. Where the object behind a number is
// absent the answer is mostly -1, because 0 is a valid row, tab or state; menuRows counts, so it
// gives 0.
PROBE_EXPORT int32_t readableFrontWord(int32_t word) {
    namespace mp = systems::overlay::missionspopup;
    switch (word) {
        case front::scene: return sceneNow();
        case front::titleStep: return titleStep();
        case front::titleTabs: return title::kTabCount;
        case front::missions: return missions::kMissionCount;
        case front::fishKinds: return fishing::kFishKindCount;
        case front::titleTab: return title::vars ? static_cast<int32_t>(title::vars->selectedTab) : -1;
        case front::menuRow: return title::vars ? static_cast<int32_t>(title::vars->menu.selected) : -1;
        case front::menuRows: return title::vars ? static_cast<int32_t>(title::vars->menu.count) : 0;
        case front::menuSettled: return menuSettled();
        // The cursor index counts from the first visible row: scrolled by 3 with the cursor on 2,
        // the mission is row 5.
        case front::missionRow: return static_cast<int32_t>(mp::state.scrollOffset + mp::state.cursorIndex);
        case front::resultsState: {
            const auto& r = scenes::mpmissionresults::state.record;
            return r ? r->state : -1;
        }
        case front::mapSettled: {
            // The map has to take input, the ship to have finished travelling and the panel to be
            // fully out; any one alone comes true too early.
            const auto& v = scenes::navigator::vars;
            return v && v->state == scenes::navigator::nsNavigating && v->travelFrames == 0 &&
                   systems::overlay::navpanel::state.panelState == systems::overlay::navpanel::psShown;
        }
        // In pixels, from 256ths, as is licencesBottom, so the two can be compared to find the
        // end.
        case front::licencesScroll: return scenes::licenses::state.vars.scroll / 256;
        case front::licencesBottom: return scenes::licenses::kBottom / 256;
        case front::playing: return playing();
        case front::fishing: return fishing::game ? fishing::game->state : -1;
        case front::fishingAtRest:
            // Stricter than playing: the catch label must also have risen above the line from
            // which it is drawn, and no script may be running.
            return fishing::game && fishing::game->state == fishing::fgReady &&
                   fishing::game->niceCatchLabel.y < minigames::fishinggame::fishing_nice_catch_label::kDrawnFromY &&
                   !systems::cutscene::scriptInProgress();
        case front::dayCard:
            return sceneNow() == front::sPrisonDay && scenes::prison_day::state.timer > scenes::prison_day::kFadeFrames;
        case front::pageShown:
            // Each step is read only together with its own scene, because the three states are
            // there whether or not their page is up, and a step left from an earlier visit could
            // pass for the present one.
            return drune::systems::fader::fadeValue == 0 &&
                   ((sceneNow() == front::sSaveFolderInUse &&
                     scenes::savefolderinuse::state.step == scenes::savefolderinuse::stShown) ||
                    (sceneNow() == front::sAccessory && scenes::unlockgbp::state.step == scenes::unlockgbp::stResult) ||
                    (sceneNow() == front::sStoryKeptAside &&
                     scenes::storykeptaside::state.step == scenes::storykeptaside::stShown));
        case front::resultsWaiting: {
            const auto& r = scenes::rudodirresults::state.record;
            return sceneNow() == front::sRudodirResults && r && r->step == scenes::rudodirresults::rsWaiting;
        }
        case front::mapCursorX:
        case front::mapCursorY:
        case front::mapShipX:
        case front::mapShipY: {
            const auto& v = scenes::navigator::vars;
            // The map can also place something at -1, just off the edge, so a caller should ask
            // for the scene first.
            if (!v) return -1;
            namespace nav = scenes::navigator::detail;
            const drune::types::Vec2i at =
                word == front::mapCursorX || word == front::mapCursorY ? v->cursorPos : v->ship.position;
            // Map positions are in 256ths of a pixel; less the scroll they become screen pixels.
            // An x of 25600 is map pixel 100, and with the map scrolled by 40 it is 60 on the
            // screen.
            return word == front::mapCursorX || word == front::mapShipX ? (at.x >> 8) - nav::scrollX()
                                                                         : (at.y >> 8) - nav::scrollY();
        }
        case front::optionControls: {
            // Also makes the access below valid, since tOptions is answered only when the title's
            // variables exist.
            if (titleStep() != front::tOptions) return 0;
            const title::TitleMenu& m = title::vars->menu;
            return m.items[m.selected].textId == txtOptControls;
        }
        default: return -1;
    }
}

// The big puff of the debris particles (a graphic without a name): the
// slicing game's blade puffs it.
constexpr uint16_t kBigPuff = 173;

// Where an element of the screens outside the handheld menu lies now
// (readable::Element); the elements both kinds of screens show get their
// front end's part here.
void frontElement(int32_t element, readable::probe::Ranges& out) {
    namespace gfx = korri::graphics;
    const auto& titleVars = title::vars;
    // Each case first makes sure that its owner exists or is on screen. If not, no range is added,
    // and an empty result means that the element is not there now.
    switch (element) {
        case readable::eTitleTab:
            if (titleVars)
                for (const OBJ_ATTR* o : {&titleVars->look.tab, &titleVars->look.tabMark})
                    out.entry(o->attr0, o->attr1, o->attr2);
            break;
        case readable::eTitleCard:
            if (titleVars) {
                const OBJ_ATTR& o = titleVars->look.cardFrame;  // three pieces, their tiles in a row
                // The count comes from the shape of one piece: a frame of 64 by 32 at 4 bits is 32
                // tiles, so the three make 96 tiles or 3072 bytes.
                out.obj(o, 3 * readable::probe::tilesOf(o.attr0, o.attr1));
            }
            break;
        case readable::eTitleCardIcons:
            if (titleVars) out.obj(titleVars->look.cardIcon, 3);
            break;
        case readable::eTitleFigures:
            if (titleVars)
                for (const title::CardFigure& f : titleVars->look.figures) out.entry(f.obj.attr0, f.obj.attr1, f.obj.attr2);
            break;
        case readable::eTitleMenu:
            if (titleVars) {
                // Rows scrolled out of sight are included too, since their labels hold tiles all
                // the same.
                for (int i = 0; i < titleVars->menu.count; ++i) out.label(titleVars->menu.items[i].label);
                for (const drune::labels::Label& l : titleVars->look.eraseLines) out.label(l);
            }
            break;
        case readable::eTitleNotice:
            if (titleVars) out.label(titleVars->look.notice);
            break;
        // The notice shares its surface with the language rows, so single pixels below the rows
        // are added, one byte each, and not the whole surface.
        case readable::eLanguageNotice:
            // (Under the eight rows, 16 pixels apart from 22.)
            if (const auto& l = scenes::langselect::vars)
                for (const uint32_t at : readable::ledger::firstPixelsOn(l->text.dst.data,
                                                                         16 * scenes::langselect::kRowCount + 22, 0x7FFF))
                    out.at(at);
            break;
        case readable::eTitleOptionsFading:
            // (As the menu draws its rows: 16 pixels high, moved by the scroll;
            // the lines outside the band blend out.)
            if (titleVars && titleVars->state >= title::tsOptionsFadeIn && titleVars->state <= title::tsControlsFade) {
                const title::TitleMenu& menu = titleVars->menu;
                for (int64_t i = 0; i < menu.count; ++i) {
                    // The offset is negative once scrolled: with top 40, a step of 16, row 3 and
                    // an offset of -16384, y is 40 + 48 - 16 = 72.
                    const int64_t y = menu.top + title::menu::kRowStep * i + menu.scrollOffset / 1024;
                    // A row takes lines y to y + 15, and one line outside is enough. With a band
                    // of 40 to 120, a row at 104 ends at 119 and is left out, while one at 112
                    // ends at 127 and is added.
                    if (y < menu.bandTop || y + 15 > menu.bandBottom) out.label(menu.items[i].label);
                }
            }
            break;
        case readable::eMissionSidePanel:
            if (systems::overlay::missionspopup::state.held) {
                const OBJ_ATTR& o = systems::overlay::missionspopup::state.templates.sidepanelObj;
                // The template's fill word carries the number of the graphic, which gives the
                // tiles in a frame; the panel holds three frames in a row.
                out.graphic(o.attr2, static_cast<uint16_t>(o.fill), 3);
            }
            break;
        case readable::eLicences:
            // The scene is tested because its state outlives the page, and the surface could point
            // at memory that another scene now uses.
            if (drune::scenes::currentScene == &scenes::licenses::Licenses)
                out.surface(scenes::licenses::state.text.dst);
            break;
        case readable::eLicencesAtTheEdge:
            // The surface's row of tiles (a line each) that the scroll puts
            // across the screen's bottom edge, tile by tile (a column of the
            // surface's tiles lies in one run).
            if (drune::scenes::currentScene == &scenes::licenses::Licenses) {
                const TSurface& surface = scenes::licenses::state.text.dst;
                const int scroll = scenes::licenses::state.vars.scroll / 256;
                const int rows = static_cast<int>(surface.height / 8);
                for (int row = 0; row < rows; ++row) {
                    // The surface wraps round as it scrolls. The height is added once more because
                    // % keeps the sign in C++: height 256, row 2 and scroll 100 give -84, which
                    // becomes 172.
                    const int top = (((8 * row - scroll) % surface.height) + surface.height) % surface.height;
                    // Keeps tops from 173 to 179, the rows cut by the bottom edge at 180. One at
                    // 172 ends just at the edge and is whole, so it is passed over.
                    if (top <= 180 - 8 || top >= 180) continue;
                    // A column of tiles takes `pitch` bytes and a tile 32, so column 2, row 3 with
                    // a pitch of 640 starts at byte 1376. A row of text is therefore not one run,
                    // and each tile is added by itself.
                    for (int column = 0; column < static_cast<int>(surface.width / 8); ++column)
                        out.add(surface.data + column * surface.pitch + row * 32, 32);
                }
            }
            break;
        case readable::eFishingPrompt:
            if (const auto& t = fishing::fishing_tooltips::self; t && t->holding) out.label(t->castLabel);
            break;
        case readable::eNiceCatch:
            if (const auto& g = fishing::constantsState.game) out.label(g->niceCatchLabel.label);
            break;
        case readable::eFishPicture:
            // Tile 0 is a valid place, so only a negative number means that no picture is held.
            if (const auto& g = fishing::constantsState.game; g && g->card.fishTiles >= 0) {
                const auto& w = g->card.fishSprite;
                out.entry(w.attr0, w.attr1, w.attr2);
            }
            break;
        case readable::eResultsPawstars:
            if (const auto& r = scenes::mpmissionresults::state.record) out.obj(r->pawstar.attr2, 8);
            break;
        case readable::eMapCursor:
            if (const auto& v = scenes::navigator::vars)
                out.graphic(v->cursor.attr2, scenes::navigator::detail::kCursorGraphic, 2);
            break;
        case readable::eMapShip:
            if (const auto& v = scenes::navigator::vars) out.entry(v->ship.obj.attr0, v->ship.obj.attr1, v->ship.obj.attr2);
            break;
        case readable::eMapPlaces:
            if (const auto& v = scenes::navigator::vars) {
                // An icon slot without a graphic is unused and skipped. The echelon's sprite is
                // kept apart from the icons and has its own flag.
                for (const scenes::navigator::Icon& icon : v->icons)
                    if (icon.graphic) out.entry(icon.obj.attr0, icon.obj.attr1, icon.obj.attr2);
                if (v->echelon.active) out.entry(v->echelon.obj.attr0, v->echelon.obj.attr1, v->echelon.obj.attr2);
            }
            break;
        case readable::eRhythmPerformers:
            if (const auto& v = scenes::rhythm_game::state.vars) {
                // Parts that are not active are passed over by sprite().
                for (const auto& part : v->deduver.parts) out.sprite(part);
                for (const auto& part : v->mic.parts) out.sprite(part);
            }
            break;
        case readable::eBurgerPaws:
            if (const auto& v = scenes::burger_game::state.vars)
                for (const auto& hand : v->hands) out.sprite(hand.sprite);
            break;
        case readable::eBurgerFood:
            // Found by comparing the pixels of the sprite table's tiles with the graphic, so it
            // gives only sprites that are in the table now and not blank.
            readable::probe::showing({gfx::gfxBurgerFood}, out);
            break;
        case readable::eShooterCaption:
            // Both tests are needed: the attribute word shows that the caption is set up, the tile
            // number that it holds tiles.
            if (const auto& v = scenes::lilac_force_title::vars; v && v->caption.attr2 && v->caption.tile >= 0)
                out.tiles(v->caption.tile, 80);
            break;
        case readable::eShooterLogoStrip:
            if (const auto& v = scenes::lilac_force_title::vars; v && v->logo.bottomAttr2 && v->logo.bottomTile >= 0)
                out.tiles(v->logo.bottomTile, 24);
            break;
        case readable::eShooterShip:
            // A sprite that matches either graphic is added once.
            readable::probe::showing({gfx::gfxShooterShip, gfx::gfxShooterThrownPiece}, out);
            break;
        case readable::eSlicingPlayer:
            readable::probe::showing({gfx::gfxPlayer, kBigPuff}, out);
            break;
        case readable::eSlicingVegetables:
            readable::probe::showing({gfx::gfxVegetables}, out);
            break;
        case readable::eShooterRings:
            readable::probe::showing({gfx::gfxShooterRing}, out);
            break;
        case readable::eFishCard:
            readable::probe::showing({fishing::gfxFishingCardBody, fishing::gfxFishingCardEdge}, out);
            break;
        case readable::eStatboxIcon:
            // The icon's tiles belong to the box only while it is alive; afterwards they may serve
            // another sprite.
            if (titleVars && titleVars->statbox.alive) out.obj(titleVars->statbox.iconObj, 16);
            break;
        case readable::eMessagePage:
            if (drune::scenes::currentScene == &scenes::savefolderinuse::SaveFolderInUse)
                out.surface(scenes::savefolderinuse::state.page.text.dst);
            if (drune::scenes::currentScene == &scenes::unlockgbp::UnlockGBP)
                out.surface(scenes::unlockgbp::state.page.text.dst);
            if (drune::scenes::currentScene == &scenes::storykeptaside::StoryKeptAside)
                out.surface(scenes::storykeptaside::state.page.text.dst);
            break;
        case readable::eRudodirPanel:
            // The version label is left out because it is an element of its own, eVersion, and
            // would otherwise be counted in both.
            if (const auto& r = scenes::rudodirresults::state.record)
                for (int l = 0; l < scenes::rudodirresults::kLabelCount; ++l)
                    if (l != scenes::rudodirresults::lbVersion) out.label(r->labels[l]);
            break;
        case readable::eVersion:
            if (const auto& r = scenes::rudodirresults::state.record)
                out.label(r->labels[scenes::rudodirresults::lbVersion]);
            break;
        default: break;
    }
}
