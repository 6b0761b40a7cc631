/*
 * Animates two groups, a choir of birds that slides sideways as a whole and a row of mushrooms. A
 * bird loops its idle animation until toot switches it to a one-shot singing animation, and update
 * switches it back. Mushrooms toot together and are drawn only while tooting. Both groups are
 * advanced by update and shown by draw, and their init functions destroy the old sprites before
 * setting up new ones.
 */
#include "minigames/rhythmgame/rhythm_choir.h"

#include "korri/graphics/gfxnames.h"
#include "minigames/general/anim_sprite.h"

namespace minigames::rhythmgame::rhythm_choir {

namespace {

namespace og = drune::systems::onegraphic;
namespace anims = drune::anims;
using general::anim_sprite::drawAt;
using general::anim_sprite::entry;

// The horizontal flip bit in a sprite's attribute 1.
constexpr uint32_t kFlipX = 0x1000;
// In 24.8: 165 pixels and 11 pixels. The start equals the upper end of kSlideLimits.
constexpr int32_t kSlideFrom = 42240, kSlideSpeed = 2816;

// Birds: idle loops, three game frames a picture; singing once.
constexpr uint32_t kIdleTop[] = {entry(16, 3), entry(17, 3), entry(18, 3), entry(19, 3), entry(20, 3), entry(21, 3)};
constexpr uint32_t kIdleRight[] = {entry(0, 3), entry(1, 3), entry(2, 3), entry(3, 3), entry(4, 3), entry(5, 3)};
constexpr uint32_t kIdleBottom[] = {entry(8, 3), entry(9, 3), entry(10, 3), entry(11, 3), entry(12, 3), entry(13, 3)};
constexpr uint32_t kSingTop[] = {entry(22, 3), entry(23, 3)};
constexpr uint32_t kSingRight[] = {entry(6, 3), entry(7, 3)};
constexpr uint32_t kSingBottom[] = {entry(14, 3), entry(15, 3)};
constexpr anims::AnimData kIdle[kBirdCount] = {{kIdleTop, 6, true}, {kIdleRight, 6, true}, {kIdleBottom, 6, true}};
constexpr anims::AnimData kSing[kBirdCount] = {{kSingTop, 2, false}, {kSingRight, 2, false}, {kSingBottom, 2, false}};
struct Place {
    int32_t dx, dy;
};
// Pixel offsets from the choir's corner, in BirdIndex order like kIdle and kSing.
constexpr Place kBirdPlaces[kBirdCount] = {{17, 0}, {51, 23}, {0, 37}};

// Mushrooms: up, the toot held, and back down.
constexpr uint32_t kTootFirst[] = {entry(0, 1), entry(6, 1),  entry(7, 1), entry(8, 1),  entry(9, 11),
                                   entry(10, 1), entry(8, 1), entry(7, 1), entry(6, 1), entry(0, 1)};
constexpr uint32_t kTootSecond[] = {entry(0, 1), entry(11, 1), entry(12, 1), entry(13, 1), entry(14, 11),
                                    entry(15, 1), entry(13, 1), entry(12, 1), entry(11, 1), entry(0, 1)};
constexpr uint32_t kTootThird[] = {entry(0, 1), entry(1, 1), entry(2, 1), entry(3, 1), entry(4, 11),
                                   entry(5, 1), entry(3, 1), entry(2, 1), entry(1, 1), entry(0, 1)};
constexpr uint32_t kRest[] = {entry(0, 0)};
constexpr anims::AnimData kToot[kMushroomCount] = {
    {kTootFirst, 10, false}, {kTootSecond, 10, false}, {kTootThird, 10, false}};
constexpr anims::AnimData kRestAnim = {kRest, 1, true};
// Across the screen three times; the first at the group's x, the mirrored
// third 32 on, the second 64 on.
constexpr int32_t kMushroomDx[kMushroomCount] = {0, 64, 32};
// Three mushrooms 32 pixels apart make 96, so the copies continue the row without a gap in its
// spacing: 0, 32, 64, 96 and on to 256.
constexpr int32_t kRepeat = 96;

}  // namespace

void initRhythmChoir(int32_t x, int32_t y, RhythmChoir* choir) {
    destroy(choir);
    *choir = {};
    choir->x = x * 256;
    choir->y = y * 256;
    // The choir waits at the far end of its slide until transitionIn is called.
    choir->slide.offset = kSlideFrom;
    for (int i = 0; i < kBirdCount; ++i) {
        RhythmBird& b = choir->birds[i];
        og::setUp(&b.sprite, korri::graphics::gfxRhythmBirds, 0, 0, 1);
        // The bit is or-ed in, so the attribute's other bits are kept.
        if (i == bdBottom) b.sprite.attr1 |= kFlipX;
        anims::restart(b.anim, &kIdle[i]);
    }
}

void destroy(RhythmChoir* choir) {
    for (RhythmBird& b : choir->birds) og::destroy(&b.sprite);
}

// A repeated key restarts the song from its first picture, even while the bird is still singing.
void toot(RhythmChoir* choir, BirdIndex i) {
    choir->birds[i].singing = true;
    anims::restart(choir->birds[i].anim, &kSing[i]);
}

void keyHitUp(RhythmChoir* choir) { toot(choir, bdTop); }
void keyHitRight(RhythmChoir* choir) { toot(choir, bdRight); }
void keyHitDown(RhythmChoir* choir) { toot(choir, bdBottom); }

void transitionIn(RhythmChoir* choir) { rhythm_slide::slideIn(&choir->slide, kSlideFrom, kSlideSpeed); }
void transitionOut(RhythmChoir* choir) { rhythm_slide::slideOut(&choir->slide); }

void update(RhythmChoir* choir) {
    rhythm_slide::update(&choir->slide, kSlideLimits);
    for (int i = 0; i < kBirdCount; ++i) {
        RhythmBird& b = choir->birds[i];
        // The end is tested before the animation advances, so a bird that has finished goes back
        // to idle and its idle loop is advanced in the same call.
        if (b.singing && anims::ended(b.anim)) {
            b.singing = false;
            anims::restart(b.anim, &kIdle[i]);
        }
        anims::update(b.anim);
    }
}

void draw(RhythmChoir* choir) {
    // Only x slides. The two 24.8 values are added before the shift, so their fractions are not
    // lost separately: an x of 0 with offset 42240 gives 165.
    const int32_t X = (choir->x + choir->slide.offset) >> 8, Y = choir->y >> 8;
    for (int i = 0; i < kBirdCount; ++i)
        drawAt(&choir->birds[i].sprite, choir->birds[i].anim, X + kBirdPlaces[i].dx, Y + kBirdPlaces[i].dy);
}

void initRhythmMushroomGroup(int32_t x, int32_t y, RhythmMushroomGroup* group) {
    destroy(group);
    *group = {};
    group->x = x;
    group->y = y;
    for (int i = 0; i < kMushroomCount; ++i) {
        RhythmMushroom& m = group->mushrooms[i];
        og::setUp(&m.sprite, korri::graphics::gfxRhythmMushrooms, 0, 0, 1);
        // The third table entry is the mirrored one, which kMushroomDx places in the middle, 32
        // pixels on.
        if (i == 2) m.sprite.attr1 |= kFlipX;
        anims::restart(m.anim, &kRestAnim);
    }
}

void destroy(RhythmMushroomGroup* group) {
    for (RhythmMushroom& m : group->mushrooms) og::destroy(&m.sprite);
}

// Every mushroom restarts at once, so a new mushroom note cuts off a toot still playing.
void toot(RhythmMushroomGroup* group) {
    for (int i = 0; i < kMushroomCount; ++i) {
        group->mushrooms[i].tooting = true;
        anims::restart(group->mushrooms[i].anim, &kToot[i]);
    }
}

void update(RhythmMushroomGroup* group) {
    for (RhythmMushroom& m : group->mushrooms) {
        anims::update(m.anim);
        // Here the end is tested after advancing, unlike for the birds, so a mushroom whose toot
        // ends in this update is already hidden at the next draw.
        if (m.tooting && anims::ended(m.anim)) {
            m.tooting = false;
            anims::restart(m.anim, &kRestAnim);
        }
    }
}

void draw(RhythmMushroomGroup* group) {
    for (int i = 0; i < kMushroomCount; ++i) {
        RhythmMushroom& m = group->mushrooms[i];
        if (!m.tooting) continue;
        // The tiles take the frame once; the three copies share them.
        if (general::anim_sprite::entryJustShown(m.anim))
            og::setFrame(&m.sprite, general::anim_sprite::shownFrame(m.anim));
        // Each copy is a local sprite moved by 96 pixels, leaving the stored one in place. The
        // mirrored mushroom, for example, lands at 32, 128 and 224 from the group's x.
        for (int k = 0; k < 3; ++k) {
            og::Sprite s = m.sprite;
            s.x = group->x + kMushroomDx[i] + k * kRepeat;
            s.y = group->y;
            og::draw(&s);
        }
    }
}

}  // namespace minigames::rhythmgame::rhythm_choir
