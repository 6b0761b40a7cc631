/*
 * Runs the reader on the shared character template, replacing its update, draw and resume to add
 * the blink and the card check. The update advances the blink, then claims or releases the talk
 * zone; the draw copies a blink frame only when it has just begun, so resume has to copy the
 * current one itself.
 */
#include "actors/npcs/accessreader.h"

#include "korri/graphics/gfxnames.h"
#include "scriptstarters.h"
#include "wendle/pickups.h"
#include "wendle/savedata.h"

namespace actors::npcs {

namespace {

namespace gfx = korri::graphics;

constexpr int kCardGroup = 3;     // the access cards' pickup group
constexpr int kBlinkFrames = 7;   // updates each blink frame shows

constexpr NpcKind kReader = {.impl = &AccessReaderImpl, .name = "AccessReader", .graphic = gfx::gfxNpcAccessReader,
                             .anim = 0, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16, .spriteX = 0,
                             .spriteY = 0, .arrowX = 12, .arrowY = -8, .marginLeft = 0, .marginRight = 0,
                             .talkers = Talkers::singlePlayerOnly};

struct Reader : Npc {
    static constexpr const ActorImpl* kind = &AccessReaderImpl;
    // Starting at 7 lets the first update count down to 6, the value draw waits for, so frame 0 is
    // copied before any flip.
    int64_t blinkTimer = kBlinkFrames;
    int64_t blinkFrame = 0;
};

using P = NpcProcs<Reader, kReader>;
Reader& of(Actor* a) { return P::of(a); }

// Counts the set bits of an inclusive range of pickup numbers; number 13 is bit 5 of byte 1.
int cardsHandedOver() {
    const auto [first, last] = pickups::pickupGroups[kCardGroup];
    int n = 0;
    for (int k = first; k <= last; ++k) n += savedata::sav.pickupUsed[k >> 3] >> (k & 7) & 1;
    return n;
}

void copyBlink(const Reader& r) {
    if (r.hasTiles) prop::copyFrame(r.obj, kReader.graphic, static_cast<uint16_t>(r.blinkFrame));
}

void update(Actor* a) {
    Reader& r = of(a);
    if (r.blinkTimer < 1) {
        r.blinkTimer = kBlinkFrames - 1;
        r.blinkFrame ^= 1;
    } else {
        --r.blinkTimer;
    }
    // The blink has already advanced by now, so it goes on after the last card while the talk
    // claim is dropped.
    if (cardsHandedOver() > 3) {
        releaseAll(a, kReader.talkers);
        return;
    }
    claimZone(a, zoneOf(a, 0, 0), kReader.talkers);
}

// A blink frame is copied as it begins, on screen or not.
void draw(Actor* a) {
    Reader& r = of(a);
    if (r.blinkTimer == kBlinkFrames - 1) copyBlink(r);
    const prop::Vec2i s = prop::screenOf(a);
    putNpcSprite(r, kReader.graphic, s.x, s.y);
    if (heldBy(a, kReader.talkers)) prop::drawTalkArrow(s.x + kReader.arrowX, s.y + kReader.arrowY, 0);
}

void resume(Actor* a) {
    Reader& r = of(a);
    takeNpcGraphics(r, kReader, kReader.graphic);
    copyBlink(r);
}

void interact(Actor*) {
    startScript((savedata::sav.modeFlags & 1) ? starters::runRudodirTalkToAccessReader : starters::runTalkToAccessReader);
}

}  // namespace

constexpr ActorImpl AccessReaderImpl = {
    .getName = P::getName,
    .create = P::create,
    .destroy = P::destroy,
    .update = update,
    .draw = draw,
    .suspend = P::suspend,
    .resume = resume,
    .interact = interact,
};

}  // namespace actors::npcs
