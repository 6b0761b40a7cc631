/*
 * Tests how sprite entries are handed out from 255 downwards within a frame, and what oamUpdate
 * leaves behind when it ends one. Entries and affine matrices share the same memory: matrix m lies
 * in the fill fields of entries 4m to 4m + 3, so drawing may touch attr0 to attr2 only. The last
 * test adds the delay-draw queue, whose entries are allocated when drawSystems runs.
 */
#include <gtest/gtest.h>

#include "drune/objs.h"
#include "drune/systems.h"
#include "game_test.h"
#include "korri/kit/oam.h"
#include "systems/delaydraw.h"

namespace {

namespace objs = drune::objs;
namespace delaydraw = systems::delaydraw;

class Sprites : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        oam = korri::kit::oamMem();
    }
    void drawSprite(uint32_t tag) {
        const int64_t i = objs::objAlloc();
        oam[i].attr0 = tag;
        oam[i].attr1 = tag;
        oam[i].attr2 = tag;
    }
    OBJ_ATTR* oam = nullptr;
};

TEST_F(Sprites, EntriesFromTheTopAndUnusedOnesHidden) {
    for (int i = 0; i < 256; ++i) EXPECT_EQ(oam[i].attr0, ATTR0_HIDE);
    drawSprite(1);
    drawSprite(2);
    drawSprite(3);
    EXPECT_EQ(oam[255].attr0, 1u);
    EXPECT_EQ(oam[253].attr0, 3u);
    objs::oamUpdate();
    drawSprite(7);
    objs::oamUpdate();
    // The second frame used one entry; 254 and 253 held tags 2 and 3 from the first and must be
    // hidden, not left standing.
    EXPECT_EQ(oam[255].attr0, 7u);
    EXPECT_EQ(oam[254].attr0, ATTR0_HIDE);
    EXPECT_EQ(oam[253].attr0, ATTR0_HIDE);

    for (int i = 0; i < 256; ++i) objs::objAlloc();
    EXPECT_EQ(objs::objAlloc(), 0);  // the 257th shares entry 0
    // Matrices 58 to 63 are presets, so only 0 to 57 are handed out before the count wraps.
    for (int i = 0; i < 58; ++i) EXPECT_EQ(objs::objAffAlloc(), i);
    EXPECT_EQ(objs::objAffAlloc(), 0);
}

TEST_F(Sprites, PresetMatricesSurviveEntryWrites) {
    OBJ_AFFINE* aff = korri::kit::affineMem();
    const int32_t expected[6][4] = {{181, 181, -181, 181}, {0, 256, -256, 0},    {-181, 181, 181, 181},
                                    {-181, -181, -181, 181}, {0, -256, 256, 0}, {181, -181, 181, 181}};
    // Writing all 256 entries includes 232 to 255, the ones that carry matrices 58 to 63.
    for (int i = 0; i < 256; ++i) drawSprite(0x1234);
    for (int m = 0; m < 6; ++m) {
        const OBJ_AFFINE& a = aff[58 + m];
        EXPECT_EQ((std::vector<int32_t>{a.pa, a.pb, a.pc, a.pd}),
                  (std::vector<int32_t>(expected[m], expected[m] + 4)))
            << 58 + m;
    }
}

TEST_F(Sprites, DelayedEntriesGoBelowEverythingDrawnThatFrame) {
    openDelayDrawSys();
    EXPECT_TRUE(delaydraw::isOpen());
    OBJ_ATTR* early = delaydraw::getDelayedObj();
    early->attr0 = early->attr1 = early->attr2 = 42;
    early->fill = 999;  // never copied
    drawSprite(1);
    drawSprite(2);
    drune::systems::drawSystems();
    // Entries 255 and 254 went to the direct sprites, so the queued one lands on 253.
    EXPECT_EQ(oam[253].attr0, 42u);
    EXPECT_EQ(oam[253].fill, -181);  // matrix 63's pb stays
    EXPECT_EQ(objs::objNum, 253);
    EXPECT_EQ(delaydraw::delayedObjs.count, 0);

    // With no entries left, the queue is dropped and still emptied.
    objs::oamUpdate();
    objs::objAlloc(256);
    delaydraw::getDelayedObj()->attr0 = 5;
    drune::systems::drawSystems();
    EXPECT_EQ(objs::objNum, 0);
    EXPECT_EQ(delaydraw::delayedObjs.count, 0);

    // Requests beyond 64 in a frame get an entry that is never drawn.
    objs::oamUpdate();
    for (int i = 0; i < 64; ++i) delaydraw::getDelayedObj()->attr0 = 100 + i;
    OBJ_ATTR* extra = delaydraw::getDelayedObj();
    extra->attr0 = 7777;
    drune::systems::drawSystems();
    // Only the 64 queued entries were allocated, 256 - 64 = 192; the 65th request took none.
    EXPECT_EQ(objs::objNum, 256 - 64);
    for (int i = 0; i < 256; ++i) EXPECT_NE(oam[i].attr0, 7777u);
}

}  // namespace
