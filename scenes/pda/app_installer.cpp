/*
 * Plays the opening of a present: it waits, bounces when tapped, bursts open and throws out an
 * app's icon, which lands on a bar bearing the app's name. show takes sprites and layers; each
 * update moves the pieces first and then runs steps, the state machine that goes on once a motion
 * has ended or a key is pressed; draw turns the result into registers and sprites. They share the
 * variables behind state.vars, which exist from show to close, and without them update, draw, hide
 * and close return at once. hide jumps to the leaving steps, and close gives back what show took.
 */
#include "scenes/pda/app_installer.h"

#include <algorithm>

#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/fonts.h"
#include "drune/labels.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/tte/writer.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scenes/pda/apps.h"
#include "scenes/pda/sprite_parts.h"
#include "scenes/pda/widget_statbox.h"
#include "systems/confetti.h"
#include "systems/delaydraw.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/uibuttons.h"
#include "systems/visuals/framework.h"

namespace scenes::pda::app_installer {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace ub = systems::uibuttons;
namespace confetti = systems::confetti;
namespace statbox = widget_statbox;
using korri::backgrounds::bgPdaInstalledBar;
using korri::backgrounds::bgPdaStarburst;

constexpr int32_t kFloorY = 90 * 256;
constexpr int32_t kBarHiddenX = 40 * 256, kBarHiddenY = 180 * 256, kBarShownY = 140 * 256;
// Three pixels a frame: the bar's rise from 180 to 140 takes 14 frames.
constexpr int32_t kBarStep = 768;
constexpr int kBarBlock = 5, kBurstBlock = 4;
constexpr uint16_t kDisplayBg1 = 0x0200, kDisplayBg2 = 0x0400, kDisplayBg3 = 0x0800, kDisplaySprites = 0x1000,
                   kDisplay1d = 0x0040, kDisplayWin0 = 0x2000;
constexpr int32_t kPokeSound = 165;
constexpr int64_t kBounceFrames = 241;
// The four pieces' centres, 16 pixels from the present's centre on both axes at scale 256.
constexpr int32_t presentOrigins[4][2] = {{-4096, -4096}, {4096, -4096}, {-4096, 4096}, {4096, 4096}};
constexpr int kButtonY = 157;
constexpr int kValueShift = -7, kRtlValueShift = 9;  // off the centre, to make room for the key
constexpr int kKeyWidth = 16, kKeyGap = 1, kRtlKeyGap = 6;
constexpr int kRtlIconInset = 36;

InstallerVars& v() { return *state.vars; }

// Stops exactly on the target instead of passing it: 250 toward 256 by 25 gives 256. The equality
// tests in steps and updatePresent depend on that.
int32_t toward(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// True just in the frame in which the key goes down, so holding it doesn't skip through the steps.
// Asking twice in one frame gives the same answer, which lets one press both poke the present and
// advance a step.
bool pokePressed() {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    const uint32_t hits = c.keysNow & ~c.keysBefore;
    return ((hits >> gameinput::gkConfirm) & 1) || ((hits >> gameinput::gkCancel) & 1);
}

uint16_t* barMap() { return korriGetSeMem() + kBarBlock * 0x400; }

// ---------------------------------------------------------------- set-up

void writeBarTexts() {
    const bool rtl = aw::rightToLeft();
    oc::initSmallText(bgPdaInstalledBar, 0, 0, barMap());
    TTC* tc = tte_get_context();
    tte_set_ink(4);
    tte_set_shadow(5);
    if (rtl) {
        // Right to left both lines end clear of the icon that lands at the
        // plate's right end.
        tte_set_pos(tc->marginRight - kRtlIconInset, tc->marginTop);
        tte_write_rtl(aw::text(txtNewAppInstalled));
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop);
        tte_write(aw::text(txtNewAppInstalled));
    }
    oc::initMainText(bgPdaInstalledBar, 1, 0, barMap());
    tc = tte_get_context();
    tte_set_ink(1);
    tte_set_shadow(2);
    // A kind outside the name table falls back to entry 0, which keeps the lookup within bounds.
    const uint8_t kind = common::trueAppKind < kAppCount ? common::trueAppKind : 0;
    if (rtl) {
        tte_set_pos(tc->marginRight - kRtlIconInset, tc->marginTop);
        tte_write_rtl(aw::text(appFullName[kind]));
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop);
        tte_write(aw::text(appFullName[kind]));
    }
}

void setUpBar() {
    // The map must be emptied before writeBarTexts, which renders into it.
    std::fill(barMap(), barMap() + 0x400, uint16_t{0});
    korri::reg16(hw::reg::BG1CNT) = static_cast<uint16_t>(1 | 2 << 2 | kBarBlock << 8);
    systems::visuals::loadBackground(1, bgPdaInstalledBar);
    korri::reg16(hw::reg::WININ) = 0x3F;
    // Outside window 0 every layer but background 1 shows. draw keeps that window on the bar's
    // rectangle, so the layer can't repeat elsewhere on the screen.
    korri::reg16(hw::reg::WINOUT) = 0x3D;
    aw::setDisplay(kDisplayBg1, false);
    aw::setDisplay(kDisplayWin0, true);
    writeBarTexts();
}

void setUpStarburst() {
    // Stays off until the squash begins in step 2; draw's blend then fades it in.
    aw::setDisplay(kDisplayBg2, false);
    korri::reg16(hw::reg::BG2CNT) = static_cast<uint16_t>(3 | 2 << 2 | kBurstBlock << 8);
    systems::visuals::loadBackground(2, bgPdaStarburst);
    // A scroll of -32 moves the picture 32 pixels right, which centres 256 pixels on the 320-pixel
    // screen.
    korri::reg16(hw::reg::BG2HOFS) = static_cast<uint16_t>(-32);
    korri::reg16(hw::reg::BG2VOFS) = 38;
}

// The key's left edge, from the box's left edge, beside a value line of
// `width` pixels centred at `centre`: after its end, or in Arabic before
// its beginning (where the line ends).
int keyBeside(int centre, int width) {
    // With centre 100 and width 30 the key starts at 100 - 15 - 16 - 6 = 63 here, and at 100 + 15
    // + 1 = 116 in the other direction.
    if (aw::rightToLeft()) return centre - width / 2 - kKeyWidth - kRtlKeyGap;
    return centre + width / 2 + kKeyGap;
}

int buttonX() {
    const statbox::Statbox* box = statbox::curStatbox;
    if (!box) return 0;
    // Worked out anew for each frame from the box's own position, so the key travels with the box.
    return (box->x >> 8) + keyBeside(statbox::kValueCentre + box->valueOffset, box->value.textWidth);
}

// "Tap" with the key beside it: the value line a little off the centre to
// make room for the key, and the two moved in together where a longer word
// would take the key past the band.
void setUpStatbox() {
    aw::setStatbox(txtAppNewAppStat, aw::text(txtNewAppTap));
    v().buttonShown = true;
    statbox::Statbox* box = statbox::curStatbox;
    if (!box) return;
    // The width is known only after setStatbox has set the text.
    const int width = box->value.textWidth;
    int offset = aw::rightToLeft() ? kRtlValueShift : kValueShift;
    // Left to right, a 40-pixel word spans 27 pixels left of the centre to 13 right of it, and the
    // key 14 to 30 right: as a pair they look centred. Only a pair that passes a band edge is
    // moved, by exactly the excess, with the right edge tested first.
    const int key = keyBeside(statbox::kValueCentre + offset, width);
    const int left = std::min(statbox::kValueCentre + offset - width / 2, key);
    const int right = std::max(statbox::kValueCentre + offset + (width + 1) / 2, key + kKeyWidth);
    if (right > statbox::kValueBandRight)
        offset -= right - statbox::kValueBandRight;
    else if (left < statbox::kValueBandLeft)
        offset += statbox::kValueBandLeft - left;
    box->valueOffset = static_cast<int16_t>(offset);
}

// ---------------------------------------------------------------- motion

void startLeaving() {
    v().buttonShown = false;
    // The slide starts from where it stands now, so the present doesn't jump.
    common::init(&v().slide, common::ssLeaveUp, v().slide.x, v().slide.y);
}

void openLid() {
    InstallerVars& a = v();
    const Present& p = a.present;
    // Called in the frame the stretch ends, when scaleY is 384: the lid's top then starts 32 * 384
    // / 256 = 48 pixels above the present's centre, and the icon 7.5 pixels below it. The lid thus
    // leaves from the stretched top edge.
    a.lid = {p.x - 32 * 256, p.y - 32 * p.scaleY, -2 * 256, -6 * 256, 1};
    a.icon = {p.x, p.y + 5 * p.scaleY, 0, -5 * 256, 1, 0, 0, 0};
    confetti::setConfettiCount(40);
    a.barTargetX = kBarHiddenX;
    a.barTargetY = kBarShownY;
    a.frameCounter = 0;
    aw::setDisplay(kDisplayBg1, true);
    drune::audio::playJingle(drune::audio::bgmNewApp, 1);
    drune::audio::setMusicFade(5, 153);
}

// Undoes what step 1 hid and locked; the logo has already come back in step 5.
void finish() {
    common::showAppPicker();
    statbox::showStatbox();
    common::clearInputLocked();
    const uint8_t kind = common::trueAppKind;
    // One bit per app in a 16-bit mask, hence the limit: kind 3 sets 0x0008. Setting a bit twice
    // changes nothing.
    if (kind < 16) savedata::sav.appsInstalled = static_cast<uint16_t>(savedata::sav.appsInstalled | 1u << kind);
    common::newApp_forceSwap = true;
    common::appIsBusy = false;
    common::disablePDABackgroundSwitching = false;
}

void steps() {
    InstallerVars& a = v();
    // Gives a press its sound and dip even in steps that don't otherwise react to it. Step 1 is
    // left out because it pokes by itself.
    if (a.step >= 2 && a.step <= 6 && pokePressed()) poke();
    // A full run goes 0 to 6, then 9, 10 and 11, which has no case and so idles. Steps 7 and 8 are
    // reached only through hide.
    switch (a.step) {
        case 0:
            common::update(&a.slide);
            if (common::done(&a.slide)) a.step = 1;
            break;
        case 1:
            if (!pokePressed()) break;
            poke();
            common::hideDaviVULogo();
            common::hideAppPicker();
            statbox::hideStatbox();
            a.buttonShown = false;
            a.present.state = psBouncing;
            // Stays locked through the whole show; finish or close releases it.
            common::setInputLocked();
            a.frameCounter = 0;
            common::disablePDABackgroundSwitching = true;
            drune::audio::setMusicFade(5, 0);
            drune::audio::playJingle(drune::audio::bgmShepardTone, 1);
            a.step = 2;
            break;
        case 2:
            // The count is raised before the key is tested. A press ends the bouncing early,
            // otherwise it lasts 241 frames.
            if (++a.frameCounter >= kBounceFrames || pokePressed()) {
                a.present.state = psSquashing;
                // The squash measures its depth by this counter, so what the bounces left in it
                // must go. If the present is in the air, it falls first and the counter is cleared
                // again on landing.
                a.present.counter = 0;
                aw::setDisplay(kDisplayBg2, true);
                // From 0 to 256 by 12 takes 22 frames; the fade-out in step 5, by 32, takes 8.
                a.starburstSpeed = 12;
                a.starburstTarget = 256;
                a.step = 3;
            }
            break;
        case 3:
            if (a.present.state == psOpened) {
                openLid();
                a.step = 4;
            }
            break;
        case 4:
            // The icon's target rides on the bar, so both have to be at rest before the next press
            // counts.
            if (a.barX == a.barTargetX && a.barY == a.barTargetY && a.icon.inPosition) {
                korri::platform::setAchievement("ACH_MISC_INSTALLNEWAPP");
                a.step = 5;
            }
            break;
        case 5:
            if (!pokePressed()) break;
            a.step = 6;
            a.starburstSpeed = 32;
            a.starburstTarget = 0;
            confetti::setConfettiCount(0);
            confetti::setConfettiFallingSpeed(2048);
            common::showDaviVULogo();
            // The icon goes down with the bar, since updateIcon pins a landed icon to it.
            a.barTargetX = kBarHiddenX;
            a.barTargetY = kBarHiddenY;
            break;
        case 6:
            // Lasts one frame: it starts the slide that step 9 waits for.
            startLeaving();
            a.step = 9;
            break;
        case 7:
            common::update(&a.slide);
            if (common::done(&a.slide)) a.step = 8;
            break;
        case 8:
            common::appIsBusy = false;
            break;
        case 9:
            common::update(&a.slide);
            if (common::done(&a.slide)) a.step = 10;
            break;
        case 10:
            // The picker and the box come back only after the starburst has faded and the last
            // confetti is gone.
            if (a.starburstLevel == 0 && confetti::getActiveConfettiCount() == 0) {
                finish();
                a.step = 11;
            }
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- drawing

OBJ_ATTR* queued() { return systems::delaydraw::isOpen() ? systems::delaydraw::getDelayedObj() : nullptr; }

// An affine sprite centred on (cx, cy): through the delayed-draw queue, or
// straight into the frame's entries.
void affineSprite(const OBJ_ATTR& base, int matrix, bool doubleSize, int32_t cx, int32_t cy, int half, bool delayed) {
    // A double-size sprite's box is twice as wide and high, so its corner lies 64 pixels from the
    // centre instead of 32 when half is 32. Boxes wholly off the 320 x 180 screen take no entry.
    const int offset = doubleSize ? 2 * half : half;
    const int32_t x = cx - offset, y = cy - offset;
    if (x + 2 * offset <= 0 || x >= 320 || y + 2 * offset <= 0 || y >= 180) return;
    OBJ_ATTR o = base;
    o.attr0 = base.attr0 | 0x100 | (doubleSize ? 0x200u : 0u);
    korri::kit::setObjMatrix(o, matrix);
    if (!delayed) {
        parts::put(o, x, y);
        return;
    }
    OBJ_ATTR* q = queued();
    // With the queue closed the piece is dropped for this frame.
    if (!q) return;
    q->attr0 = parts::withHigh(o.attr0, y);
    q->attr1 = parts::withHigh(o.attr1, x);
    q->attr2 = o.attr2;
}

int takeMatrix(int32_t pa, int32_t pd) {
    // -1 tells scaledSprite to draw nothing, as the frame's free matrices are used up.
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines) return -1;
    const int m = static_cast<int>(drune::objs::objAffAlloc());
    OBJ_AFFINE& a = korri::kit::affineMem()[m];
    a.pa = pa;
    // Zero cross terms: the matrix scales without turning.
    a.pb = 0;
    a.pc = 0;
    a.pd = pd;
    return m;
}

// The matrix maps screen pixels back to the picture, so it holds the reciprocal: scale 512 (twice
// the size) gives 128, half a picture pixel per screen pixel. Scale 0 has no reciprocal and gets
// the largest signed 16-bit value.
int32_t inverse(int32_t scale) { return scale == 0 ? 32767 : 65536 / scale; }

// A sprite of `half` x 2 pixels square scaled by (sx, sy) (8.8) around
// (cx, cy): plain at its own size when unscaled, else through a matrix of
// its own (the pieces of one drawing share it); nothing when no matrix is
// left.
void scaledSprite(const OBJ_ATTR& base, int32_t sx, int32_t sy, int32_t cx, int32_t cy, int half, bool delayed,
                  int& matrix) {
    const bool scaled = sx != 256 || sy != 256;
    if (scaled) {
        // A negative value means none taken yet. The caller keeps the variable between pieces, so
        // the present's four use up one matrix, not four.
        if (matrix < 0) matrix = takeMatrix(inverse(sx), inverse(sy));
        // The double-size box is asked for only above 384, one and a half times the size, on
        // either axis.
        if (matrix >= 0) affineSprite(base, matrix, sx > 384 || sy > 384, cx, cy, half, delayed);
        return;
    }
    const int32_t x = cx - half, y = cy - half;
    if (x + 2 * half <= 0 || x >= 320 || y + 2 * half <= 0 || y >= 180) return;
    if (!delayed) {
        parts::put(base, x, y);
        return;
    }
    if (OBJ_ATTR* q = queued()) {
        q->attr0 = parts::withHigh(base.attr0, y);
        q->attr1 = parts::withHigh(base.attr1, x);
        q->attr2 = base.attr2;
    }
}

void drawPresent(int32_t dx, int32_t dy) {
    InstallerVars& a = v();
    const Present& p = a.present;
    // The poke's dip multiplies the state's own scale, so a tap shows during any motion without
    // disturbing it.
    const int32_t sx = p.scaleX * p.pulse >> 8, sy = p.scaleY * p.pulse >> 8;
    // Images 0 to 3 are the closed present, 4 to 7 the opened one.
    const int first = p.state == psOpened ? 4 : 0;
    int matrix = -1;
    for (int q = 0; q < 4; ++q) {
        // The pieces' distances shrink and grow with the scale, which keeps them joined: at scale
        // 128 the 16 pixels become 8.
        const int32_t cx = ((p.x + ((presentOrigins[q][0] * sx) >> 8)) >> 8) + dx;
        const int32_t cy = ((p.y + ((presentOrigins[q][1] * sy) >> 8)) >> 8) + dy;
        scaledSprite(aw::objOf(a.presentImages, parts::kSquare, 3, first + q), sx, sy, cx, cy, 32, true, matrix);
    }
}

void drawIcon(int32_t dx, int32_t dy) {
    InstallerVars& a = v();
    const Icon& i = a.icon;
    if (!i.active || i.scale <= 0) return;
    int matrix = -1;
    scaledSprite(aw::objOf(a.iconImage, parts::kSquare, 2, 0), i.scale, i.scale, (i.x >> 8) + dx, (i.y >> 8) + dy, 16,
                 false, matrix);
}

void drawLid(int32_t dx, int32_t dy) {
    InstallerVars& a = v();
    if (!a.lid.active) return;
    const int32_t x = (a.lid.x >> 8) + dx, y = (a.lid.y >> 8) + dy;
    // Its top-left corner; the bow stands on the lid's middle.
    aw::put(aw::objOf(a.ribbonImage, parts::kTall, 2, 0), x + 28, y - 4, 8, 32);
    aw::put(aw::objOf(a.lidImage, parts::kSquare, 3, 0), x, y, 64, 64);
}

}  // namespace

// ---------------------------------------------------------------- motion, one frame

void updatePresent(Present& p) {
    // A poke sets 230, about nine tenths of the size; it is back at 256 after 6 frames.
    p.pulse = toward(p.pulse, 256, 5);
    switch (p.state) {
        case psWaiting: {
            // The two scales always add up to 544, so the present grows wider as it gets lower.
            // The counter passes through the 512 table entries in about 65 frames.
            p.counter += 1000;
            const int32_t s = sin_lut[(p.counter >> 7) & 511] >> 8;
            p.scaleX = 272 + s;
            p.scaleY = 272 - s;
            break;
        }
        case psBouncing:
        case psSquashing: {
            p.vy += 76;
            p.x += p.vx;
            p.y += p.vy;
            // The speed test lets a jump begin: the squashed present's centre lies below kFloorY,
            // and without the test it would land again in the frame after take-off.
            if (p.y >= kFloorY && p.vy >= 0) {
                p.vy = 0;
                if (p.landed) {
                    ++p.counter;
                    if (p.state == psBouncing) {
                        // Ten frames on the floor press it down to 136 high and 326 wide, then it
                        // leaves at 5 pixels a frame.
                        p.scaleY = 256 - 12 * static_cast<int32_t>(p.counter);
                        p.scaleX = 256 + 7 * static_cast<int32_t>(p.counter);
                        if (p.counter > 9) {
                            p.vy = -1280;
                            p.landed = 0;
                        }
                    } else {
                        // The limits are reached after 22 and 23 frames; the present then holds
                        // still until frame 60, when it springs up.
                        p.scaleY = std::clamp(256 - 7 * static_cast<int32_t>(p.counter), 102, 256);
                        p.scaleX = std::clamp(256 + 5 * static_cast<int32_t>(p.counter), 256, 371);
                        if (p.counter > 59) p.state = psStretching;
                    }
                } else {
                    p.landed = 1;
                    p.counter = 0;
                }
                p.y = kFloorY + (((256 - p.scaleY) << 13) >> 8);
            } else {
                p.scaleX = toward(p.scaleX, 256, 25);
                p.scaleY = toward(p.scaleY, 256, 25);
            }
            break;
        }
        case psStretching:
            p.vy = 0;
            p.scaleX = toward(p.scaleX, 128, 38);
            p.scaleY = toward(p.scaleY, 384, 38);
            p.y = kFloorY + (((256 - p.scaleY) << 13) >> 8);
            // The height has further to go, 102 to 384 by 38, and ends after 8 frames. Setting
            // psOpened is what step 3 waits for.
            if (p.scaleX == 128 && p.scaleY == 384) {
                p.state = psOpened;
                p.vy = -1024;
            }
            break;
        case psOpened:
            p.vy += 76;
            // It hops once and is then held at the floor, while it drifts to the middle of the
            // screen by a pixel a frame.
            p.y = std::min(p.y + p.vy, kFloorY);
            p.scaleX = toward(p.scaleX, 256, 25);
            p.scaleY = toward(p.scaleY, 256, 25);
            p.x = toward(p.x, 160 * 256, 256);
            break;
        default: break;
    }
}

void updateLid(Lid& l) {
    if (!l.active) return;
    l.vx = toward(l.vx, 0, 5);
    l.x += l.vx;
    l.vy += 76;
    l.y += l.vy;
    // Gone below the screen; drawLid and later updates then skip it.
    if (l.y > 180 * 256) l.active = 0;
}

void updateIcon(Icon& i, int32_t targetX, int32_t targetY) {
    if (!i.active) return;
    i.scale = toward(i.scale, 256, 25);
    ++i.frames;
    // Once landed, the icon copies its target, so it moves with the bar.
    if (i.inPosition) {
        i.x = targetX;
        i.y = targetY;
        return;
    }
    i.vy += 51;
    i.y += i.vy;
    if (i.y > targetY) {
        i.y = targetY;
        // Each bounce keeps half the speed: 1024 down becomes 512 up.
        i.vy = -((i.vy * 128) >> 8);
    }
    // It rises straight out of the present for the first frames, then heads sideways with a speed
    // that grows to 153.
    if (i.frames >= 12) {
        i.speedX = toward(i.speedX, 153, 25);
        i.x = toward(i.x, targetX, i.speedX);
    }
    // Both axes must match in the same frame. The height does so when the icon touches the bar,
    // and in every frame once the bounces have died down.
    i.inPosition = i.x == targetX && i.y == targetY;
}

void poke() {
    const uint32_t r = korri::utils::prngStep();
    // The random term runs from 0 to 512, so the value passed varies from 768 to 1280.
    drune::audio::playSound(kPokeSound, 768 + static_cast<int32_t>(((r & 0x7FFF) * 513) >> 15), 256, 128);
    if (state.vars) v().present.pulse = 230;
}

// ---------------------------------------------------------------- the app

void show(uint8_t style) {
    // Showing again without a close first gives back the old sprites and variables.
    if (state.vars) close();
    common::appIsBusy = true;
    drune::scenes::display |= kDisplayBg3 | kDisplaySprites | kDisplay1d;
    korri::reg16(hw::reg::DISPCNT) |= kDisplayBg3 | kDisplaySprites | kDisplay1d;
    // Must precede the set-up calls, since v() dereferences it.
    state.vars = std::make_unique<InstallerVars>();
    InstallerVars& a = v();
    common::init(&a.slide, style, 0, 0);
    setUpStatbox();
    setUpBar();
    setUpStarburst();
    a.presentImages = aw::takeSprite(gfx::gfxPdaPresent, 8);
    a.lidImage = aw::takeSprite(gfx::gfxPdaPresentLid, 1);
    a.ribbonImage = aw::takeSprite(gfx::gfxPdaPresentRibbon, 1);
    a.iconImage = aw::takeSprite(gfx::gfxAppIcons, 1);
    // An icon is 512 bytes, so frame 3 is copied from byte 1536.
    parts::copyImage(a.iconImage.tile, gfx::gfxAppIcons, static_cast<uint32_t>(common::newApp_trueKindIconFrame) * 512, 512);
    a.step = 0;
    confetti::open(3);
}

void hide(uint8_t style) {
    if (!state.vars) return;
    InstallerVars& a = v();
    a.buttonShown = false;
    a.barTargetX = kBarHiddenX;
    a.barTargetY = kBarHiddenY;
    // Whatever step was running is abandoned.
    a.step = 7;
    common::init(&a.slide, style, a.slide.x, a.slide.y);
}

void update() {
    if (!state.vars) return;
    InstallerVars& a = v();
    // The bar moves before the icon, whose target is 166 pixels right of it and 19 below; the
    // other way round the icon would trail by a frame. steps comes last so that it judges this
    // frame's positions.
    a.barX = toward(a.barX, a.barTargetX, kBarStep);
    a.barY = toward(a.barY, a.barTargetY, kBarStep);
    updateIcon(a.icon, a.barX + 166 * 256, a.barY + 19 * 256);
    a.starburstLevel = toward(a.starburstLevel, a.starburstTarget, a.starburstSpeed);
    updatePresent(a.present);
    updateLid(a.lid);
    steps();
}

void draw() {
    if (!state.vars) return;
    InstallerVars& a = v();
    if (a.buttonShown) ub::drawConfirmIcon(buttonX(), kButtonY, 0, 0);
    const int32_t bx = a.barX >> 8, by = a.barY >> 8;
    // Scrolling works against the movement: to stand at bx the layer scrolls by -bx.
    korri::reg16(hw::reg::BG1HOFS) = static_cast<uint16_t>(-bx);
    korri::reg16(hw::reg::BG1VOFS) = static_cast<uint16_t>(-by);
    korri::reg16(hw::reg::WIN0L) = static_cast<uint16_t>(std::clamp(bx, 0, 320));
    korri::reg16(hw::reg::WIN0R) = static_cast<uint16_t>(std::clamp(bx + 240, 0, 320));
    korri::reg16(hw::reg::WIN0T) = static_cast<uint16_t>(std::clamp(by, 0, 180));
    korri::reg16(hw::reg::WIN0B) = static_cast<uint16_t>(std::clamp(by + 40, 0, 180));
    if (by < 180) ub::drawConfirmIcon(bx + 200, by + 16, 0, 0);
    // The level 0 to 256 becomes 0 to 16, and the two weights always add up to 16: level 128 gives
    // 8 and 8. Background 2, the starburst, is blended over background 3, and at level 0 it can't
    // be seen.
    const int alpha = std::clamp(a.starburstLevel * 16 >> 8, 0, 16);
    korri::reg16(hw::reg::BLDCNT) = 0x0844;
    korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>(alpha | (16 - alpha) << 8);
    const int32_t dx = a.slide.x >> 8, dy = a.slide.y >> 8;
    drawPresent(dx, dy);
    drawIcon(dx, dy);
    drawLid(dx, dy);
}

void close() {
    if (!state.vars) return;
    InstallerVars& a = v();
    aw::setDisplay(kDisplayBg2, false);
    korri::reg16(hw::reg::DISPCNT) = static_cast<uint16_t>(korri::reg16(hw::reg::DISPCNT) & ~kDisplayBg2);
    // The box outlives this app, and the next value would otherwise stand off the centre.
    if (statbox::Statbox* box = statbox::curStatbox) box->valueOffset = 0;
    aw::releaseSprite(a.presentImages);
    aw::releaseSprite(a.lidImage);
    aw::releaseSprite(a.ribbonImage);
    aw::releaseSprite(a.iconImage);
    common::clearInputLocked();
    aw::setDisplay(kDisplayBg1 | kDisplayBg2 | kDisplayWin0, false);
    // Comes after the releases, which still read the images through a.
    state.vars.reset();
    if (confetti::ConfettiSys* c = confetti::confettiSys) c->procs->close(c);
    korri::reg16(hw::reg::BLDCNT) = 0;
}

void moduleInit() {
    // Also frees the variables if any are left.
    state = {};
}
WENDLE_MODULE(600, scenes_pda_app_installer, moduleInit)
WENDLE_MODULE_STATE(scenes_pda_app_installer, state)

}  // namespace scenes::pda::app_installer
