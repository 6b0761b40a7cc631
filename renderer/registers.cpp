// rendererWriteVideoRegister: decodes one register into the record and keeps
// the per-line history that lets unchanged lines be skipped.
#include <algorithm>

#include "renderer/compositing.h"
#include "renderer/registers.h"
#include "renderer/renderer_log.h"

namespace ruvo {

// Turns a 16-bit register write into fields of the renderer record, then stores the masked value
// in the register file and compares it with what the current line had before, marking the line
// dirty on a difference. writeVideoRegister answers repeated values and window edges itself, so
// writeChangedVideoRegister sees the remaining writes. Changes to the blend effect or brightness
// only raise effectPalettesDirty here; the palette is not rebuilt on the spot. Background enables
// go through a small state machine whose outcome depends on the line being drawn.
void stepEnableStates(ScanlineRenderer* r) {
    const int mode = r->displayControl & 7;
    for (int b = 0; b < 4; ++b) {
        int& s = r->backgrounds[b].enableState;
        const bool on = (r->displayControl >> (8 + b)) & 1;
        if (on) {
            if (s == 0) s = r->nextLine == 0 ? 4 : (mode <= 2 ? 1 : 2);
            else if (s < 0) s = 4;
        } else {
            if (s > 0 && s < 4) s = 0;
            else if (s == 4) s = r->nextLine == 0 ? 0 : -2;
            else if (s < 0 && r->nextLine == 0) s = 0;
        }
    }
}

namespace {

void writeBackgroundControl(ScanlineRenderer* r, BackgroundState& bg, uint16_t v) {
    // Forces the map row to be read afresh; writeVideoRegister does the same when the value is
    // repeated.
    bg.mapRowCached = -1;
    bg.priority = v & 3;
    bg.tileBase = ((v >> 2) & 3) * 0x8000u;
    bg.mosaic = (v >> 6) & 1;
    bg.eightBit = (v >> 7) & 1;
    // Steps of 0x800 from 0x30000: for v = 0x1F84 the field is 31, giving 0x3F800, and tileBase is
    // 0x8000.
    bg.mapBase = 0x30000u + ((v >> 8) & 0x1F) * 0x800u;
    bg.wraps = (v >> 13) & 1;
    bg.sizeCode = (v >> 14) & 3;
    updateBackgroundFlags(r, bg);
}

// Drops the top four bits and copies bit 27 into them: 0x0FFFFFFF becomes -1.
int32_t signExtend28(uint32_t v) { return static_cast<int32_t>(v << 4) >> 4; }

// Reference point halves: which == 0 for x, 1 for y; high selects the half.
void writeReferencePoint(ScanlineRenderer* r, int bgIndex, int which, bool high, uint16_t v) {
    BackgroundState& bg = r->backgrounds[bgIndex];
    int32_t& ref = which == 0 ? bg.refX : bg.refY;
    int32_t& cur = which == 0 ? bg.curX : bg.curY;
    const uint32_t old = static_cast<uint32_t>(ref);
    // The high half brings the sign bit, so the joined value is extended again. The low half keeps
    // the upper bits as they are, already extended.
    if (high) ref = signExtend28((static_cast<uint32_t>(v) << 16) | (old & 0xFFFF));
    else ref = static_cast<int32_t>((old & 0xFFFF0000u) | v);
    // Writing either half restarts the current point at once, even in mid-frame.
    cur = ref;
    // Slots 0 and 1 are x and y of background 2, slots 2 and 3 those of background 3.
    const int point = (bgIndex - 2) * 2 + which;
    if (cur != r->lineHistory[r->nextLine].affinePoints[point]) markLineDirty(r, r->nextLine);
}

void writeBlendControl(ScanlineRenderer* r, uint16_t v) {
    for (int b = 0; b < 4; ++b) {
        r->backgrounds[b].firstTarget = (v >> b) & 1;
        r->backgrounds[b].secondTarget = (v >> (8 + b)) & 1;
    }
    r->objFirstTarget = (v >> 4) & 1;
    r->backdropFirstTarget = (v >> 5) & 1;
    r->objSecondTarget = (v >> 12) & 1;
    r->backdropSecondTarget = (v >> 13) & 1;
    const int effect = (v >> 6) & 3;
    // Must compare before blendEffect is overwritten, or a change would go unnoticed.
    if (effect != r->blendEffect) r->effectPalettesDirty = true;
    r->blendEffect = effect;
}

}  // namespace

uint32_t rendererWriteVideoRegister(ScanlineRenderer* r, uint32_t address, uint32_t value) {
    return writeVideoRegister(r, address, value);
}

uint32_t writeChangedVideoRegister(ScanlineRenderer* r, uint32_t address, uint16_t v) {
    uint16_t stored = v;
    switch (address) {
    case 0x00:
        stored = v & ~0x0008;
        r->displayControl = stored;
        stepEnableStates(r);
        break;
    case 0x02: r->greenSwap = v & 1; break;
    case 0x08:
    case 0x0A:
        // Clears bit 13, so wraps stays false for backgrounds 0 and 1.
        stored = v & ~0x2000;
        writeBackgroundControl(r, r->backgrounds[(address - 0x08) / 2], stored);
        break;
    case 0x0C:
    case 0x0E: writeBackgroundControl(r, r->backgrounds[(address - 0x08) / 2], v); break;
    case 0x10:
    case 0x14:
    case 0x18:
    case 0x1C:
        stored = v & 0x1FF;
        r->backgrounds[(address - 0x10) / 4].scrollX = stored;
        break;
    case 0x12:
    case 0x16:
    case 0x1A:
    case 0x1E:
        stored = v & 0x1FF;
        r->backgrounds[(address - 0x12) / 4].scrollY = stored;
        break;
    // The cast keeps the sign: 0xFF00 becomes -256.
    case 0x20: r->backgrounds[2].pa = static_cast<int16_t>(v); break;
    case 0x22: r->backgrounds[2].pb = static_cast<int16_t>(v); break;
    case 0x24: r->backgrounds[2].pc = static_cast<int16_t>(v); break;
    case 0x26: r->backgrounds[2].pd = static_cast<int16_t>(v); break;
    case 0x28: writeReferencePoint(r, 2, 0, false, v); break;
    case 0x2A: writeReferencePoint(r, 2, 0, true, v); break;
    case 0x2C: writeReferencePoint(r, 2, 1, false, v); break;
    case 0x2E: writeReferencePoint(r, 2, 1, true, v); break;
    case 0x30: r->backgrounds[3].pa = static_cast<int16_t>(v); break;
    case 0x32: r->backgrounds[3].pb = static_cast<int16_t>(v); break;
    case 0x34: r->backgrounds[3].pc = static_cast<int16_t>(v); break;
    case 0x36: r->backgrounds[3].pd = static_cast<int16_t>(v); break;
    case 0x38: writeReferencePoint(r, 3, 0, false, v); break;
    case 0x3A: writeReferencePoint(r, 3, 0, true, v); break;
    case 0x3C: writeReferencePoint(r, 3, 1, false, v); break;
    case 0x3E: writeReferencePoint(r, 3, 1, true, v); break;
    case 0x50:
        stored = v & 0x3F3F;
        r->window0.rule.enables = stored & 0xFF;
        r->window1.rule.enables = stored >> 8;
        break;
    case 0x52:
        stored = v & 0x3F3F;
        r->outsideRule.enables = stored & 0xFF;
        r->objWindowRule.enables = stored >> 8;
        break;
    case 0x54: r->mosaicControl = v; break;
    case 0x56:
        stored = v & 0x3FFF;
        writeBlendControl(r, stored);
        break;
    case 0x58:
        stored = v & 0x1F1F;
        // mixFour divides by 16, so 16 is full weight and larger values are capped. The register
        // file keeps the uncapped fields: 0x1F08 gives weights 8 and 16 but is stored as 0x1F08.
        r->blendWeightA = std::min<uint16_t>(v & 0x1F, 16);
        r->blendWeightB = std::min<uint16_t>((v >> 8) & 0x1F, 16);
        break;
    case 0x5A: {
        const uint16_t level = std::min<uint16_t>(v & 0x1F, 16);
        // Compared after capping, so going from 0x10 to 0x1F leaves the palettes valid.
        if (level != r->brightnessLevel) {
            r->brightnessLevel = level;
            r->effectPalettesDirty = true;
        }
        stored = level;
        break;
    }
    default:
        rendererLog(gbaVideoLogCategory, kLogInvalid, "Invalid video register: 0x%03X", address);
        // Beyond the recorded registers: returns before the slot is used as an array index.
        if (address >= 0x60) return v;
        // An odd address shares its slot with a register it did not decode.
        r->lastRegisterValue[address >> 1] = 0x10000;
        // The value is still recorded although nothing was decoded. The 0x10000 set above equals
        // no 16-bit value, so the next write to the even address is decoded in full.
        return recordRegister(r, address >> 1, stored);
    }
    const uint32_t slot = address >> 1;
    // Remembers v rather than stored, because the shortcut compares raw values: a repeated 0x1F
    // for brightness matches although 16 was stored.
    if ((kRememberedSlots >> slot) & 1) r->lastRegisterValue[slot] = v;
    return recordRegister(r, slot, stored);
}

}  // namespace ruvo
