/*
 * Checks the per-line horizontal shake of one sprite by raising the horizontal-blank interrupt by
 * hand and reading the sprite's x after each line. The fixture opens the glitcher system first; a
 * test then places a sprite entry, points the effect at it and compares 180 lines of x values with
 * the expected shifts.
 */
#include "systems/sprite_glitcher.h"

#include <gtest/gtest.h>

#include <set>

#include "effects_fixture.h"
#include "korri/irq.h"

namespace {

using namespace fxtest;
namespace glitch = systems::sprite_glitcher;

class Glitch : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        openSpriteGlitcherSys();
    }
    // The sprite's x after each of the 180 lines a frame renders.
    static std::vector<int> lines(int objId) {
        std::vector<int> xs;
        for (int y = 0; y < 180; ++y) {
            korri::irq::dispatch(korri::irq::iiHBlank);
            xs.push_back(entryX(entry(objId)));
        }
        return xs;
    }
    static void place(int objId, int16_t x) {
        // The x sits in the upper half of attr1, so -20 is stored as 0xFFEC; the 0x4000 below it
        // lets a test see stray writes.
        entry(objId).attr1 = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | 0x4000;
    }
};

TEST_F(Glitch, EachLineShiftsWithinTheStrengthsRange) {
    const struct {
        uint32_t strength;
        int lo, hi;
    } cases[] = {{0, 0, 0}, {1, -1, 0}, {2, -2, 1}, {3, -4, 3}, {4, -8, 7}, {6, -32, 31}};
    for (const auto& c : cases) {
        glitch::setGlitchIntensity(c.strength);
        place(40, 100);
        glitch::applyGlitchEffect(40);
        // Copied before any line runs, because the handler advances this state and the test must
        // replay the same sequence.
        uint64_t s = glitch::state.state;
        std::set<int> seen;
        for (int x : lines(40)) {
            // The handler's generator, from its definition.
            s = s * 1664525u + 1013904223u;
            // Strength 3 gives mask 7 and offset 4, so shifts run from -4 to 3, measured from the
            // placed x and not adding up over lines.
            const uint64_t mask = (uint64_t{1} << c.strength) - 1;
            const int xofs = c.strength ? 1 << (c.strength - 1) : 0;
            EXPECT_EQ(x, 100 - xofs + static_cast<int>(s & mask));
            EXPECT_GE(x - 100, c.lo);
            EXPECT_LE(x - 100, c.hi);
            seen.insert(x - 100);
        }
        // The generator's low n bits take all 2^n values before repeating, so 180 lines cover even
        // the 64 shifts of strength 6.
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << c.strength;  // every shift turns up
        EXPECT_EQ(entry(40).attr1 & 0xFFFF, 0x4000u);  // only the x changes
    }
}

TEST_F(Glitch, NoShiftWhileSuspendedAndTheEffectResumesAfter) {
    glitch::setGlitchIntensity(3);
    place(12, -20);
    glitch::applyGlitchEffect(12);
    drune::systems::suspendSystems();
    for (int x : lines(12)) EXPECT_EQ(x, -20);
    drune::systems::resumeSystems();
    std::set<int> seen;
    for (int x : lines(12)) seen.insert(x);
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(*seen.begin(), -24);
    drune::systems::closeLocalSystems();
    // Placed anew because the last glitched line left x shifted.
    place(12, -20);
    for (int x : lines(12)) EXPECT_EQ(x, -20);
}

// A chosen entry lasts only until the next draw.
TEST_F(Glitch, TheDrawPointsTheEffectBackAtEntryZero) {
    glitch::applyGlitchEffect(77);
    EXPECT_EQ(glitch::glitchObjId, 77);
    drune::systems::drawSystems();
    EXPECT_EQ(glitch::glitchObjId, 0);
}

}  // namespace
