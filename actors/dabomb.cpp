/*
 * Shows a large display whose animation follows a script-set stage number, and a drifting cloth
 * that removes itself after a short life. The display reads daBombState when it is created and
 * when refreshState is called, not on every update, so a script that changes the number must also
 * call refreshState. Both actors take their graphics at create and resume and give them back at
 * suspend and destroy. In between, update advances the animation and draw copies its frame and
 * puts the sprite.
 */
#include "actors/dabomb.h"

#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"

namespace actors::dabomb {

constinit State state;

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;

constexpr uint16_t kBombGraphic = gfx::gfxDaBomb;
constexpr uint16_t kSheetGraphic = gfx::gfxDaBombSheet;
constexpr uint16_t kFirstStageAnim = 1086;  // stage n plays animation 1086 + n
constexpr int kBlinkFrames = 30;

// ---------------------------------------------------------------- the display

const char* bombName() { return "DaBomb"; }

// The spawn point becomes the middle of the body's bottom edge: 32 px to the left with a width of
// 64, 32 px up with a height of 32. refreshState comes last because it edits attr0 of the words
// built here, and it lets a display created after the scripts set the stage show that stage at
// once.
void bombCreate(Actor* actor, uint32_t param) {
    DaBomb& b = actorsys::startData<DaBomb>(actor);
    actor->layer = 96;
    actor->body.x -= 32 * 256;
    actor->body.y -= 32 * 256;
    actor->body.w = 64;
    actor->body.h = 32;
    b.words = prop::spriteWords(kBombGraphic, 2, param & 1);
    prop::takeGraphics(b.words, kBombGraphic, 6);
    refreshState(actor);
}

void bombDestroy(Actor* actor) {
    prop::giveGraphics(bombOf(actor).words, kBombGraphic);
    prop::clearInteractor(actor);
}

void bombSuspend(Actor* actor) { prop::giveGraphics(bombOf(actor).words, kBombGraphic); }

void bombUpdate(Actor* actor) { drune::anims::update(bombOf(actor).anim); }

// The frame is copied on every visible draw, so neither resume nor refreshState has to upload
// tiles. The limits on cx keep the sprite's left edge between -64 and 319.
void bombDraw(Actor* actor) {
    DaBomb& b = bombOf(actor);
    const drune::types::Vec2i at = prop::screenOf(actor);
    const int32_t cx = at.x + actor->body.w / 2;
    const int32_t bottom = at.y + actor->body.h;
    if (cx < -32 || cx > 351 || bottom < -32 || bottom > 211) return;
    prop::copyFrame(b.words, kBombGraphic, prop::graphicFrame(b.anim));
    prop::putSprite(b.words, cx - 32, bottom - 32);
}

void bombResume(Actor* actor) { prop::takeGraphics(bombOf(actor).words, kBombGraphic, 6); }

void bombInteract(Actor*) {}

bool bombCanSpawn(const systems::levels::SpawnInfo* info) { return prop::canSpawnByGuard(info); }

// ---------------------------------------------------------------- the sheet

const char* sheetName() { return "DaBombSheet"; }

void sheetCreate(Actor* actor, uint32_t param) {
    DaBombSheet& s = actorsys::startData<DaBombSheet>(actor);
    actor->layer = 97;
    actor->body.w = 0;
    actor->body.h = 0;
    s.words = prop::spriteWords(kSheetGraphic, 2, param & 1);
    // The parachute's swaying (frames 0-2, 1), played on the sheet's own frames.
    prop::startAnim(s.anim, gfx::animParachuteCanopy);
    prop::takeGraphics(s.words, kSheetGraphic, 5);
}

void sheetDestroy(Actor* actor) { prop::giveGraphics(sheetOf(actor).words, kSheetGraphic); }

// With the default life of 48 the cloth goes on its 48th update, having risen 48 * 128 / 256 = 24
// px. The destroy stays last because s belongs to the actor.
void sheetUpdate(Actor* actor) {
    DaBombSheet& s = sheetOf(actor);
    drune::anims::update(s.anim);
    actor->body.x += s.vx;
    actor->body.y += s.vy;
    if (--s.life <= 0) actorsys::destroyActor(actor);
}

void sheetDraw(Actor* actor) {
    DaBombSheet& s = sheetOf(actor);
    // Bit 1 of life gives two frames shown and two hidden: 30 shows, 29 and 28 do not, 27 and 26
    // show again.
    if (s.life <= kBlinkFrames && !(s.life & 2)) return;  // blinking out
    const drune::types::Vec2i at = prop::screenOf(actor);
    if (at.x < -32 || at.x > 319 || at.y < -64 || at.y > 179) return;
    prop::copyFrame(s.words, kSheetGraphic, prop::graphicFrame(s.anim));
    prop::putSprite(s.words, at.x, at.y);
}

void sheetResume(Actor* actor) { prop::takeGraphics(sheetOf(actor).words, kSheetGraphic, 5); }

}  // namespace

constexpr ActorImpl DaBombImpl = {
    .getName = bombName,
    .create = bombCreate,
    .destroy = bombDestroy,
    .update = bombUpdate,
    .draw = bombDraw,
    .suspend = bombSuspend,
    .resume = bombResume,
    .interact = bombInteract,
    .canSpawn = bombCanSpawn,
};

// Suspend shares sheetDestroy, which does nothing but give the graphics back; whatever is added
// there would also run on each suspend.
constexpr ActorImpl DaBombSheetImpl = {
    .getName = sheetName,
    .create = sheetCreate,
    .destroy = sheetDestroy,
    .update = sheetUpdate,
    .draw = sheetDraw,
    .suspend = sheetDestroy,
    .resume = sheetResume,
};

DaBomb& bombOf(Actor* actor) { return actorsys::dataOf<DaBomb>(actor); }
DaBombSheet& sheetOf(Actor* actor) { return actorsys::dataOf<DaBombSheet>(actor); }

// Stage 3 plays animation 1086 + 3 = 1089. The hidden bit is kept in the stored words, so a
// display at stage 0 still updates and is put each draw, but as a hidden entry, until a later call
// with a stage above 0 clears attr0 bits 8-9.
void refreshState(Actor* display) {
    DaBomb& b = bombOf(display);
    if (state.daBombState == 0) {
        prop::startAnim(b.anim, 0);
        b.words.attr0 |= kHidden;
        return;
    }
    b.words.attr0 &= ~0x300u;
    prop::startAnim(b.anim, static_cast<uint16_t>(kFirstStageAnim + state.daBombState));
}

void moduleInit() { state = {}; }
WENDLE_MODULE(566, actors_dabomb, moduleInit)
WENDLE_MODULE_STATE(actors_dabomb, state)

}  // namespace actors::dabomb
