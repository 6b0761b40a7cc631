/*
 * Runs a two-page menu that builds a save from a preset and then enters the game with it. The
 * first page picks the preset, the second toggles boosts, and start() resets the save data,
 * applies the preset, lays the chosen boosts over it and goes to the save point. Cursor, page,
 * toggles and sprite attributes live in state.vars, which update() changes and draw() reads. Text
 * is written when a page opens, so moving the cursor costs no redraw. show() takes the sprite
 * tiles and palettes that hide() gives back.
 */
#include "scenes/debug.h"

#include <cstring>

#include "debugpresets.h"
#include "drune/audio.h"
#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/systems/fader.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/input.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/tte/writer.h"
#include "korri/utils.h"
#include "output/scenes/switches.h"
#include "pickups.h"
#include "savedata.h"
#include "scenes/frontend_links.h"
#include "scenes/textlayer.h"
#include "systems/visuals/framework.h"
#include "systems/world.h"

namespace scenes::debug {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using savedata::sav;
using korri::input::KeyIndex;

// A 512 x 256 map fills two screen blocks, so the text owns 30 and 31 and the pattern has to stay
// clear of both.
constexpr uint32_t kTextScreen = 30;
constexpr uint32_t kPatternScreen = 29;
constexpr int kTextBank = 15;
// Tile 0 is left blank: map entries outside the text area are zero and therefore show it.
constexpr int kTextFirstTile = 1;
constexpr int kTextColumns = 32, kTextRows = 23;
constexpr int kTextShift = -32;  // text x 0 is screen x 32
constexpr uint16_t kBackdrop = 0x7C00;
constexpr int kSaveFile = 2;     // shown to the player as file 3
constexpr uint16_t kDisplay = 0x0100 | 0x0800 | 0x1000 | 0x40;
constexpr uint32_t kTall8x16 = 0x8000;
constexpr int kMove = 47, kRefused = 73, kAccept = 168;

// ---- the boosts

void allFriends() {
    for (int f = 0; f <= 66; ++f) savedata::addFriend(static_cast<uint8_t>(f));
}
void allItems() {
    for (int k = 0; k <= 123; ++k) savedata::addPickup(static_cast<uint8_t>(k));
}
void allUpgrades() {
    for (const uint8_t k : {0, 1, 2, 5, 4, 3, 6, 7, 8}) savedata::addPickup(k);
    // Assigned, not ORed, so it replaces whatever bits the preset or the pickups above left. A
    // boost that adds a bit has to run later, as hyperBeam() does.
    sav.upgradeBits = 0x30F;
    sav.extraBullets = 2;
}
void quickBossFights() { systems::world::state.quickBossFights = true; }
void hyperBeam() {
    sav.upgradeBits |= 1u << 4;
    sav.chargeShotMode = 4;
}
void allApps() { sav.appsGranted |= 0x3FF; }
void allAltars() {
    for (uint8_t& b : sav.altarPathBits) b |= 0x07;
}
void allLocations() {
    sav.knownLocations |= 0xFFFF;
    sav.unlockedLocations |= 0xFFFF;
}
void allCreatures() {
    // The count goes up just for species not yet captured, which keeps it in step with the bits
    // when a preset already holds some. With 4 of these 19 present, it rises by 15.
    for (int s = 0; s <= 18; ++s)
        if (!(sav.capturedSpecies >> s & 1)) {
            sav.capturedSpecies |= 1u << s;
            ++sav.captureCount;
        }
}
void allFish() {
    for (unsigned k = 0; k <= 11; ++k) savedata::catchFishKind(k);
}
// Replaces the 2 set by allUpgrades() when both are chosen, because this boost stands later in the
// table.
void manyBullets() { sav.extraBullets = 100; }
void millionShards() {
    sav.shards = 1000000;
    // The platform's achievement and statistic are touched for the main campaign alone; the shards
    // are given in either case.
    if (savedata::isMainCampaign()) {
        korri::platform::setAchievement("ACH_PROGRESS_SHARDSFORACCESSCARD");
        korri::platform::setIntStat("STA_CURRENTSHARDS", 1000000);
    }
}
void infiniteJumps() { systems::world::state.godMode = true; }
void showAllScorecards() {
    sav.appsGranted |= 1u << 7;
    sav.appsInstalled |= 1u << 7;
    // Raised to 1 if lower, so a better result from the preset survives.
    if (sav.minesweeperWins < 1) sav.minesweeperWins = 1;
    sav.fishingIntroduced = 1;       // +946
    sav.burgerLevelsPlayed = 7;      // +1000
    sav.rhythmSongsPlayed = 15;      // +984
    if (static_cast<int32_t>(sav.dozidOzivoBestScore) < 1) sav.dozidOzivoBestScore = 1;
}

// Quest words by their place in the record (questActive from +258,
// questDone from +290).
uint8_t& questByte(int offset) { return sav.questActive[offset - 258]; }
// Works through memcpy because the offsets may be odd, where a direct 16-bit access would be
// misaligned. The low byte lands on the given offset: 0x7220 at 261 puts 0x20 into byte 261 and
// 0x72 into byte 262.
void orQuestWord(int offset, uint16_t bits) {
    uint16_t w;
    std::memcpy(&w, &questByte(offset), 2);
    w = static_cast<uint16_t>(w | bits);
    std::memcpy(&questByte(offset), &w, 2);
}

// Runs last of the boosts and mixes three kinds of write: ORed flags keep what is there, guarded
// counters are raised but not lowered, and plain assignments replace the preset's value.
void allTasksUndone() {
    questByte(258) |= 0x11;
    sav.croxcoFlags |= 0x1000;
    savedata::addPickup(23);
    sav.croxcoFlags |= 0x1000;
    savedata::addPickup(33);
    sav.croxcoFlags |= 0x1000;
    // The group's range includes its last pickup, hence the <= in the loop.
    const pickups::GroupRange g = pickups::pickupGroups[11];
    for (int k = g.first; k <= g.last; ++k) savedata::addPickup(static_cast<uint8_t>(k));
    sav.croxcoFlags |= 0x400;
    sav.zanduniaFlags |= 0x808;
    sav.rumblyFlags |= 0x12;
    savedata::addPickup(20);
    if (!savedata::testBit(sav.pickupHave, 20)) savedata::addPickup(20);
    // Bit 4 of byte 2 is bit 20 of the array (2 * 8 + 4), the number of the pickup added just
    // above.
    sav.pickupUsed[2] |= 0x10;  // +103
    orQuestWord(261, 0x7220);
    sav.croxcoFlags |= 1;
    sav.wytchbergFlags |= 0x220;
    savedata::addPickup(32);
    questByte(266) |= 0x78;
    sav.resonarionFlags |= 0x10;
    sav.wytchbergFlags |= 0x400;
    if (sav.albyVisits == 0) sav.albyVisits = 1;
    questByte(263) |= 2;
    if (sav.prisonDay < 2) sav.prisonDay = 2;
    if (sav.lunarPenStage < 2) sav.lunarPenStage = 2;
    questByte(267) |= 0x41;
    questByte(269) |= 0x63;
    sav.echelonFlags |= 5;
    savedata::addPickup(12);
    sav.questDone[300 - 290] |= 0x10;
    orQuestWord(270, 0x440);
    // Assigned outright, like outpostStage below, so a preset that stands further on is set back
    // to this stage.
    sav.xenolithStage = 5;
    savedata::addFriend(1);
    sav.outpostStage = 14;
    savedata::addPickup(9);
    sav.zootelFlags |= 0x10;
    sav.appsInstalled |= 0x10;
    sav.appsGranted |= 0x30;
    sav.fishingIntroduced = 1;
    if (sav.checkpointsActivated == 0) sav.checkpointsActivated = 3;
    if (sav.shardBoxesBroken == 0) sav.shardBoxesBroken = 3;
}

// ---- screen

struct Sprite {
    uint16_t graphic;
    uint16_t paletteId;
    uint32_t attr0;
};
constexpr Sprite kArrow = {gfx::gfxMenuArrow, gfx::palMenuArrow, kTall8x16};
constexpr Sprite kTick = {gfx::gfxDebugTick, gfx::palDebugTick, 0};

// Loads the first frame into newly allocated sprite tiles and fills attr so that put() has just
// the position to add. The tile number sits in the low 11 bits of attr[2] and the palette bank
// from bit 16.
void takeSprite(const Sprite& s, uint32_t (&attr)[3]) {
    const gfx::GfxData& g = gfx::staticGfxData[s.graphic];
    // frameSize counts 32-bit words and a tile is 8 of them, so a frame of 16 words needs 2 tiles
    // and copies 64 bytes.
    const int count = static_cast<int>(g.frameSize / 8);
    const int tile = tiles::allocObjTiles(count, 0);
    std::memcpy(tiles::objTileMem(tile), gfx::frameWords(g, 0), g.frameSize * 4u);
    const int bank = gfx::acquireObjPal(&gfx::palUsages[s.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
    attr[0] = s.attr0;
    attr[1] = 0;
    attr[2] = static_cast<uint32_t>(tile & 0x7FF) | static_cast<uint32_t>(bank & 31) << 16;
}

// Reads the tile number back out of attr[2], so attr must still be as takeSprite() left it. Pair
// each call with one takeSprite() of the same sprite.
void freeSprite(const Sprite& s, const uint32_t (&attr)[3]) {
    tiles::freeObjTiles(static_cast<int>(attr[2] & 0x7FF));
    gfx::releaseObjPal(&gfx::palUsages[s.paletteId]);
}

// Positions go into the upper halves of attr0 and attr1, which takeSprite() leaves zero; x and y
// are screen pixels, without the text layer's shift of 32.
void put(const uint32_t (&attr)[3], int x, int y) {
    if (drune::objs::objNum <= 0) return;
    OBJ_ATTR& o = korri::kit::oamMem()[drune::objs::objAlloc()];
    o.attr0 = attr[0] | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    o.attr1 = attr[1] | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    o.attr2 = attr[2];
}

void write(const TFont* font, const char* text, int x, int y) {
    // The text context is global, so the caller's is put back afterwards.
    TTC* previous = tte_get_context();
    tte_set_context(&state.text);
    tte_set_font(font);
    tte_set_pos(x, y);
    tte_write(text);
    tte_set_context(previous);
}

// Centres on text x 128, which is screen x 160 after the shift. The small font stays set on the
// context on return.
void heading(const char* title, const char* hint) {
    char line[64];
    state.text.font = &DialogueFont;
    textlayer::writeCentred(state.text, title, 128, 8, false, line, sizeof line);
    state.text.font = &SmallFont;
    textlayer::writeCentred(state.text, hint, 128, 23, false, line, sizeof line);
}

// Wipes the pixels and leaves the map alone, so new text can be written without mapping the layer
// again. A tile is 8 words.
void clearText() { korri::utils::memset32(korriGetTileMem() + kTextFirstTile * 32, 0, kTextColumns * kTextRows * 8); }

void writePositions() {
    heading("DEBUG MODE", "These options may overwrite save slot 3.");
    // Two columns of 16 rows: entry 17 goes to x 128, y 40.
    for (int i = 0; i < kPositionCount; ++i)
        write(&SmallFont, savedata::DebugSaveData[i].name, i < 16 ? 0 : 128, 32 + 8 * (i % 16));
}

void writeBoosts() {
    clearText();
    heading("CHEATS", "Select cheats then press START");
    for (int i = 0; i < kBoostCount; ++i) write(&SmallFont, DebugOptionData[i].name, 0, 32 + 8 * i);
}

void play(drune::audio::Sfx effect) { drune::audio::playSound(effect); }

void start() {
    const savedata::DebugPreset& p = savedata::DebugSaveData[state.vars.position];
    // updatePositions() refuses an empty preset too; testing before the reset means a refusal
    // leaves the save data untouched.
    if (!p.apply) {
        play(kRefused);
        return;
    }
    savedata::reset(false);
    savedata::resumePlaytime();
    p.apply();
    scenes::links::forgetShards();
    // Boosts follow the preset, which might otherwise overwrite them, and run in table order,
    // which settles those that write the same field.
    for (int i = 0; i < kBoostCount; ++i)
        if (state.vars.on[i]) DebugOptionData[i].apply();
    goToSavePoint();
}

bool repeated(KeyIndex k) { return gameinput::menukeyRepeated(k, 0); }
bool hit(KeyIndex k) { return gameinput::menukeyHit(k, 0); }

void updatePositions() {
    Vars& v = state.vars;
    // Up and Down treat the two columns as one list, so Down from 15 leads to 16 at the head of
    // the right column.
    if (repeated(korri::input::kiDown) && v.position < kPositionCount - 1) {
        ++v.position;
        play(kMove);
    } else if (repeated(korri::input::kiUp) && v.position > 0) {
        --v.position;
        play(kMove);
    }
    // Left and Right keep the row: 5 and 21 lie side by side.
    if (hit(korri::input::kiLeft) && v.position >= 16) {
        v.position = static_cast<uint8_t>(v.position - 16);
        play(kMove);
    }
    if (hit(korri::input::kiRight) && v.position < 16) {
        v.position = static_cast<uint8_t>(v.position + 16);
        play(kMove);
    }
    if (hit(korri::input::kiA)) {
        if (!savedata::DebugSaveData[v.position].apply) {
            play(kRefused);
            return;
        }
        play(kAccept);
        // The new page takes effect at the next update(), so this press of A does not toggle a
        // boost as well.
        v.page = 1;
        writeBoosts();
    }
}

void updateBoosts() {
    Vars& v = state.vars;
    if (repeated(korri::input::kiDown) && v.boost < kBoostCount - 1) {
        ++v.boost;
        play(kMove);
    } else if (repeated(korri::input::kiUp) && v.boost > 0) {
        --v.boost;
        play(kMove);
    }
    // Tested before START, so a boost toggled in the same frame still counts.
    if (hit(korri::input::kiA)) {
        v.on[v.boost] = !v.on[v.boost];
        play(kMove);
    }
    if (hit(korri::input::kiStart)) {
        play(kAccept);
        start();
        // Set after start(), because a mark made earlier would go through the reset in there.
        sav.debugSaveMark = 1;
    }
}

void show() {
    state.vars = {};
    state.shown = true;
    // The save file is switched as soon as the menu opens, not when a position is confirmed.
    savedata::activeSavFileIndex = kSaveFile;
    drune::audio::playSong(drune::audio::bgmNavigator, 5, 256);
    korri::utils::memset32(korriGetTileMem(), 0, 0x20000 / 4);
    // Clears screen blocks 29 to 31: the pattern's map and both halves of the text map.
    std::memset(korriGetSeMem() + 29 * 0x400, 0, 3 * 0x800);
    korri::reg16(hw::reg::BG3CNT) = static_cast<uint16_t>(2 << 2 | kPatternScreen << 8);
    systems::visuals::loadBackground(3, korri::backgrounds::bgScreenPattern);
    // Written after the pattern is loaded, so this colour stands whatever the load put there.
    korri::kit::pal_manager::colorBuf[0] = kBackdrop;
    drune::systems::fader::fadeIn(25, false);
    // Both layers have priority 0; at equal priority the lower-numbered background is in front,
    // which puts the text over the pattern.
    korri::reg16(hw::reg::BG0CNT) = static_cast<uint16_t>(kTextScreen << 8 | 1 << 14);  // 512 x 256
    textlayer::map(korriGetSeMem() + kTextScreen * 0x400, kTextFirstTile, kTextColumns, kTextRows, kTextBank);
    textlayer::init(state.text, korriGetTileMem() + kTextFirstTile * 32, kTextColumns, kTextRows, &DialogueFont);
    korri::kit::pal_manager::colorBuf[16 * kTextBank + 1] = 0x7FFF;
    korri::kit::pal_manager::colorBuf[16 * kTextBank + 2] = 0x7F27;
    korri::reg16(hw::reg::BLDCNT) = 0;
    korri::reg16(hw::reg::BLDY) = 0;
    writePositions();
    drune::scenes::display = kDisplay;
    takeSprite(kArrow, state.vars.arrow);
    takeSprite(kTick, state.vars.tick);
    korri::input::keyRepeater.delay = 15;
    korri::input::keyRepeater.interval = 5;
}

void hide() {
    // Without a show() the attributes are zero, and freeing them would release tile 0 and palettes
    // that were not taken. Clearing state below keeps a second hide() from freeing twice.
    if (state.shown) {
        freeSprite(kArrow, state.vars.arrow);
        freeSprite(kTick, state.vars.tick);
    }
    state = {};
    korri::utils::memset32(korriGetTileMem(), 0, 0x20000 / 4);
}

void update() {
    if (state.vars.page == 0)
        updatePositions();
    else
        updateBoosts();
}

void draw() {
    korri::reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(kTextShift);
    korri::reg16(hw::reg::BG0VOFS) = 0;
    korri::reg16(hw::reg::BG3HOFS) = 0;
    korri::reg16(hw::reg::BG3VOFS) = 0;
    const Vars& v = state.vars;
    const int row = v.page == 0 ? v.position : v.boost;
    // The arrow stands 10 pixels left of its text and 2 above it: row 17 gives x 150, y 38, beside
    // text at screen x 160, y 40. Boost rows end at 14 and so stay in the left column.
    put(v.arrow, row < 16 ? 22 : 150, 8 * (row % 16) + 30);
    if (v.page == 1)
        for (int i = 0; i < kBoostCount; ++i)
            if (v.on[i]) put(v.tick, 11, 31 + 8 * i);
}

}  // namespace

// The position in this table is also the index into Vars::on and the order of application, so
// moving an entry can change the outcome when two boosts are combined.
extern const Boost DebugOptionData[kBoostCount] = {
    {"All Friends", allFriends},
    {"All Items", allItems},
    {"All Upgrades", allUpgrades},
    {"Quick Boss Fights", quickBossFights},
    {"Hyper Beam", hyperBeam},
    {"All Apps", allApps},
    {"All Altars", allAltars},
    {"All Locations", allLocations},
    {"All Creatures", allCreatures},
    {"All Fish", allFish},
    {"100 Extra Bullets", manyBullets},
    {"Million Shards", millionShards},
    {"Infinite Jumps", infiniteJumps},
    {"Show All Scorecards", showAllScorecards},
    {"All Tasks (Undone)", allTasksUndone},
};

constexpr drune::scenes::SceneObj Debug = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Debug)

void moduleInit() { state = {}; }
WENDLE_MODULE(602, scenes_debug, moduleInit)
WENDLE_MODULE_STATE(scenes_debug, state)

}  // namespace scenes::debug
