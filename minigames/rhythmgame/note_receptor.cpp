/*
 * Shows a lane's fixed target and plays a short flash on it. kiHit starts the three-picture hit
 * animation, update returns the receptor to its idle picture when that ends, and draw shows
 * whichever animation is current. The lane chooses both the row on screen and the pictures.
 */
#include "minigames/rhythmgame/note_receptor.h"

#include "korri/graphics/gfxnames.h"
#include "minigames/general/anim_sprite.h"
#include "minigames/rhythmgame/note.h"

namespace minigames::rhythmgame::note_receptor {

namespace {

namespace og = drune::systems::onegraphic;
namespace anims = drune::anims;

using general::anim_sprite::entry;
// Whole pixels here; it must agree with the note's kReceptorX, 6144 / 256 = 24, or notes would be
// judged away from the target they are seen to meet.
constexpr int32_t kX = 24;

// By lane: lanes 0 and 1 share the first receptor.
constexpr uint32_t kIdle0[] = {entry(0, 0)};
constexpr uint32_t kIdle2[] = {entry(4, 0)};
constexpr uint32_t kIdle3[] = {entry(12, 0)};
constexpr uint32_t kIdle4[] = {entry(8, 0)};
constexpr uint32_t kHit0[] = {entry(1, 0), entry(2, 0), entry(3, 0)};
constexpr uint32_t kHit2[] = {entry(5, 0), entry(6, 0), entry(7, 0)};
constexpr uint32_t kHit3[] = {entry(13, 0), entry(14, 0), entry(15, 0)};
constexpr uint32_t kHit4[] = {entry(9, 0), entry(10, 0), entry(11, 0)};
constexpr anims::AnimData kIdle[note::kLaneCount] = {
    {kIdle0, 1, true}, {kIdle0, 1, true}, {kIdle2, 1, true}, {kIdle3, 1, true}, {kIdle4, 1, true}};
constexpr anims::AnimData kHit[note::kLaneCount] = {
    {kHit0, 3, false}, {kHit0, 3, false}, {kHit2, 3, false}, {kHit3, 3, false}, {kHit4, 3, false}};

}  // namespace

void initNoteReceptor(uint8_t lane, NoteReceptor* receptor) {
    destroy(receptor);
    *receptor = {};
    // The wrapped lane is stored, so later lookups in kIdle and kHit stay within their five
    // entries.
    receptor->lane = static_cast<uint8_t>(lane % note::kLaneCount);
    og::setUp(&receptor->sprite, korri::graphics::gfxRhythmSheet, kX, note::noteYOffsets[receptor->lane], 1);
    anims::restart(receptor->anim, &kIdle[receptor->lane]);
    og::setFrame(&receptor->sprite, anims::frameNumber(anims::currentEntry(receptor->anim)));
}

// A hit during a flash starts the flash again from its first picture.
void kiHit(NoteReceptor* receptor) {
    receptor->state = rsHit;
    anims::restart(receptor->anim, &kHit[receptor->lane]);
}

void update(NoteReceptor* receptor) {
    // Only the hit state is tested for its end; the idle animation loops and needs no return.
    if (receptor->state == rsHit && anims::ended(receptor->anim)) {
        receptor->state = rsIdle;
        anims::restart(receptor->anim, &kIdle[receptor->lane]);
    }
    anims::update(receptor->anim);
}

void draw(NoteReceptor* receptor) {
    general::anim_sprite::drawAt(&receptor->sprite, receptor->anim, receptor->sprite.x, receptor->sprite.y);
}

void destroy(NoteReceptor* receptor) { og::destroy(&receptor->sprite); }

}  // namespace minigames::rhythmgame::note_receptor
