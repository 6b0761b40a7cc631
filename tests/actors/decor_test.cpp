// The decorations: static sprites sharing one graphic's tiles and palette,
// the table giving a place back from its middle, their layer and priority
// bits and the ninth graphic a level may not show; the shack sign's
// priority by the player's feet and its mirrored half; the tutorial circle
// shown only with its flag; the arcade cabinet's talk arrow and script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "actors/decor/dozidozivocab.h"
#include "actors/decor/shacksign.h"
#include "actors/decor/staticsprite.h"
#include "actors/decor/tutorialcircle.h"
#include "actors/example/lantern.h"
#include "actors/prop.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "prop_fixture.h"
#include "scripts/echelonresidentialscripts.h"
#include "systems/cutscene.h"

namespace proptest {
namespace {

namespace ss = actors::staticsprite;
namespace gfx = korri::graphics;

constexpr uint16_t kCircleKind = 49, kStaticKind = 101, kSignKind = 123, kCabinetKind = 183;
constexpr uint16_t kLeaf = gfx::gfxCouncilTrapdoor, kCrest = gfx::gfxCouncilCrest, kSlime = gfx::gfxSlimeWide;
// The graphic number takes bits 2 to 15, so it has to stay within 14 bits: bit 16 and those above
// it choose layer and priority, and bit 0 is used below to mirror a sprite.
constexpr uint32_t graphicParam(uint16_t g) { return static_cast<uint32_t>(g) << 2; }

// The sprite entries drawn last frame whose tile is `tile`.
std::vector<OBJ_ATTR> drawnWithTile(int tile) {
    std::vector<OBJ_ATTR> found;
    // Entries are handed out from the end of the table downwards, so those of the last drawn frame
    // lie between objNumPrev and kObjCount.
    for (int64_t i = drune::objs::objNumPrev; i < drune::objs::kObjCount; ++i) {
        const OBJ_ATTR& e = korri::kit::oamMem()[i];
        if (static_cast<int>(e.attr2 & 0x7FF) == tile) found.push_back(e);
    }
    return found;
}
int16_t xOf(const OBJ_ATTR& e) { return static_cast<int16_t>(e.attr1 >> 16); }
// The shift binds tighter than the mask, so this reads bits 11 and 12, just above the 11 tile bits
// that 0x7FF keeps.
int priorityOf(const OBJ_ATTR& e) { return static_cast<int>(e.attr2 >> 11 & 3); }

// Compares the pixels in tile memory with one frame of the graphic. frameSize counts 4-byte words,
// hence the factor 4 for memcmp.
bool tilesShow(int tile, uint16_t graphic, int frame) {
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    return std::memcmp(korri::kit::obj_tile_manager::objTileMem(tile), gfx::frameWords(g, frame), g.frameSize * 4) == 0;
}

using Decor = PropTest;

TEST_F(Decor, StaticSpritesOfOneGraphicShareTilesPaletteAndAnimation) {
    add(kStaticKind, 120, 150, graphicParam(kLeaf));
    add(kStaticKind, 200, 150, graphicParam(kLeaf) | 1);
    add(kStaticKind, 280, 150, graphicParam(kCrest));
    open(160);
    EXPECT_EQ(ss::state.count, 2);
    EXPECT_EQ(ss::state.entries[0].users, 2);
    const int tile = ss::tileOf(ss::state.entries[0].packed);
    const gfx::GfxData& g = gfx::staticGfxData[kLeaf];
    // The entity's position is the sprite's centre while the body holds the top left corner, so
    // half the graphic's size comes off.
    EXPECT_EQ(actorOf(0)->body.x, px(120 - g.width / 2));
    EXPECT_EQ(actorOf(0)->body.y, px(150 - g.height / 2));
    frame();
    const std::vector<OBJ_ATTR> leaves = drawnWithTile(tile);
    ASSERT_EQ(leaves.size(), 2u);
    // attr2 carries the tile and priority bits, so equality shows that both sprites draw from the
    // same tiles. The XOR below leaves the bits that differ, and the mirror bit must be one of
    // them, because the second parameter has bit 0 set.
    EXPECT_EQ(leaves[0].attr2, leaves[1].attr2);
    EXPECT_NE((leaves[0].attr1 ^ leaves[1].attr1) & actors::prop::kHFlip, 0u);
    // An animation started on one shows on both: the shared tiles change.
    EXPECT_TRUE(tilesShow(tile, kLeaf, 0));
    ss::setAnim(actorOf(0), 1105);
    // The animation was set on the first sprite; 20 frames on, the shared tiles hold the leaf's
    // frame 4.
    frames(20);
    EXPECT_TRUE(tilesShow(tile, kLeaf, 4));
    EXPECT_EQ(drawnWithTile(tile).size(), 2u);
}

TEST_F(Decor, ReleasingAGraphicFromTheMiddleKeepsTheOthers) {
    open(40);
    const uint32_t a = ss::acquireGraphic(kLeaf);
    const uint32_t b = ss::acquireGraphic(kCrest);
    const uint32_t c = ss::acquireGraphic(kSlime);
    // A second request for the crest adds a user and hands back the same packed value, so the
    // first release below leaves the entry in place and the second removes it.
    EXPECT_EQ(ss::acquireGraphic(kCrest), b);
    ss::releaseGraphic(kCrest);
    EXPECT_EQ(ss::state.count, 3) << "one user left";
    ss::releaseGraphic(kCrest);
    ASSERT_EQ(ss::state.count, 2);
    EXPECT_EQ(ss::state.entries[0].graphic, kLeaf);
    EXPECT_EQ(ss::state.entries[0].packed, a);
    // The slime moves down from index 2 to 1 with its packed value unchanged. Sprites that already
    // draw from that tile would show wrong pixels if the move altered it.
    EXPECT_EQ(ss::state.entries[1].graphic, kSlime);
    EXPECT_EQ(ss::state.entries[1].packed, c);
    // The crest's palette is the council's, which the leaf keeps.
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[gfx::staticGfxData[kCrest].paletteId]), 1);
    EXPECT_EQ(ss::acquireGraphic(kSlime), c);
    ss::releaseGraphic(0x3FFF);  // not in the table: nothing
    EXPECT_EQ(ss::state.count, 2);
}

TEST_F(Decor, LayerAndPriorityFollowTheParameterBitsAndBit27Wins) {
    struct Case {
        const char* name;
        // Bit 16 alone puts the sprite in front. A number from bit 17 up is taken as the layer and
        // gives priority 2 whatever bit 16 says. Bit 27 changes the priority to 3 and leaves the
        // layer as the other bits chose it. 77 << 17 reaches bit 23, so the two do not overlap.
        uint32_t bits;
        uint8_t layer;
        int priority;
    } cases[] = {
        {"behind", 0, 50, 3},
        {"in front", 1u << 16, 150, 1},
        {"a layer of its own", 77u << 17, 77, 2},
        {"a layer, and the front bit ignored", 1u << 16 | 77u << 17, 77, 2},
        {"priority 3 over a layer", 77u << 17 | 1u << 27, 77, 3},
        {"priority 3 over the front", 1u << 16 | 1u << 27, 150, 3},
    };
    for (const Case& c : cases) add(kStaticKind, 160, 150, graphicParam(kCrest) | c.bits);
    open(160);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        Actor* a = actorOf(static_cast<int>(i));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->layer, cases[i].layer);
        EXPECT_EQ(a->flags, systems::actors::afNotObstacle);
    }
    frame();
    std::vector<int> priorities;
    for (const OBJ_ATTR& e : drawnWithTile(ss::tileOf(ss::state.entries[0].packed))) priorities.push_back(priorityOf(e));
    // Sorted, since the order of the entries is not what is tested: the cases give 3, 1, 2, 2, 3,
    // 3.
    std::sort(priorities.begin(), priorities.end());
    EXPECT_EQ(priorities, (std::vector<int>{1, 2, 2, 3, 3, 3}));
}

TEST_F(Decor, ANinthGraphicIsLoggedAndNotDrawn) {
    const uint16_t graphics[] = {kLeaf, kCrest, kSlime, gfx::gfxSlimeNarrow, gfx::gfxCoreBreach,
                                 gfx::gfxShackSign, gfx::gfxArcadeCabinet, gfx::gfxMagicHerb};
    int16_t y = 40;
    for (uint16_t g : graphics) add(kStaticKind, 160, y += 16, graphicParam(g));
    add(kStaticKind, 160, 170, graphicParam(gfx::gfxTutorialCircle));
    // Cleared before open(), because the refusal is logged while the level's actors are made.
    host.clearLog();
    open(160);
    EXPECT_EQ(ss::state.count, 8);
    EXPECT_NE(actorOf(8), nullptr);
    EXPECT_EQ(std::count(host.logs.begin(), host.logs.end(),
                         "StaticSprite: graphic " + std::to_string(gfx::gfxTutorialCircle) +
                             " would be the 9th in the level; it is not drawn."),
              1);
    frame();
    systems::actors::destroyActor(actorOf(8));  // gives back nothing it did not take
    EXPECT_EQ(ss::state.count, 8);
}

TEST_F(Decor, TheShackSignIsInFrontOfFeetUpOnItsLineAndBehindFeetBelowIt) {
    add(kSignKind, 160, 150);
    open(160);
    Actor* sign = actorOf(0);
    ASSERT_NE(sign, nullptr);
    const int32_t line = sign->body.y + 22 * 256;  // the sign's top plus 22 px
    // Body positions are in 1/256 px, so line + 1 is the smallest step below the line: feet
    // exactly on it still count as up, one unit more puts them below.
    struct Case {
        int32_t feet;
        int priority;
    } cases[] = {{line - 256, 1}, {line, 1}, {line + 1, 2}, {line + 20 * 256, 2}};
    for (const Case& c : cases) {
        // Solves feet = y + h * 256 for y, as the body's height is in whole pixels. update() is
        // called directly so that no frame moves the player in between.
        player::state.body.y = c.feet - player::state.body.h * 256;
        actors::shacksign::ShackSignImpl.update(sign);
        EXPECT_EQ(actors::shacksign::priorityOf(sign), c.priority) << (c.feet - line);
    }
    // Two halves, the right one the mirror image.
    drune::objs::objNum = drune::objs::kObjCount;
    actors::shacksign::ShackSignImpl.draw(sign);
    const OBJ_ATTR& left = korri::kit::oamMem()[drune::objs::kObjCount - 1];
    const OBJ_ATTR& right = korri::kit::oamMem()[drune::objs::kObjCount - 2];
    EXPECT_EQ(xOf(right) - xOf(left), 64);
    EXPECT_EQ(left.attr1 & actors::prop::kHFlip, 0u);
    EXPECT_NE(right.attr1 & actors::prop::kHFlip, 0u);
    EXPECT_EQ(left.attr2, right.attr2);
}

TEST_F(Decor, TheTutorialCircleShowsOnlyWhileItsFlagIsSet) {
    add(kCircleKind, 160, 150);
    open(160);
    Actor* ring = actorOf(0);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->body.w, 32);
    EXPECT_EQ(ring->body.h, 64);
    auto shown = [] {
        int n = 0;
        for (int64_t i = drune::objs::objNumPrev; i < drune::objs::kObjCount; ++i)
            n += (korri::kit::oamMem()[i].attr0 & 0xC000) == 0x8000 &&
                 (korri::kit::oamMem()[i].attr1 & 0xC000) == 0xC000;  // a tall 32 x 64 entry
        return n;
    };
    frame();
    EXPECT_EQ(shown(), 0);
    // The flag is looked at again in later frames, so setting or clearing it takes effect with the
    // next frame and the actor need not be made anew.
    actors::tutorialcircle::isShown = true;
    frame();
    EXPECT_EQ(shown(), 1);
    actors::tutorialcircle::isShown = false;
    frame();
    EXPECT_EQ(shown(), 0);
}

TEST_F(Decor, TheCabinetTakesTheArrowFromAFartherInteractorGivesItToANearerAndStartsItsScript) {
    add(kCabinetKind, 160, kFloorY - 32);
    open(160 + 50);  // beside it, within its 30 px reach
    Actor* cabinet = actorOf(0);
    ASSERT_NE(cabinet, nullptr);
    frames(4);
    EXPECT_EQ(actors::prop::interactorOf(0), cabinet);
    // A nearer interactor takes the player; the cabinet does not take it back.
    Actor* nearer = systems::actors::createImpl(&actors::example::LanternImpl, {px(210 - 8), px(kFloorY - 16)}, 0);
    // The lantern sits at the player's centre, 210, and the cabinet 50 px away. Moved to x 290 the
    // lantern is about 80 px off, so the cabinet is then the nearer of the two.
    actors::prop::setInteractor(0, nearer);
    frame();
    EXPECT_EQ(actors::prop::interactorOf(0), nearer);
    // A farther one loses it to the cabinet.
    nearer->body.x = px(290);
    frame();
    EXPECT_EQ(actors::prop::interactorOf(0), cabinet);
    // Out of reach: it lets go.
    placePlayer(160 + 32 + 30 + 20);
    frame();
    EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
    host.clearLog();
    actors::dozidozivocab::DozidOzivocabImpl.interact(cabinet);
    EXPECT_EQ(systems::cutscene::currentScript.proc, &scripts::echelonresidentialscripts::StartDozidOzivo);
}

}  // namespace
}  // namespace proptest
