/*
 * Runs the counter that slides in at the top of the screen to show either the shard balance or a
 * queued toast, and draws the sparkles as well. All state is in hud, and the label belongs to the
 * system that openSystem creates, so label() works only between open and close. Each update moves
 * the counter through hidden, sliding in, shown and sliding out; toasts are taken only while it is
 * hidden, and a waiting balance comes after them. Balance requests just set a flag, and draw
 * renders the number.
 */
#include "actors/shard/counter.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "actors/shard/shard.h"
#include "actors/shard/sprites.h"
#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/shared/langs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/posprintf.h"
#include "korri/utils.h"
#include "savedata.h"
#include "toasts.h"

namespace actors::shard {

constinit HudState hud;

namespace {

namespace sys = drune::systems;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace labels = drune::labels;
namespace langs = shared::langs;

// The label of the open counter (only the system's procedures use it).
labels::Label& label() { return hud.shardSys->label; }

constexpr uint16_t kLabelSizeCode = 8;  // 8 x 16: the dialogue font is 12 pixels tall
constexpr unsigned kInk = 1, kShadow = 2;
constexpr uint32_t kThetaStep = 910;
constexpr int kShardFrames = 16;
constexpr int kSparkleTiles = 8;

// Where each icon kind draws (relative to the counter) and from what: kinds
// 4..9 show the charge-shot mode icons (and the sword) as still frames 0..5.
struct IconLook {
    uint16_t graphic;  // 0: the shard frames of the counter's own tiles
    uint16_t anim;     // 0: a still frame
    uint16_t frame;    // the still frame
    int8_t dx, dy;
};
constexpr IconLook kIcons[kIconKinds] = {
    {0, 0, 0, 0, 0},
    {0, gfx::animCounterShard, 0, -10, 2},
    {gfx::gfxCounterSaving, gfx::animCounterSaving, 0, -12, -2},
    {gfx::gfxCounterPawstar, 0, 0, -11, -1},
    {gfx::gfxChargeModeIcons, 0, 0, -12, -2},
    {gfx::gfxChargeModeIcons, 0, 1, -12, -2},
    {gfx::gfxChargeModeIcons, 0, 2, -12, -2},
    {gfx::gfxChargeModeIcons, 0, 3, -12, -2},
    {gfx::gfxChargeModeIcons, 0, 4, -12, -2},
    {gfx::gfxChargeModeIcons, 0, 5, -12, -2},
};

const gfx::GfxData& graphic(uint16_t id) { return gfx::staticGfxData[id]; }
gfx::PalUsage* usageOf(uint16_t id) { return &gfx::palUsages[graphic(id).paletteId]; }
int acquire(uint16_t id) {
    const gfx::GfxData& g = graphic(id);
    return gfx::acquireObjPal(usageOf(id), gfx::paletteColours(g), gfx::colourCountOf(g));
}
void release(uint16_t id) { gfx::releaseObjPal(usageOf(id)); }
int bankOf(uint16_t id) { return gfx::palBank(*usageOf(id)); }

// The frames are laid one after another: frameSize counts 32-bit words and a 4-bit tile has eight
// of them, hence the division. Frames the graphic does not have are left out.
void copyFrames(int32_t firstTile, uint16_t id, int frames) {
    const gfx::GfxData& g = graphic(id);
    for (int f = 0; f < frames && f < g.frameCount; ++f)
        korri::utils::memcpy32(tiles::objTileMem(firstTile + f * g.frameSize / 8), gfx::frameWords(g, f), g.frameSize);
}

void copyShardGraphics() {
    copyFrames(hud.shardTid, gfx::gfxShard, kShardFrames);
    copyFrames(hud.sparkleTid, gfx::gfxShardSparkle, 4);
}

// ---- the icon

void startIconAnim(CounterIcon& icon) {
    const IconLook& look = kIcons[icon.kind];
    if (look.anim)
        drune::anims::restart(icon.anim, &zudoAnimData[look.anim]);
    else
        icon.anim = {};
    // No real frame is -1, so the next drawIcon is sure to copy the picture into the tiles.
    icon.shownFrame = -1;
}

void freeIcon(CounterIcon& icon) {
    // A graphic of 0 means the icon has no tiles of its own. The shard icon is such a case: it
    // borrows the counter's shard tiles, which must not be freed here.
    if (!icon.graphic) return;
    tiles::freeObjTiles(static_cast<int>(icon.obj.attr2 & 0x7FF));
    release(icon.graphic);
    icon.graphic = 0;
}

// The icon kind: setting the kind it has does nothing, but the saving disk
// starts its animation again.
void setIcon(uint8_t kind) {
    CounterIcon& icon = hud.counterIcon;
    if (kind >= kIconKinds) kind = ikNone;
    // Leaving an unchanged icon alone lets the shard go on spinning when the balance is shown
    // again, and avoids a new allocation.
    if (kind == icon.kind) {
        if (kind == ikSaving) startIconAnim(icon);
        return;
    }
    // The old tiles are found through icon.obj, so they have to be freed before it is overwritten
    // below.
    freeIcon(icon);
    icon.kind = kind;
    const IconLook& look = kIcons[kind];
    if (look.graphic) {
        const gfx::GfxData& g = graphic(look.graphic);
        const int tileCount = g.frameSize / 8;
        const int tile = tiles::allocObjTiles(tileCount, tileCount >= 4 ? 2 : 0);
        const int bank = acquire(look.graphic);
        icon.graphic = look.graphic;
        icon.obj = {sprites::attr0For(g.sizeCode, 0), sprites::attr1For(g.sizeCode, 0),
                    sprites::attr2For(tile, 0, bank), 0};
    } else {
        icon.obj = {};
    }
    startIconAnim(icon);
}

uint16_t iconFrame(const CounterIcon& icon) {
    const IconLook& look = kIcons[icon.kind];
    return icon.anim.anim ? drune::anims::frameNumber(drune::anims::currentEntry(icon.anim)) : look.frame;
}

void drawIcon() {
    CounterIcon& icon = hud.counterIcon;
    if (icon.kind == ikNone) return;
    const IconLook& look = kIcons[icon.kind];
    const int32_t x = hud.counterPos.x + look.dx;
    const int32_t y = hud.counterPos.y + look.dy;
    const uint16_t frame = iconFrame(icon);
    if (icon.kind == ikShard) {
        sprites::put(sprites::k8x8, x, y, hud.shardTid + frame % kShardFrames, 0, shardPaletteBank());
        return;
    }
    const gfx::GfxData& g = graphic(icon.graphic);
    const int tile = static_cast<int>(icon.obj.attr2 & 0x7FF);
    // Tiles are copied only when the frame changes. A frame number past the graphic's end leaves
    // the last picture standing.
    if (frame != icon.shownFrame && frame < g.frameCount) {
        korri::utils::memcpy32(tiles::objTileMem(tile), gfx::frameWords(g, frame), g.frameSize);
        icon.shownFrame = frame;
    }
    sprites::put(g.sizeCode, x, y, tile, 0, gfx::palBank(*usageOf(icon.graphic)));
}

// ---- the label

bool arabic() { return langs::isRightToLeft(getLanguage()); }

// The text stands kInset columns inside the plate's ends; kana, hanzi and
// Arabic letters reach higher than the Latin ones, so those scripts stand
// lower to keep off the plate's top rim.
constexpr int kInset = 2;
int textDown() {
    const uint8_t language = getLanguage();
    return language == langs::langJapanese || language == langs::langChineseSimplified || language == langs::langArabic
               ? 2
               : 0;
}

void setRightToLeft(bool rtl) {
    if (rtl)
        label().flags |= labels::kRightToLeft;
    else
        label().flags &= static_cast<uint8_t>(~labels::kRightToLeft);
}

// The plate's left end at the counter's x, moved for the icon; y the
// counter's.
void placeLabel() {
    labels::Label& l = label();
    // The upper half of attr0 holds y as 16 bits, so -16 is stored as 0xFFF0; the lower half is
    // kept.
    l.attr0 = (l.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(hud.counterPos.y)) << 16;
    const uint8_t kind = hud.counterIcon.kind;
    // Without an icon the plate moves 10 px left into the empty place; the icons from the saving
    // disk on push it 5 px right, and the shard leaves it where it is.
    const int shift = kind == ikNone ? -10 : kind >= ikSaving ? 5 : 0;
    const bool rtl = (l.flags & labels::kRightToLeft) != 0;
    labels::alignLeft(&l, hud.counterPos.x + shift + (rtl ? 2 * kInset : 0));
}

// The plate behind the text: the backing graphic's ends and middle, laid
// into the label's own tiles before the text is written over it.
void backLabel(labels::Label* label) {
    labels::Label& l = *label;
    if (!l.text) return;
    const gfx::GfxData& g = graphic(gfx::gfxCounterPlate);
    const int rowWidth = (l.spriteCount & 0x3F) * 8;
    // The plate is the text plus an inset at both ends, cut to the row of 8-pixel sprites.
    // Right-to-left text ends at the right of that row, so its plate starts further in.
    const int width = std::min<int>(l.textWidth + 2 * kInset, rowWidth);
    const int start = (l.flags & labels::kRightToLeft) ? rowWidth - width : 0;
    const uint8_t* src = reinterpret_cast<const uint8_t*>(gfx::frameWords(g, 0));
    uint8_t* dst = tiles::objTileMem(static_cast<int>(l.attr2 & 0x7FF));
    for (int i = 0; i < width; ++i) {
        // The plate's first and last 3 columns are its ends; the middle repeats.
        const int sx = i < 3 ? i : i >= width - 3 ? 8 - (width - i) : 3 + (i - 3) % 2;
        const int x = start + i;
        for (int y = 0; y < 16; ++y) {
            // Two pixels share a byte, the left one in the low half. Colour 0 is transparent and
            // leaves the label's pixel as it was.
            const int s = src[(y / 8) * 32 + (y % 8) * 4 + sx / 2] >> (sx & 1 ? 4 : 0) & 15;
            if (!s) continue;
            // Each 8 x 16 sprite is two tiles, or 64 bytes, one above the other. Pixel 13,10 is
            // therefore in byte 64 + 32 + 8 + 2 = 106, in the high half because x is odd.
            uint8_t& b = dst[(x / 8) * 64 + (y / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
            const int shift = x & 1 ? 4 : 0;
            b = static_cast<uint8_t>((b & ~(15 << shift)) | s << shift);
        }
    }
}

void renderLabel() {
    labels::render(&label(), kInset, textDown(), backLabel);
}

void showText(const char* text, bool rtl) {
    // The direction has to be set before rendering, because backLabel reads it to place the plate.
    setRightToLeft(rtl);
    labels::put(&label(), text);
    renderLabel();
}

void showBalance() {
    korri::posprintf::format(hud.counterBuf, sizeof hud.counterBuf, "%l", static_cast<int>(savedata::sav.shards));
    showText(hud.counterBuf, false);
}

uint8_t nextTag() {
    // Only looks at the next toast without taking it; 0 stands for an empty queue.
    const auto& q = toasts::toastQueue;
    return q.count != 0 ? q.entries[q.read % toasts::kQueueSize].tag : 0;
}

// ---- steps

void takeToast() {
    toasts::Toast t{};
    if (!toasts::takeToast(&t)) return;
    showText(t.text, arabic());
    // Rendering has already turned the text into tile pixels, so an owned string can be freed
    // here. The label's pointer is cleared next so that nothing follows it to freed memory.
    if (t.owned) std::free(const_cast<char*>(t.text));
    label().text = nullptr;  // rendered: the text is not read again
    hud.onShow = t.lasting ? t : toasts::Toast{};
    if (toasts::instantShowToast) {
        toasts::instantShowToast = false;
        hud.counterPos.y = kShownY;
    }
    // The time starts to run only once the counter is fully shown, so the slide does not eat into
    // it.
    hud.counterTimer = t.duration;
    hud.counterState = csSlidingIn;
    toasts::currentToastTag = t.tag;
    setIcon(t.icon);
}

void advanceSparkles() {
    for (Sparkle& s : hud.sparkles) {
        if (!s.active) continue;
        // A new sparkle starts with a timer of 3, so frame 0 lasts four updates and the other
        // three frames last three each: 13 updates in all.
        if (s.timer > 0) {
            --s.timer;
        } else if (s.frame >= 3) {
            s.active = 0;
        } else {
            ++s.frame;
            s.timer = 2;
        }
    }
}

void update(sys::System*) {
    // Sparkles stand still during a pause unless forceSparkles is set; the counter below keeps
    // moving either way.
    if (hud.levelShards && (hud.forceSparkles || sys::pauseVal <= 0)) {
        hud.theta += kThetaStep;
        advanceSparkles();
    }
    const uint8_t next = nextTag();
    const uint8_t current = toasts::currentToastTag;
    switch (hud.counterState) {
        case csShown: {
            if (hud.counterIcon.kind != ikNone && hud.counterIcon.anim.anim) drune::anims::update(hud.counterIcon.anim);
            const int64_t t = hud.counterTimer;
            // With nothing waiting the timer loses 1 an update, and with a toast waiting behind
            // one of another tag it loses 2, so 60 is used up in 30 updates. A timer of kForever
            // does not run down.
            if (t > 0 && t < kForever) hud.counterTimer -= (next != 0 && current != 0 && current != 2) ? 2 : next == 0 ? 1 : 0;
            // Tests the value from before the subtraction, so a timer of 1 lasts one more update.
            // A balance (tag 0) or a toast of tag 2 gives way at once to any waiting toast.
            if (t <= 0 || (next != 0 && (current == 0 || current == 2))) hud.counterState = csSlidingOut;
            break;
        }
        case csSlidingIn:
            hud.counterPos.y += 2;
            if (hud.counterPos.y > 1) {
                hud.counterPos.y = kShownY;
                hud.counterState = csShown;
            }
            break;
        case csHidden:
            // While the icon is the shard and the timer is kForever, toasts stay in the queue;
            // hideCounter ends this by setting the timer to 1.
            if (toasts::toastQueue.count != 0 && !(hud.counterIcon.kind == ikShard && hud.counterTimer == kForever)) {
                takeToast();
            } else if (hud.balanceWaiting != 0) {
                // The waiting time is cleared as it is read, so the balance shows once for each
                // wait.
                showCounter(std::exchange(hud.balanceWaiting, 0));
            }
            break;
        case csSlidingOut:
            hud.onShow = {};  // seen whole
            // A waiting toast of tag 2 hurries the exit: from row 0 the counter is gone after six
            // updates at 3 a step, against eight at 2.
            hud.counterPos.y -= next == 2 ? 3 : 2;
            if (hud.counterPos.y < -15) {
                hud.counterState = csHidden;
                hud.counterPos.y = kHiddenY;
                toasts::currentToastTag = 0;
            }
            break;
        default:
            break;
    }
    placeLabel();
}

void drawSparkles() {
    const auto& camera = drune::systems::camera::cameraOffset;
    for (Sparkle& s : hud.sparkles) {
        if (!s.active) continue;
        const int32_t x = s.x - camera.x;
        const int32_t y = s.y - camera.y;
        // A sparkle takes two sprites, so it is left out whole when objNum is below 2, not drawn
        // as a half. The lower half is the upper one flipped.
        if (x < -16 || x > 319 || y < -8 || y > 179 || drune::objs::objNum < 2) continue;
        const int32_t tile = hud.sparkleTid + static_cast<int32_t>(2 * s.frame);
        sprites::put(sprites::k16x8, x, y, tile, 2, shardPaletteBank());
        sprites::put(sprites::k16x8, x, y + 8, tile, 2, shardPaletteBank(), sprites::kVFlip);
    }
}

void draw(sys::System*) {
    // Rendering waits until draw, so several balance changes in one frame cost one redraw, and the
    // number is the latest. Placing the label again takes in an icon changed since the update.
    if (hud.willRedrawCounterText) {
        hud.willRedrawCounterText = false;
        showBalance();
        placeLabel();
    }
    if (hud.counterState != csHidden) {
        labels::draw(&label());
        drawIcon();
    }
    drawSparkles();
}

void giveShardPalettes() {
    // The shard palette is held twice, once for the shard tiles and once for the sparkle tiles, so
    // it is released twice. This has to match the calls in openSystem and takeShardPalettes.
    release(gfx::gfxShard);
    release(gfx::gfxShard);
    release(gfx::gfxCounterPlate);
}

void takeShardPalettes() {
    acquire(gfx::gfxShard);
    acquire(gfx::gfxShard);
    const int bank = acquire(gfx::gfxCounterPlate);
    // The plate's palette may come back in another bank, so the upper half of attr2 is replaced
    // and the tile bits below are kept.
    label().attr2 = (label().attr2 & 0xFFFFu) | static_cast<uint32_t>(bank) << 16;
}

void close(sys::System* s) {
    // A lasting toast cut short by the end of the scene is seen whole: the
    // next scene that shows toasts shows it for the time it had left.
    if (hud.counterState == csSlidingIn || hud.counterState == csShown) toasts::carryOver(hud.onShow, hud.counterTimer);
    hud.onShow = {};
    hud.balanceWaiting = 0;
    setIcon(ikNone);
    release(gfx::gfxShard);
    release(gfx::gfxShard);
    tiles::freeObjTiles(hud.shardTid);
    tiles::freeObjTiles(hud.sparkleTid);
    hud.shardTid = hud.sparkleTid = -1;
    // Needs hud.shardSys, which label() goes through, so the pointer is cleared only at the end.
    labels::destroy(&label());
    release(gfx::gfxCounterPlate);
    s->procs = nullptr;
    if (hud.shardSys == s) hud.shardSys = nullptr;
}

void suspend(sys::System*) { giveShardPalettes(); }

void resume(sys::System*) {
    takeShardPalettes();
    copyShardGraphics();
    if (hud.counterIcon.kind == ikShard) {
        // The balance can be drawn again from the save data. A toast's text was dropped once
        // rendered, so the label is emptied instead.
        hud.willRedrawCounterText = true;
    } else {
        labels::put(&label(), nullptr);
        renderLabel();
    }
}

const char* getName() { return "shardSys"; }

constexpr sys::SystemProcs shardSys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void openSystem(int32_t levelId) {
    auto* s = sys::newSystem<ShardSys>(&shardSys_Procs);
    s->order = 170;
    s->flags = sys::sfSuspendable;  // not pausable: it slides while the game is paused
    // Set before anything touches the label, since label() reaches it through this pointer.
    hud.shardSys = s;
    hud.counterPos = {kCounterX, kHiddenY};
    hud.counterState = csHidden;
    hud.counterTimer = 0;
    toasts::currentToastTag = 0;
    setIcon(ikNone);

    acquire(gfx::gfxShard);
    hud.shardTid = tiles::allocObjTiles(kShardFrames, 4);
    acquire(gfx::gfxShard);
    hud.sparkleTid = tiles::allocObjTiles(kSparkleTiles, 3);
    copyShardGraphics();

    numberShardIndexes(levelId);

    labels::init(&label(), hud.counterPos.x, hud.counterPos.y, kLabelSizeCode, kLabelSprites, nullptr,
                 &DialogueFont, kInk, kShadow, 0, false);
    const int bank = acquire(gfx::gfxCounterPlate);
    // The bank is added after labels::init, which sets the label up.
    label().attr2 |= static_cast<uint32_t>(bank) << 16;
    hud.willRedrawCounterText = false;
    hud.forceSparkles = false;
    // A negative level id stands for a scene without level shards: theta and the sparkles then do
    // not advance.
    hud.levelShards = levelId >= 0;
    sys::addSystem(s);
}

}  // namespace

void counterModuleInit() {
    hud = {};
}
WENDLE_MODULE(560, actors_shard_counter, counterModuleInit)
WENDLE_MODULE_STATE(actors_shard_counter, hud)

namespace {
// A notice of the files on show is seen whole: the balance asked for
// meanwhile waits, and shows once it has gone (the longest time asked).
bool balanceWaits(int64_t frames) {
    if (!hud.onShow.lasting) return false;
    // Two requests of 60 and 120 frames leave one wait of 120.
    hud.balanceWaiting = std::max(hud.balanceWaiting, frames);
    return true;
}
}  // namespace

void showCounter(int64_t frames) {
    // While a toast of tag 2 or 3 is up the request is dropped; behind a lasting notice it is kept
    // for later.
    if (toasts::currentToastTag == 2 || toasts::currentToastTag == 3 || balanceWaits(frames)) return;
    hud.willRedrawCounterText = true;
    setIcon(ikShard);
    // A counter already sliding out is not turned round here and goes on to hidden, unlike in
    // counterBalanceChanged.
    if (hud.counterState == csHidden) hud.counterState = csSlidingIn;
    hud.counterTimer = frames;
}

void counterBalanceChanged(int64_t frames) {
    if (toasts::currentToastTag == 2 || toasts::currentToastTag == 3 || balanceWaits(frames)) return;
    hud.willRedrawCounterText = true;
    hud.counterTimer = frames;
    setIcon(ikShard);
    if (hud.counterState == csHidden || hud.counterState == csSlidingOut) hud.counterState = csSlidingIn;
}

void createSparkle(int32_t x, int32_t y) {
    // The slots are used in a ring, so when all are busy the new sparkle replaces the oldest.
    Sparkle& s = hud.sparkles[hud.sparkleNext];
    hud.sparkleNext = (hud.sparkleNext + 1) % kSparkleCount;
    s = {};
    s.active = 1;
    // The given point is the middle of the 16 x 16 sparkle, in world pixels; the camera is
    // subtracted when drawing.
    s.x = x - 8;
    s.y = y - 8;
    s.timer = 3;
    s.frame = 0;
    s.obj = {sprites::attr0For(sprites::k16x8, 0), sprites::attr1For(sprites::k16x8, 0),
             sprites::attr2For(hud.sparkleTid, 2, shardPaletteBank()), 0};
}

int shardPaletteBank() { return bankOf(gfx::gfxShard); }

uint64_t shardFadeBit() {
    const gfx::PalUsage u = *usageOf(gfx::gfxShard);
    // With the palette in bank 3 this is bit 19; with no users there is no bank to name, and the
    // result is 0.
    return gfx::palUsers(u) ? uint64_t{1} << (16 + gfx::palBank(u)) : 0;
}

}  // namespace actors::shard

void openShardSys(int32_t levelId) { actors::shard::openSystem(levelId); }

void hideCounter() {
    using namespace actors::shard;
    if (hud.onShow.lasting) {
        hud.balanceWaiting = 0;  // the notice keeps its time; the balance no longer waits
        return;
    }
    // One update uses up this last frame and the next starts the slide out. It also ends a timer
    // of kForever.
    hud.counterTimer = 1;
}

bool isShowingWeaponText() {
    const uint8_t kind = actors::shard::hud.counterIcon.kind;
    // Kind 9, the last still frame of the mode icons, does not count. The tag goes back to 0 once
    // the counter is hidden, so an icon left over from an earlier toast does not count either.
    return toasts::currentToastTag == 2 && kind >= 4 && kind <= 8;
}
