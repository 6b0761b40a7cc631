/*
 * Marks one actor at a time as capturable, lends it a flashing sprite palette bank, and records
 * captured species in the save. makeCapturable sets the mark and returns the bank, update keeps
 * writing a row of capturePalData into it, and clearCapturable ends both. doCapture does not touch
 * the mark: it starts a script, updates the save, shows a toast and reports achievements. A bank
 * of -1 means none is wanted; across a suspend the old number stays, though the bank itself has
 * been given back.
 */
#include "systems/capture.h"

#include <cstdlib>
#include <string>

#include "actors/chargeshot.h"
#include "drune/translations/translations.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "korri/utils.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/savedata.h"
#include "wendle/toasts.h"

namespace systems::capture {

State state = {};

// From green and cyan (row 0) to yellow (row 15).
const uint16_t capturePalData[kFlashSteps][16] = {
    {0x2220, 0x2E20, 0x3A60, 0x3B40, 0x5360, 0x7720, 0x2BE0, 0x7320, 0x2BA0, 0x77E0, 0x27E0, 0x77E0, 0x43E0, 0x77E0, 0x23E0, 0x6FE0},
    {0x2221, 0x2A41, 0x3662, 0x3B41, 0x4F81, 0x7322, 0x27E2, 0x6F23, 0x27C3, 0x73E1, 0x23E3, 0x73E1, 0x43E1, 0x73E2, 0x23E3, 0x6BE3},
    {0x1E42, 0x2A43, 0x3684, 0x3763, 0x4B83, 0x6B44, 0x23E4, 0x6B46, 0x27C6, 0x6BE2, 0x23E6, 0x6BE4, 0x3FE3, 0x6BE5, 0x1FE6, 0x67E6},
    {0x1E44, 0x2645, 0x3287, 0x3365, 0x47A5, 0x6747, 0x23E6, 0x674A, 0x23CA, 0x67E4, 0x1FEA, 0x67E6, 0x3BE5, 0x67E8, 0x1FEA, 0x63EA},
    {0x1A45, 0x2267, 0x2E89, 0x2F66, 0x47A7, 0x6349, 0x1FE8, 0x634D, 0x1FED, 0x63E5, 0x1FED, 0x63E8, 0x37E7, 0x63EB, 0x1BED, 0x5BED},
    {0x1A46, 0x2269, 0x2AAB, 0x2F88, 0x3FA8, 0x5F6C, 0x1FEA, 0x5B70, 0x1FF0, 0x5FE6, 0x1BF0, 0x5FEA, 0x33E9, 0x5FEE, 0x1BF0, 0x57F0},
    {0x1668, 0x1E6B, 0x2AAE, 0x2B89, 0x3FCA, 0x576E, 0x1BEC, 0x5774, 0x1BF4, 0x57E8, 0x1BF3, 0x57EC, 0x33EB, 0x57F1, 0x17F3, 0x53F4},
    {0x1669, 0x1E6D, 0x26B0, 0x27AB, 0x3BCC, 0x5370, 0x17EE, 0x5377, 0x1BF7, 0x53E9, 0x17F7, 0x53EE, 0x2FED, 0x53F4, 0x17F7, 0x4FF7},
    {0x126B, 0x1A8E, 0x22D2, 0x23AD, 0x37EE, 0x4F93, 0x17F1, 0x4F9B, 0x17FB, 0x4FEB, 0x13FA, 0x4FF0, 0x2BEF, 0x4FF7, 0x13FA, 0x4BFB},
    {0x0E8C, 0x1690, 0x22D5, 0x23AE, 0x33F0, 0x4B95, 0x13F3, 0x4B9E, 0x13FE, 0x4BEC, 0x13FE, 0x4BF2, 0x27F1, 0x4BFA, 0x0FFD, 0x47FE},
    {0x0E8D, 0x1692, 0x1ED7, 0x1FD0, 0x2FF1, 0x47B8, 0x13F5, 0x43BF, 0x13FF, 0x47ED, 0x0FFF, 0x47F4, 0x23F3, 0x47FD, 0x0FFF, 0x3FFF},
    {0x0A8F, 0x12B4, 0x1AFA, 0x1BD2, 0x2BF3, 0x3FBA, 0x0FF7, 0x3FBF, 0x0FFF, 0x3FEF, 0x0FFF, 0x3FF6, 0x1FF4, 0x3FFF, 0x0BFF, 0x3BFF},
    {0x0AB0, 0x0EB6, 0x16FC, 0x1BF3, 0x27F5, 0x3BBC, 0x0FF9, 0x3BBF, 0x0FFF, 0x3BF0, 0x0BFF, 0x3BF8, 0x1FF6, 0x3BFF, 0x0BFF, 0x37FF},
    {0x06B2, 0x0EB8, 0x16FE, 0x17F5, 0x23F7, 0x37DF, 0x0BFB, 0x37DF, 0x0BFF, 0x37F2, 0x0BFF, 0x37FA, 0x1BF8, 0x37FF, 0x07FF, 0x33FF},
    {0x06B3, 0x0ADA, 0x131F, 0x13F6, 0x1FF8, 0x33DF, 0x07FD, 0x2FDF, 0x07FF, 0x33F3, 0x07FF, 0x33FC, 0x17FA, 0x33FF, 0x07FF, 0x2FFF},
    {0x02B4, 0x0ADC, 0x0F1F, 0x0FF8, 0x1BFA, 0x2BDF, 0x07FF, 0x2BDF, 0x07FF, 0x2BF4, 0x07FF, 0x2BFE, 0x13FC, 0x2BFF, 0x03FF, 0x2BFF},
};

namespace {

namespace sys = drune::systems;
namespace pals = korri::kit::pal_manager;
using systems::actors::afCapturable;

constexpr uint8_t kEnglish = 0;
constexpr unsigned kWarpBoltPickup = 9;  // pickupHave: the warp bolt

// A free sprite bank, or -1 when all 32 are taken (the allocator would
// hand out bank 0, which someone else is drawn in).
int64_t takeBank() {
    for (uint8_t used : pals::objPals)
        if (!used) return pals::allocObjPal();
    return -1;
}

// Leaves s->bank as it is: close and clearCapturable reset it to -1 afterwards, while suspend
// relies on the number staying.
void giveBank(CaptureSys* s) {
    if (s->bank >= 0) pals::freeObjPal(static_cast<int>(s->bank));
}

void update(sys::System* base) {
    auto* s = static_cast<CaptureSys*>(base);
    if (s->bank < 0) return;
    if ((systems::world::state.globalTimer & 1) == 0) {
        const int64_t next = s->flashStep + s->flashDir;
        // Turning round repeats the end row: the steps run 1, 0, 0, 1 at the bottom and likewise
        // at the top.
        if (next < 0) {
            s->flashStep = 0;
            s->flashDir = 1;
        } else if (next >= kFlashSteps) {
            s->flashStep = kFlashSteps - 1;
            s->flashDir = -1;
        } else {
            s->flashStep = next;
        }
    }
    // Written on every update, even when the step has not moved, because the bank may have just
    // been taken and still hold other colours. Bank 3 starts 48 entries after kObjPalBase.
    korri::utils::memcpy16(&pals::colorBuf[pals::kObjPalBase + 16 * s->bank], capturePalData[s->flashStep], 16);
}

void close(sys::System* base) {
    auto* s = static_cast<CaptureSys*>(base);
    giveBank(s);
    s->bank = -1;
    state.capturable = {};
    s->procs = nullptr;
    if (captureSys == s) captureSys = nullptr;
}

// The bank goes back while a subscene runs; its number stays as the mark
// that one is wanted again.
void suspend(sys::System* base) { giveBank(static_cast<CaptureSys*>(base)); }

void resume(sys::System* base) {
    auto* s = static_cast<CaptureSys*>(base);
    // The new number can differ from the old one, or be -1 when no bank is free. Drawing code
    // therefore has to ask captureBank rather than keep what makeCapturable returned.
    if (s->bank >= 0) s->bank = takeBank();
}

const char* getName() { return "captureSys"; }

constexpr sys::SystemProcs captureSysProcs = {
    .update = update,
    .close = close,
    .suspend = suspend,
    .resume = resume,
    .getName = getName,
};

// Starts a zoo script when nothing else runs and the player lives.
void startZooScript(int species) {
    if (systems::cutscene::scriptInProgress() || systems::player::state.mode == systems::player::pmDead) return;
    // The first Xeno gets its own script. A Xeno caught again falls through to the first-capture
    // test like other species; that flag is only read here, not set.
    if (species == kXeno && !(savedata::sav.capturedSpecies & (1u << kXeno)))
        starters::runZootelOnXenoCapture();
    else if (!(savedata::sav.zootelFlags & (1u << kFirstCaptureSeen)))
        starters::runZootelOnFirstCapture();
}

// After the handheld formatter's "%l" is made "%d": exactly two integer
// conversions (flags and a width allowed), no other conversion.
bool takesTwoIntegers(const std::string& format) {
    // The text becomes a format string for two int arguments, so a wrong conversion would read
    // arguments that are not there. "%d of %3d" passes; "%d%%" has only one integer and fails.
    int integers = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // "%%" prints a percent sign and takes no argument, so it is stepped over without
        // counting.
        if (++i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::string_view("-+ 0#").find(format[i]) != std::string_view::npos) ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        // Also rejects a "%" at the end of the text and a precision such as "%.2d".
        if (i >= format.size() || (format[i] != 'd' && format[i] != 'i')) return false;
        ++integers;
    }
    return integers == 2;
}

}  // namespace

void moduleInit() { state = {}; }
WENDLE_MODULE(566, systems_capture, moduleInit)
WENDLE_MODULE_STATE(systems_capture, state)

Actor* curCapturable() { return state.capturable.get(); }

int64_t captureBank() { return captureSys ? captureSys->bank : -1; }

int64_t makeCapturable(Actor* actor) {
    // Also -1 when this same actor is already marked, so -1 does not prove that the actor is
    // unmarked.
    if (!captureSys || curCapturable()) return -1;
    // A bank can still be held from an earlier actor whose reference no longer yields one; it is
    // reused instead of taking a second.
    if (captureSys->bank < 0) {
        captureSys->bank = takeBank();
        if (captureSys->bank < 0) return -1;
    }
    // Flag and reference are set together, once a bank is certain, so a refusal leaves the actor
    // unchanged.
    actor->flags |= afCapturable;
    state.capturable = systems::actors::ActorRef(actor);
    return captureSys->bank;
}

void clearCapturable(Actor* actor) {
    // Calls for an actor that does not hold the mark are ignored, so they cannot end another
    // actor's flashing.
    if (!actor || curCapturable() != actor) return;
    actor->flags &= ~afCapturable;
    state.capturable = {};
    if (captureSys) {
        giveBank(captureSys);
        captureSys->bank = -1;
    }
}

void formatCaptureToast(char* out, const char* text, uint8_t language, int count, int total) {
    std::string format = text;
    korri::posprintf::fixFmtString(format);
    if (!takesTwoIntegers(format)) {
        korri::logf("Capture toast: the text in language %d does not take two numbers; English instead.", language);
        format = drune::translations::getText(txtCreatureCaptured, kEnglish);
    }
    // out must have room for kToastBytes. The arguments go in by position, so a translation has to
    // name the count before the total.
    korri::posprintf::format(out, kToastBytes, format.c_str(), count, total);
}

void doCapture(int species) {
    // Has to come before the species bit is set below, since the script choice tests that bit to
    // recognise the first Xeno. It runs for repeat captures too.
    startZooScript(species);
    savedata::SaveRecord& sav = savedata::sav;
    // One bit per species in a 32-bit mask, so species must be 0..31.
    const uint32_t bit = 1u << species;
    // A species counts once; a repeat changes no counter, toast or achievement.
    if (sav.capturedSpecies & bit) return;
    savedata::setBit(sav.questActive, kCaptureQuestBit);
    ++sav.captureCount;
    sav.capturedSpecies |= bit;
    const bool xenoCaught = sav.capturedSpecies & (1u << kXeno);
    // Until the Xeno is caught the total leaves it out, so the toast can show count equal to total
    // without it.
    const int total = xenoCaught ? kSpeciesCount : kSpeciesCount - 1;
    char* text = static_cast<char*>(std::calloc(kToastBytes, 1));
    // If the allocation fails only the toast is lost; the save is already updated and the
    // achievements below still follow.
    if (text) {
        const uint8_t language = getLanguage();
        formatCaptureToast(text, drune::translations::getText(txtCreatureCaptured, language), language,
                           sav.captureCount, total);
        toasts::showToast(kToastFrames, text, true, toasts::kTagOneOff, 0);
    }
    // Guests are the captured species without the Xeno. If kSpeciesCount were 10, the full zoo
    // would need 9 guests, whether or not the Xeno is among the captures.
    const int guests = xenoCaught ? sav.captureCount - 1 : sav.captureCount;
    if (guests > kSpeciesCount - 2) korri::platform::setAchievement("ACH_ZOO_FULL");
    if (species == kFrog) korri::platform::setAchievement("ACH_ZOO_KAPPARAMA");
    korri::platform::setIntStat("STA_ZOO_GUESTS", guests);
}

bool captureShotReady() {
    namespace cs = ::actors::chargeshot;
    // The order matters at the end: the charge shot system is checked for null before its selected
    // mode is asked for.
    return savedata::testBit(savedata::sav.pickupHave, kWarpBoltPickup) &&
           systems::player::getState() != systems::player::psNoGun && cs::chargeshotSys != nullptr &&
           cs::selectedMode() == cs::cmWarpBolt;
}

}  // namespace systems::capture

void openCaptureSys() {
    using namespace systems::capture;
    CaptureSys* s = drune::systems::newSystem<CaptureSys>(&captureSysProcs);
    s->order = kSystemOrder;
    s->flashStep = 0;
    s->flashDir = 1;
    // Bank 0 is a real bank, so "none" has to be written as -1; with 0 here update would paint
    // that bank and close would free it.
    s->bank = -1;
    captureSys = s;
    drune::systems::addSystem(s);
}
