/*
 * Moves one note along its lane and answers how close it is to the receptor. The position is
 * recomputed from the song clock on each update instead of being accumulated, so a late or skipped
 * frame leaves no drift. A note goes from travelling to popping through pop, and update sets
 * finished when it is missed or its popping animation ends. The owner has to act on that flag, as
 * nothing here removes the note. frameChanged carries picture changes from update to draw.
 */
#include "minigames/rhythmgame/note.h"

#include "drune/objs.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "minigames/general/anim_sprite.h"

namespace minigames::rhythmgame::note {

constinit NoteIcons noteIcons;

namespace {

namespace og = drune::systems::onegraphic;
namespace anims = drune::anims;

using general::anim_sprite::entry;

// In 24.8 around the receptor at 6144: 32 pixels are 8192, which gives -2048 and 14336.
constexpr int32_t kRangeLeft = -2048, kRangeRight = 14336;   // 32 pixels either side
constexpr int32_t kPerfectLeft = 4864, kPerfectRight = 7424;  // 5 pixels either side
// The first missed position is -8192, which is 14336 or 56 pixels left of the receptor.
constexpr int32_t kMissedBelow = -8191;
constexpr int32_t kOffScreen = 81921;                          // 320 pixels
// The resting picture and the first popping picture of lanes 0 and 1; draw adds a key icon only on
// these.
constexpr uint32_t kFrameA0 = 16, kFrameA1 = 17, kFrameB0 = 23, kFrameB1 = 24;

// Popping frames last one game frame each (a duration of 0).
constexpr uint32_t kRest0[] = {entry(16, 0)};
constexpr uint32_t kRest1[] = {entry(23, 0)};
constexpr uint32_t kRest2[] = {entry(30, 0)};
constexpr uint32_t kRest3[] = {entry(40, 0)};
constexpr uint32_t kRest4[] = {entry(33, 0)};
constexpr uint32_t kPop0[] = {entry(17, 0), entry(18, 0), entry(19, 0), entry(20, 0), entry(21, 0), entry(22, 0)};
constexpr uint32_t kPop1[] = {entry(24, 0), entry(25, 0), entry(26, 0), entry(27, 0), entry(28, 0), entry(29, 0)};
// Lane 2 has two popping pictures of its own, then shares the last four with lane 0.
constexpr uint32_t kPop2[] = {entry(31, 0), entry(32, 0), entry(19, 0), entry(20, 0), entry(21, 0), entry(22, 0)};
constexpr uint32_t kPop3[] = {entry(41, 0), entry(42, 0), entry(43, 0), entry(44, 0), entry(45, 0), entry(46, 0)};
constexpr uint32_t kPop4[] = {entry(34, 0), entry(35, 0), entry(36, 0), entry(37, 0), entry(38, 0), entry(39, 0)};

constexpr anims::AnimData kResting[kLaneCount] = {
    {kRest0, 1, true}, {kRest1, 1, true}, {kRest2, 1, true}, {kRest3, 1, true}, {kRest4, 1, true}};
constexpr anims::AnimData kPopping[kLaneCount] = {
    {kPop0, 6, false}, {kPop1, 6, false}, {kPop2, 6, false}, {kPop3, 6, false}, {kPop4, 6, false}};

void drawIcon(const og::Sprite& icon, int32_t x, int32_t y) {
    og::Sprite s = icon;
    s.x = x;
    s.y = y;
    og::draw(&s);
}

}  // namespace

const anims::AnimData& restingAnim(uint8_t lane) { return kResting[lane % kLaneCount]; }
const anims::AnimData& poppingAnim(uint8_t lane) { return kPopping[lane % kLaneCount]; }

void initNote(uint8_t lane, double time, double speed, uint64_t pitch, uint8_t mushroom, double now,
              RhythmNote* note) {
    *note = {};
    note->state = nsTravelling;
    note->lane = static_cast<uint8_t>(lane % kLaneCount);
    note->time = time;
    note->speed = speed;
    note->pitch = pitch;
    note->mushroom = mushroom;
    note->y = noteYOffsets[note->lane] * 256;
    // Needs time and speed already set, since the position is computed from them. Both x fields
    // start equal, so the note has no movement before its first update.
    note->x = note->previousX = calcNotePosition(note, now);
    anims::restart(note->anim, &restingAnim(note->lane));
    note->frameChanged = true;
    og::setUp(&note->sprite, korri::graphics::gfxRhythmSheet, 0, 0, 1);
}

// Speed is in pixels per 1/60 second. At speed 1, a note due in one second is 15360 right of the
// receptor, so x is 21504, or 84 pixels. Once its time has passed, the difference turns negative
// and the note moves on to the left.
int32_t calcNotePosition(const RhythmNote* note, double now) {
    return kReceptorX + static_cast<int32_t>((note->time - now) * 60.0 * note->speed * 256.0);
}

void repositionNote(RhythmNote* note, double now) {
    note->previousX = note->x;
    note->x = calcNotePosition(note, now);
}

// Only a travelling note is repositioned, so a popping one stays where it was hit. Empty notes are
// left alone.
void update(RhythmNote* note, double now) {
    if (note->state == nsTravelling) {
        repositionNote(note, now);
        if (note->x < kMissedBelow) {
            note->finished = true;
            return;
        }
    } else if (note->state == nsPopping) {
        if (anims::ended(note->anim)) {
            note->finished = true;
            return;
        }
    } else {
        return;
    }
    anims::update(note->anim);
    // The flag is only raised here and is cleared by draw, so a change survives several updates
    // without a draw.
    if (anims::frameStarts(note->anim)) note->frameChanged = true;
}

void pop(RhythmNote* note) {
    note->state = nsPopping;
    anims::restart(note->anim, &poppingAnim(note->lane));
    note->frameChanged = true;
}

// Unlike isPerfect and isGood, which look at position alone, this also rejects notes that are
// already popping.
bool isWithinRange(const RhythmNote* note) {
    return note->state == nsTravelling && note->x >= kRangeLeft && note->x <= kRangeRight;
}
bool isPerfect(const RhythmNote* note) { return note->x >= kPerfectLeft && note->x <= kPerfectRight; }
bool isGood(const RhythmNote* note) { return note->x >= kRangeLeft && note->x <= kRangeRight; }
// Both ends count. With 5 pixels the bounds are 4864 and 7424, the same as isPerfect.
bool isWithinThreshold(const RhythmNote* note, int32_t pixels) {
    return note->x >= (24 - pixels) * 256 && note->x <= (24 + pixels) * 256;
}
bool missed(const RhythmNote* note) { return note->x < kMissedBelow; }

void draw(RhythmNote* note) {
    // Leaving before the frame is set keeps frameChanged raised, so a note still far to the right
    // gets its picture when it first comes into view.
    if (note->state == nsEmpty || note->x >= kOffScreen) return;
    const uint32_t frame = anims::frameNumber(anims::currentEntry(note->anim));
    if (note->frameChanged) {
        og::setFrame(&note->sprite, frame);
        note->frameChanged = false;
    }
    note->sprite.x = note->x >> 8;
    note->sprite.y = note->y >> 8;
    og::draw(&note->sprite);
    if (frame == kFrameA0 || frame == kFrameA1)
        drawIcon(noteIcons.a, note->sprite.x + 17, note->sprite.y - 3);
    else if (frame == kFrameB0 || frame == kFrameB1)
        drawIcon(noteIcons.b, note->sprite.x, note->sprite.y + 19);
}

void destroy(RhythmNote* note) {
    og::destroy(&note->sprite);
    // The empty state makes later update and draw calls skip this note.
    note->state = nsEmpty;
}

namespace {
void moduleInit() { noteIcons = {}; }
}  // namespace
WENDLE_MODULE(530, minigames_rhythmgame_note, moduleInit)
WENDLE_MODULE_STATE(minigames_rhythmgame_note, noteIcons)

}  // namespace minigames::rhythmgame::note
