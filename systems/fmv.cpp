/*
 * Plays a video by decoding frames into the hidden one of two buffers and switching the display
 * between them. The vertical blank hook counts frameTimer down, draw changes the frame once the
 * timer is below 0, and update decodes the next one. The pending flag links the last two: draw
 * sets it at a change and makes no further change until update has cleared it. draw also starts
 * the fade-out, and update notices its end and runs the stored callback.
 */
#include "systems/fmv.h"

#include <algorithm>

#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/systems/visuals.h"
#include "korri/bios.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"

namespace systems::fmv {

constinit State state;

namespace {

namespace fader = drune::systems::fader;
namespace visuals = drune::systems::visuals;

constexpr uint32_t kBgTileBytes = 0x20000;   // four 32 KB character blocks
constexpr uint32_t kObjTileBytes = 0x10000;  // sprite tiles follow them
constexpr uint32_t kBufferBCharBase = 2;     // the second 64 KB of background tiles
constexpr uint32_t kBufferAScreen = 28;
constexpr uint32_t kBufferBScreen = 30;
constexpr uint16_t kScreenBlockHalves = 0x400;
constexpr uint16_t kDisplayBg2 = 0x0400;
// 256 colours, 512 x 256 tiles, priority 0; base fields set per buffer.
constexpr uint16_t kBg2Colour256 = 0x0080;
constexpr uint16_t kBg2Size512x256 = 0x4000;
constexpr uint16_t kBaseFields = 0x1F0C;  // character base (bits 2-3) and screen base (bits 8-12)
constexpr int32_t kFullFade = 256;
constexpr uint8_t kRunLengthHeader = 0x30;

bool onBufferB() { return drune::scenes::display & kFrameSelect; }

// The size is 24 bits, low byte first: the bytes 30 00 10 00 give 0x10 << 8 = 4,096, exactly a
// full map.
uint32_t blockSize(const uint8_t* block) { return block[1] | uint32_t{block[2]} << 8 | uint32_t{block[3]} << 16; }

// A run-length block that fits its destination, or nothing is written.
bool acceptable(const uint8_t* block, uint32_t room) {
    return block && block[0] == kRunLengthHeader && blockSize(block) <= room;
}

// Frame k's tiles and map into a buffer (false and a log line when either
// block is refused; then neither is written).
bool decode(const VideoData& v, int64_t k, bool bufferB) {
    const uint8_t* tiles = v.tiles[k];
    const uint8_t* map = v.maps[k];
    // Both blocks are checked before either is written, so the tiles of one frame never meet the
    // map of another.
    if (!acceptable(tiles, kTileBufferBytes) || !acceptable(map, kMapBytes)) {
        korri::logf("Video frame %lld refused: its blocks are not run-length blocks that fit the buffers; "
                   "the picture on screen stays.",
                   static_cast<long long>(k));
        return false;
    }
    uint8_t* tileDst = korriGetTileMem() + (bufferB ? kBufferBCharBase * 0x8000 : 0);
    uint16_t* mapDst = korriGetSeMem() + (bufferB ? kBufferBScreen : kBufferAScreen) * kScreenBlockHalves;
    // This BIOS call writes 16 bits at a time, since video memory does not take single bytes.
    RLUnCompVram(tiles, tileDst);
    RLUnCompVram(map, mapDst);
    return true;
}

void vblankHook() {
    FmvSys* sys = fmvSys;
    // A hold of 2 reads 1, 0 and -1 over three blanks. The timer stands still during the start
    // delay and can fall further below 0 while a decode is late; the next hold is then set in
    // full, so lost time is not made up.
    if (sys && sys->startDelay == 0) --sys->frameTimer;
}

void update(drune::systems::System* base) {
    auto* sys = static_cast<FmvSys*>(base);
    const VideoData& v = *sys->video;
    if (sys->frameIndex == 0 && sys->startDelay > 0) {
        --sys->startDelay;
        return;
    }
    if (sys->pending) {
        // At frameCount there is nothing left to decode, yet pending is still cleared so that draw
        // can act on the expired timer.
        if (sys->frameIndex != v.frameCount) sys->keepPicture = !decode(v, sys->frameIndex, !onBufferB());
        sys->pending = 0;
    }
    if (fader::fadeTarget == kFullFade && fader::fadeValue == kFullFade) {
        // Counts updates at full fade: an end delay of 3 runs the callback on the third, and 0 or
        // 1 on the first.
        --sys->endDelay;
        if (sys->endDelay <= 0 && sys->callback && !sys->callbackRan) {
            // Set before the call, because the callback may store a new one through setCallback,
            // which clears the flag; setting it afterwards would cancel that one.
            sys->callbackRan = true;
            sys->callback();
        }
    }
}

void startFadeOut(const FmvSys& sys) {
    fader::fadeTarget = kFullFade;
    fader::fadeSpeed = static_cast<int32_t>(sys.fadeOutSpeed);
}

// A change of frame: the buffer decoded last goes on screen, unless its
// decode was refused.
void flip(FmvSys& sys) {
    if (!sys.keepPicture) drune::scenes::display ^= kFrameSelect;
    sys.keepPicture = false;
    sys.pending = 1;
    ++sys.changeCount;
}

void draw(drune::systems::System* base) {
    auto* sys = static_cast<FmvSys*>(base);
    const VideoData& v = *sys->video;
    // The fader runs to 256 and the blend register to 16, so a full fade writes 256 / 16 = 16.
    korri::reg16(hw::reg::BLDY) = static_cast<uint16_t>(fader::fadeValue / 16);
    // changeCount is compared before this change is counted: with fadeOutAt 3 the fade starts when
    // the third picture's hold runs out. Without looping the count stops at frameCount, so a
    // larger fadeOutAt is never reached.
    if (sys->frameTimer < 0 && !sys->pending) {
        // A video without frames has nothing to show: it fades out at once.
        if (sys->changeCount == sys->fadeOutAt || v.frameCount == 0) startFadeOut(*sys);
        if (sys->frameIndex < v.frameCount) {
            sys->frameTimer = v.durations[sys->frameIndex];
            ++sys->frameIndex;
            flip(*sys);
        } else if (sys->loop && v.frameCount > 0) {
            sys->frameIndex = 0;
            sys->frameTimer = v.durations[0];
            flip(*sys);
        }
    }
    uint16_t& cnt = korri::reg16(hw::reg::BG2CNT);
    // Buffer B gives 0x1E08 and buffer A 0x1C00; the colour mode and size bits stay as they were
    // set at open.
    const uint16_t bases = onBufferB() ? static_cast<uint16_t>(kBufferBCharBase << 2 | kBufferBScreen << 8)
                                       : static_cast<uint16_t>(kBufferAScreen << 8);
    cnt = static_cast<uint16_t>((cnt & ~kBaseFields) | bases);
}

void close(drune::systems::System* base) {
    korri::utils::memset32(korriGetTileMem(), 0, 8);  // tile 0
    if (visuals::vblank == vblankHook) visuals::vblank = nullptr;
    base->procs = nullptr;
    if (fmvSys == base) fmvSys = nullptr;
}

const char* getName() { return "fmvSys"; }

}  // namespace

constexpr drune::systems::SystemProcs fmvSys_Procs = {.draw = draw, .update = update, .close = close, .getName = getName};

void setCallback(void (*proc)()) {
    if (!fmvSys) return;
    fmvSys->callback = proc;
    fmvSys->callbackRan = false;
}

int64_t getFmvFrame() { return fmvSys ? fmvSys->frameIndex : 0; }

void moduleInit() { state = {}; }
WENDLE_MODULE(400, systems_fmv, moduleInit)
WENDLE_MODULE_STATE(systems_fmv, state)

}  // namespace systems::fmv

void openFmvSys(const systems::fmv::VideoData* video, int64_t startDelay, int64_t endDelay, int64_t fadeOutAt,
                int32_t fadeInSpeed, int32_t fadeOutSpeed, bool loop) {
    using namespace systems::fmv;
    namespace fader = drune::systems::fader;
    FmvSys* sys = drune::systems::newSystem<FmvSys>(&fmvSys_Procs);
    sys->order = 100;
    sys->flags = drune::systems::sfSuspendable | drune::systems::sfPausable;
    sys->video = video;

    korri::reg16(hw::reg::BG2HOFS) = 0;
    korri::reg16(hw::reg::BG2VOFS) = 0;
    korri::reg16(hw::reg::BG2PA) = 0x100;
    korri::reg16(hw::reg::BG2PB) = 0;
    korri::reg16(hw::reg::BG2PC) = 0;
    korri::reg16(hw::reg::BG2PD) = 0x100;
    korriMem()->reg32(hw::reg::BG2X) = 0;
    korriMem()->reg32(hw::reg::BG2Y) = 0;
    korri::reg16(hw::reg::DISPCNT) = 0;
    korriGetBgPalMem()[0] = fmvFadeColor;
    korri::utils::memset32(korriGetTileMem(), 0, (kBgTileBytes + kObjTileBytes) / 4);
    // Frame 0 goes into buffer A to be there during the start delay. update decodes it once more
    // into B afterwards, and the first change shows that copy.
    if (video->frameCount > 0) decode(*video, 0, false);
    const int64_t colours = std::min<int64_t>(video->paletteLength, 256);
    if (colours > 0) korri::utils::memcpy16(korri::kit::pal_manager::colorBuf, video->palette, static_cast<uint32_t>(colours));
    drune::scenes::display = kDisplayBg2;
    korri::reg16(hw::reg::BG2CNT) = static_cast<uint16_t>(kBg2Colour256 | kBufferAScreen << 8 | kBg2Size512x256);

    sys->fadeOutAt = fadeOutAt;
    sys->fadeOutSpeed = static_cast<uint32_t>(fadeOutSpeed);
    sys->frameTimer = sys->frameIndex = sys->changeCount = 0;
    fader::fadeIn(fadeInSpeed, false);
    sys->pending = 1;
    sys->loop = loop;
    sys->startDelay = startDelay;
    sys->endDelay = endDelay;
    drune::systems::visuals::vblank = vblankHook;
    // Published once the fields are set, since the vertical blank hook reads startDelay through
    // this pointer.
    fmvSys = sys;
    drune::systems::addSystem(sys);
}
