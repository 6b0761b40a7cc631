/*
 * Puts the player's ship in a level as several sprite parts that share one palette bank, and plays
 * the boarding and take-off scripts. The ship's animation is not drawn itself: its frame picks a
 * row of the pose table, update turns that row and the bounce or take-off offsets into frames and
 * positions, and draw copies changed frames and places the sprites. Interacting starts a script,
 * which waits from frame to frame and steers the ship through the shared module state. The ship
 * can go away meanwhile, so the scripts look it up again before they touch it.
 */
#include "actors/ship.h"

#include <algorithm>
#include <cstdio>

#include "actors/gardenfurniture.h"
#include "actors/prop.h"
#include "actors/ship_links.h"
#include "aiutils.h"
#include "drune/audio/songs.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/transition.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "locations.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "systems/altars.h"
#include "systems/cutscene.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/overlay/dialogue.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/playerinput.h"
#include "systems/shipdustfx.h"
#include "systems/world.h"
#include "toasts.h"
#include "utils.h"

namespace actors::ship {

constinit State state;

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace cs = systems::cutscene;
namespace dust = systems::shipdustfx;
using drune::types::Vec2i;

constexpr uint8_t kLayer = 45;
constexpr uint32_t kPriority2 = 2u << 11;
constexpr uint8_t kPlayerSpeaker = 1;

constexpr int32_t kLunarPenEscape = 29;
constexpr uint8_t kLunarPenBoardingStage = 9;
constexpr uint8_t kGardenPlanet = 2;
constexpr uint8_t kOutpostBoardedStage = 14;

constexpr drune::audio::Music kBoardingJingle = drune::audio::bgmShiptakeoff;

// The parts: graphic, size in pixels, tiles and their alignment.
struct PartSpec {
    uint16_t graphic;
    int32_t w, h;
    int tiles;
    int shift;
};
// A 64 x 32 part is 8 x 4 = 32 tiles, aligned to 1 << 5. The steam's size is that of one 16 x 8
// piece, yet it takes 8 tiles, room for four pieces of 2.
constexpr PartSpec kParts_[kParts] = {
    {gfx::gfxShipHullRear, 64, 32, 32, 5},  {gfx::gfxShipHullFront, 32, 32, 16, 4},
    {gfx::gfxShipCabinRear, 32, 16, 8, 3},  {gfx::gfxShipCabinFront, 32, 16, 8, 3},
    {gfx::gfxShipNoseLamp, 8, 16, 2, 1},    {gfx::gfxShipExtraWide, 32, 16, 8, 3},
    {gfx::gfxShipExtraSmall, 16, 16, 4, 2}, {gfx::gfxShipSteam, 16, 8, 8, 1},
};
constexpr int kBodyParts = 5;  // parts 0-4; 5-7 only while boarding
constexpr int kSteam = 7;

const gfx::GfxData& graphicOf(int part) { return gfx::staticGfxData[kParts_[part].graphic]; }
const gfx::GfxData& paletteGraphic() { return graphicOf(0); }

// ---------------------------------------------------------------- parts

void copyFrame(int part, uint16_t frame) {
    const PartState& p = state.states[part];
    const gfx::GfxData& g = graphicOf(part);
    if (p.tile < 0 || frame >= g.frameCount) return;
    korri::utils::memcpy32(tiles::objTileMem(p.tile), gfx::frameWords(g, frame), g.frameSize);
}

// Takes the part's tiles; a run the tile manager cannot give is not used
// (the part stays undrawn) rather than drawing over another owner's tiles.
void allocPart(int part) {
    PartState& p = state.states[part];
    // A held part is left alone. A failed try keeps the tile negative, so a later call tries
    // again; the shortage is logged once, not on each try.
    if (p.tile >= 0) return;
    const PartSpec& spec = kParts_[part];
    const int tile = tiles::tryAllocObjTiles(spec.tiles, spec.shift);
    if (tile < 0) {
        if (!state.tileShortageLogged) {
            state.tileShortageLogged = true;
            korri::logf("Ship: no sprite tiles for part %d, not drawn", part);
        }
        return;
    }
    const prop::SpriteWords w = prop::spriteWords(spec.graphic, 2);
    p.tile = static_cast<int16_t>(tile);
    p.attr0 = w.attr0;
    p.attr1 = w.attr1;
    // The bank goes into the word here, so takePalette has to run before a part is taken.
    p.attr2 = static_cast<uint32_t>(tile) | kPriority2 | static_cast<uint32_t>(state.bank & 31) << 16;
    p.dirty = 1;
    if (part == kSteam) {
        // All four pieces at once.
        const gfx::GfxData& g = graphicOf(kSteam);
        korri::utils::memcpy32(tiles::objTileMem(tile), gfx::frameWords(g, 0), g.frameSize * g.frameCount);
        p.dirty = 0;
    }
}

void freePart(int part) {
    PartState& p = state.states[part];
    if (p.tile >= 0) tiles::freeObjTiles(p.tile);
    p.tile = -1;
}

// Forgets the tiles without giving them back, so it belongs only where none are held: at creation,
// or on resume after suspend has released them.
void emptyParts() {
    for (PartState& p : state.states) p = {};
}

void takePalette() {
    const gfx::GfxData& g = paletteGraphic();
    state.bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
}

void releasePalette() { gfx::releaseObjPal(&gfx::palUsages[paletteGraphic().paletteId]); }

void instaload(Ship& s) {
    for (int part = 0; part < kBodyParts; ++part) allocPart(part);
    s.loadStep = kBodyParts;
}

uint8_t poseOf(const Ship& s) { return static_cast<uint8_t>(prop::graphicFrame(s.anim)); }

Vec2i partOffset(int part, uint8_t pose) {
    switch (part) {
        case 0: return {0, 0};
        case 1: return {64, 0};
        case 2: return {18, -16};
        case 3: return {50, -16};
        case 4: return pose == 4 ? Vec2i{96, 16} : pose == 5 ? Vec2i{96, 24} : Vec2i{96, 12};
        case 5: return pose == 4 ? Vec2i{0, 32} : pose == 5 ? Vec2i{64, 32} : Vec2i{32, -32};
        case 6: return pose == 4 ? Vec2i{32, 32} : pose == 11 ? Vec2i{0, 0} : Vec2i{64, -32};
        default: return {48, 32};
    }
}

// Every part's frame from the pose table (dirty when it changed) and its
// offset from the base point, with the bounce's and take-off's added.
void placeParts(Ship& s, Vec2i extra) {
    const uint8_t pose = std::min<uint8_t>(poseOf(s), kPoses - 1);
    for (int part = 0; part < kParts; ++part) {
        PartState& p = state.states[part];
        const uint8_t frame = data[pose][part];
        // Only a changed frame is copied again: from pose 1 to 2 parts 1 and 4 keep their frames,
        // while 0, 2, 3, 5 and 6 turn dirty.
        if (frame != p.frame) {
            p.frame = frame;
            if (part != kSteam) p.dirty = 1;
        }
        const Vec2i at = partOffset(part, pose);
        p.x = at.x + extra.x;
        p.y = at.y + extra.y;
    }
}

void releaseAll() {
    for (int part = 0; part < kParts; ++part) {
        freePart(part);
        state.states[part].frame = kHidden;
    }
    releasePalette();
    dust::unloadShipDust();
}

// ---------------------------------------------------------------- the slots

const char* getName() { return "Ship"; }

bool canSpawn(const systems::levels::SpawnInfo* info) {
    const auto proc = info ? info->procAs<systems::levels::DestinationProc>() : nullptr;
    if (!proc) return true;
    bool ok = false;
    uint32_t destination = 0;
    proc(&ok, &destination);
    return ok;
}

void create(Actor* actor, uint32_t) {
    Ship& s = actorsys::startData<Ship>(actor);
    const Vec2i spawn = {actor->body.x >> 8, actor->body.y >> 8};
    state.curShip = actorsys::ActorRef(actor);
    s.entityProc = prop::entityProc<systems::levels::DestinationProc>(actor);
    // For a spawn point of (200, 100) the parts are laid out from (149, 92), while the body, used
    // for the interaction test, starts at (176, 92) and is 64 x 32. Whatever moves the ship has to
    // move both.
    state.shipPos = {spawn.x - 51, spawn.y - 8};
    takePalette();
    emptyParts();
    prop::startAnim(s.anim, gfx::animShipParked);
    actor->body.x -= 24 * 256;
    actor->body.y -= 8 * 256;
    actor->body.w = 64;
    actor->body.h = 32;
    actor->layer = kLayer;
    // The ship counts as lost when the saved point belongs to another level. Point 0 and points
    // past the table leave it a normal ship, and the range test keeps the lookup inside the table.
    const uint32_t shipPoint = savedata::sav.shipPoint;
    if (shipPoint != 0 && shipPoint < static_cast<uint32_t>(systems::levels::kLevelPointCount) &&
        systems::levels::levelPointLevels[shipPoint] != systems::world::state.currentLevelId) {
        s.lost = true;
        prop::startAnim(s.anim, gfx::animShipLost);
    }
    s.interactable = true;
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t sx = spawn.x - camera.x;
    const int32_t sy = spawn.y - camera.y;
    // When the spawn point is on screen the body parts are taken at once, so the ship does not
    // build up in view; otherwise update takes one part a frame.
    if (sx >= 0 && sx < 320 && sy >= 0 && sy <= 179) instaload(s);
}

void destroy(Actor* actor) {
    prop::clearInteractor(actor);
    releaseAll();
    if (state.curShip.get() == actor || !state.curShip.get()) state.curShip = {};
}

void update(Actor* actor) {
    Ship& s = shipOf(actor);
    const drune::types::Body player = prop::playerBody(0);
    // shipPos is in whole pixels and the call works on 24.8 values, so it is scaled by 256 and
    // shifted back. Being kept apart from the body, it needs this step of its own.
    drune::types::Vec2f pos = {state.shipPos.x * 256, state.shipPos.y * 256};
    systems::world::moveToCorrectUniverse(pos, {player.x, player.y});
    state.shipPos = {pos.x >> 8, pos.y >> 8};
    if (s.interactable) {
        if (prop::canInteract(0) && prop::overlaps(player, actor->body)) {
            if (!prop::interactorOf(0) || aiutils::isCloserToPlayerThanInteractor(actor, 0))
                prop::setInteractor(0, actor);
        } else if (prop::interactorOf(0) == actor) {
            prop::setInteractor(0, nullptr);
        }
    }
    if (s.loadStep < kBodyParts) allocPart(static_cast<int>(s.loadStep++));
    drune::anims::update(s.anim);
    Vec2i extra = {};
    // Plays the 20 offsets once, one per update: after index 19 it goes to -1, which means no
    // bounce.
    if (s.bounceIndex >= 0) {
        extra.y += bounceOffsets[s.bounceIndex];
        s.bounceIndex = s.bounceIndex >= 19 ? -1 : s.bounceIndex + 1;
    }
    if (s.takeoffIndex >= 0) {
        extra.x += takeoffOffsets[s.takeoffIndex].x;
        extra.y += takeoffOffsets[s.takeoffIndex].y;
        // Stops at the last entry, so the ship holds that offset from then on. Offsets count from
        // the base point and do not add up.
        s.takeoffIndex = std::min<int64_t>(s.takeoffIndex + 1, 22);
    }
    placeParts(s, extra);
}

// One sprite entry of a part: the words with the screen position.
void putEntry(const PartState& p, uint32_t tileOffset, int32_t x, int32_t y) {
    // The position goes in the upper half of a word, cut to 16 bits so a negative one does not
    // spill: -5 becomes 0xFFFB. Callers check for a free entry first.
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | (p.attr0 & 0xFFFF);
    e.attr1 = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | (p.attr1 & 0xFFFF);
    e.attr2 = p.attr2 + tileOffset;
}

void drawPart(int part) {
    PartState& p = state.states[part];
    if (p.tile < 0 || p.frame == kHidden) return;
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = state.shipPos.x + p.x - camera.x;
    const int32_t y = state.shipPos.y + p.y - camera.y;
    const PartSpec& spec = kParts_[part];
    if (x < -spec.w || x >= 320 || y < -spec.h || y >= 180) return;
    if (part == kSteam) {
        // The steam needs four entries and is drawn whole or not at all. Its pieces lie 2 tiles
        // apart; the last entry repeats the third piece, further right and higher up.
        if (drune::objs::objNum < 4) return;
        putEntry(p, 0, x, y);
        putEntry(p, 2, x + 16, y);
        putEntry(p, 4, x + 32, y);
        putEntry(p, 4, x + 46, y - 11);
        return;
    }
    if (drune::objs::objNum < 1) return;
    putEntry(p, 0, x, y);
    // The early returns above keep dirty set, so a frame changed while off screen is copied when
    // the part is next drawn.
    if (p.dirty) {
        copyFrame(part, p.frame);
        p.dirty = 0;
    }
}

void draw(Actor* actor) {
    Ship& s = shipOf(actor);
    const bool blinkedOut = s.lost && systems::world::state.globalTimer % 20 <= 9;
    if (!blinkedOut)
        for (int part : {7, 0, 1, 2, 3, 4, 5, 6}) drawPart(part);
    if (prop::interactorOf(0) == actor) {
        const Vec2i at = prop::screenOf(actor);
        prop::drawTalkArrow(at.x + 36, at.y - 17, 0);
    }
}

void suspend(Actor* actor) {
    releaseAll();
    shipOf(actor).loadStep = 0;
}

void resume(Actor* actor) {
    Ship& s = shipOf(actor);
    takePalette();
    emptyParts();
    // Only the body parts come back. If boarding was under way, parts 5-7 have no tiles and stay
    // undrawn.
    instaload(s);
    const uint8_t pose = std::min<uint8_t>(poseOf(s), kPoses - 1);
    for (int part = 0; part < kParts; ++part) {
        state.states[part].frame = data[pose][part];
        // The new tiles do not hold the frames yet, so these must be copied even if the pose did
        // not change; placeParts alone would see no difference.
        state.states[part].dirty = 1;
    }
    placeParts(s, {});
}

void wrap(Actor*, int64_t dx, int64_t dy) {
    state.shipPos.x += static_cast<int32_t>(dx);
    state.shipPos.y += static_cast<int32_t>(dy);
}

void interact(Actor* actor) {
    Ship& s = shipOf(actor);
    if (s.lost) {
        starters::runPlayerLostShip();
        return;
    }
    // Cleared before the script starts, so update cannot offer the ship again during boarding. A
    // lost ship skips this and can be asked again.
    s.interactable = false;
    prop::clearInteractor(actor);
    if (systems::world::state.currentLevelId == kLunarPenEscape && savedata::sav.lunarPenStage == kLunarPenBoardingStage)
        starters::runLunarPen_BoardingShip();
    else
        starters::runPlayerEnterShip();
    if (!s.entityProc) return;
    bool ok = false;
    uint32_t destination = 0;
    s.entityProc(&ok, &destination);
    // A destination of 0 saves nothing. The save point has to be set before save writes the data.
    if (destination != 0) {
        toasts::showSavingToast(100);
        systems::player::setSavePoint(static_cast<int32_t>(destination));
        savedata::save();
    }
}

// ---------------------------------------------------------------- script steps

Ship* liveShip() {
    Actor* a = curShip();
    return a ? &shipOf(a) : nullptr;
}

void startShipAnim(uint16_t anim) {
    if (Ship* s = liveShip()) prop::startAnim(s->anim, anim);
}

void say(uint16_t text) {
    cs::preSay(kPlayerSpeaker);
    drune::tte_rtl::copyString(utils::commonTextBuffer, utils::kCommonTextBufferSize,
                               drune::translations::getText(text, getLanguage()));
    systems::overlay::dialogue::doReveal();
    cs::postSay();
}

// The picnic in the garden topples and two chairs fly off.
void topplePicnic() {
    namespace garden = actors::gardenfurniture;
    Actor* picnic = garden::findGardenFurniture();
    if (!picnic) return;
    garden::picnicOf(picnic).frame = garden::kPicnicToppled;
    struct Throw {
        Vec2i at;
        uint16_t anim;
        int64_t entry;
        Vec2i velocity;
    };
    constexpr Throw kThrows[2] = {{{1291, 547}, gfx::animChairTurnA, 13, {563, -819}},
                                  {{1345, 549}, gfx::animChairTurnB, 0, {409, -691}}};
    // A reference and not a pointer, since the wait below lets frames pass and the chair may be
    // gone. It holds the first chair that could be made, so if chair one fails, chair two gets the
    // later push.
    actorsys::ActorRef first;
    for (const Throw& t : kThrows) {
        Actor* chair = actorsys::createImpl(&garden::GardenChairImpl, {t.at.x * 256, t.at.y * 256}, 0);
        if (!chair) continue;
        garden::startAnimAt(chair, t.anim, t.entry);
        garden::setPriority(chair, 1);
        garden::chairOf(chair).vx = t.velocity.x;
        garden::chairOf(chair).vy = t.velocity.y;
        if (!first) first = actorsys::ActorRef(chair);
    }
    if (Actor* astronomer = links::findAstronomer()) {
        cs::wait(47);
        links::astronomerWatchesTakeoff(astronomer);
        if (Actor* chair = first.get()) {
            garden::chairOf(chair).vx += 256;
            garden::chairOf(chair).vy = -512;
        }
    }
}

}  // namespace

constexpr ActorImpl ShipImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .wrap = wrap,
    .interact = interact,
    .canSpawn = canSpawn,
};

#define H kHidden
// Rows are poses, columns parts, H hidden. Pose 4 alone shows the steam; poses 6 to 8 hide the
// lamp, and 9 and 10 both cabin parts.
constexpr uint8_t data[kPoses][kParts] = {
    {0, 0, 0, 0, 0, H, H, H}, {1, 1, 1, 1, 0, 0, 0, H}, {2, 1, 2, 2, 0, 1, 1, H}, {3, 1, 3, 3, 0, 2, 2, H},
    {4, 2, 4, 4, 1, 3, 3, 0}, {5, 3, 5, 5, 2, 4, H, H}, {6, 4, 6, 6, H, H, H, H}, {7, 5, 7, 7, H, H, H, H},
    {8, 6, 8, 8, H, H, H, H}, {9, 7, H, H, 3, H, H, H}, {10, 8, H, H, 3, H, H, H}, {11, 9, 9, 9, 4, H, 4, H},
};
#undef H

// Positive is down: the ship sinks 6 pixels, springs up 5 and ends at 0, so it rests where it
// began. The limit of 19 in update is this table's last index.
constexpr int32_t bounceOffsets[20] = {2, 4, 5, 6, 5, 4, 3, 2, 1, -1, -3, -5, -4, -3, -2, -1, 0, 1, 1, 0};
// The ship dips first, then rises, and shifts sideways from entry 10 on. The limit of 22 in update
// is the last index here.
constexpr Vec2i takeoffOffsets[23] = {{0, 1},   {0, 1},   {0, 2},   {0, 2},   {0, 2},   {0, 1},  {0, 0},  {0, -2},
                                      {0, -4},  {0, -5},  {10, -6}, {10, -7}, {10, -8}, {10, -9}, {10, -6}, {10, -7},
                                      {10, -8}, {10, -9}, {16, -6}, {16, -7}, {16, -8}, {16, -9}, {-2, -18}};

Actor* curShip() { return state.curShip.get(); }
Ship& shipOf(Actor* actor) { return actorsys::dataOf<Ship>(actor); }

void PlayerEnterShip(drune::lib::lcoro::Coro&) {
    namespace player = systems::player;
    auto& inputLock = systems::playerinput::inputLock;
    // A count and not a flag, so it nests with other locks; the decrement near the end must be
    // reached or input stays locked.
    ++inputLock;
    links::updateMoneyQuests();
    cs::wait(2);
    // Copied once, so the camera and the dust keep their place even if the ship goes away during
    // the script.
    const Vec2i ship = state.shipPos;
    const bool garden = systems::world::state.currentPlanet == kGardenPlanet;
    if (garden) savedata::sav.outpostStage = std::max(savedata::sav.outpostStage, kOutpostBoardedStage);
    drune::systems::camera::lookAt(ship.x + (garden ? 70 : 52), ship.y + 8, 16, false);
    player::runTo(ship.x + 65, ship.x + 69);
    // Waits at least one frame, so the run can start before it is asked about.
    do cs::wait(1);
    while (player::isRunning());
    cs::wait(4);
    player::playEnterDoor(6);
    cs::wait(10);
    drune::audio::setMusicFade(5, 153);
    drune::audio::playJingle(kBoardingJingle, 1);
    cs::wait(4);
    // Taken ahead of the boarding animation, whose poses show them, and one a frame to spread the
    // work.
    for (int part = 5; part < kParts; ++part) {
        if (curShip()) allocPart(part);
        cs::wait(1);
    }
    startShipAnim(gfx::animShipBoarding);
    cs::wait(26);
    if (Ship* s = liveShip()) s->bounceIndex = 0;
    cs::wait(6);
    dust::loadShipDust();
    dust::createShipDustPuff(dust::packPosition(static_cast<uint32_t>(ship.x + 20), static_cast<uint32_t>(ship.y - 12)), 2);
    cs::wait(40);
    for (int part = 5; part < kParts; ++part) {
        if (curShip()) freePart(part);
        cs::wait(1);
    }
    startShipAnim(gfx::animShipTakeoff);
    if (Ship* s = liveShip()) s->takeoffIndex = 0;
    drune::systems::rumbler::quickRumble(102, 0, 0, 0, -1);
    cs::wait(66);
    // The freed parts stop being drawn because their tile is -1. loadStep is already at its end,
    // so update does not take them again.
    if (curShip())
        for (int part : {0, 1, 4}) freePart(part);
    dust::createShipDustBurst(dust::packPosition(static_cast<uint32_t>(ship.x + 46), static_cast<uint32_t>(ship.y - 19)), 3);
    drune::systems::rumbler::quickRumble(256, 12, 5, 0, -1);
    // topplePicnic waits 47 frames of its own when the astronomer is there, so the garden's total
    // time is not fixed.
    if (garden) {
        topplePicnic();
        cs::wait(25);
    } else {
        cs::wait(45);
    }
    drune::audio::stopSong(4);
    drune::systems::transition::closingFade(8, nullptr);
    cs::wait(32);
    cs::wait(10);
    systems::altars::itemTaken = false;
    player::setStateAll();
    --inputLock;
    goToNavigator();
    drune::scenes::cancelSfxOnSceneChange = true;
}

void PlayerLostShip(drune::lib::lcoro::Coro&) {
    auto& inputLock = systems::playerinput::inputLock;
    ++inputLock;
    cs::wait(40);
    const uint32_t point = savedata::sav.shipPoint;
    uint8_t planet = 0;
    // Both lookups are checked, so a point or level outside its table leaves planet 0.
    if (point < static_cast<uint32_t>(systems::levels::kLevelPointCount)) {
        const int32_t level = systems::levels::levelPointLevels[point];
        if (level >= 0 && level < systems::levels::kLevelCount) planet = systems::levels::levelPlanets[level];
    }
    const char* place = locations::getLocationName(locations::getLocationByPlanet(planet));
    cs::preSay(kPlayerSpeaker);
    // The translated text is the format, so in each language it has to take exactly one string,
    // the place. A long result is cut at the buffer's size.
    std::snprintf(utils::commonTextBuffer, utils::kCommonTextBufferSize,
                  drune::translations::getText(txtdeduver_ohmyshipisstillats, getLanguage()), place);
    systems::overlay::dialogue::doReveal();
    cs::postSay();
    say(txtdeduver_icanreturntoitbyholdingselectfor3seconds);
    --inputLock;
}

void moduleInit() { state = State{}; }
WENDLE_MODULE(565, actors_ship, moduleInit)
WENDLE_MODULE_STATE(actors_ship, state)

}  // namespace actors::ship
