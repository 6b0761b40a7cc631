// The lines, story bits, storefront, audio and scene words of the scripts.
#include "scripts/steps.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "locations.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/navigator.h"
#include "systems/fmv.h"
#include "systems/overlay.h"
#include "systems/overlay/dialogue.h"
#include "systems/player.h"
#include "toasts.h"
#include "utils.h"

namespace scripts::steps {

namespace {

namespace cs = systems::cutscene;

constexpr uint8_t kArabic = 6;
constexpr uint16_t kSaveToastFrames = 100;
constexpr int32_t kJingleGroup = 1;

// The one piece of state this code keeps between lines; the rest lives in the save, the shared
// text buffer and the engine.
struct State {
    LineObserver observer = nullptr;
    bool operator==(const State&) const = default;
};
State state;

// The length of the longest prefix of the first `length` bytes that ends on
// a whole character and outside a colour group.
int32_t wholePrefix(const char* text, int32_t length) {
    // groupStart is where a still open "#{" began, or -1 outside a group. With "ab#{1}x" and
    // length 5 the group opened at 2 is unclosed, so the result is 2 and "ab" is kept; with length
    // 6 the brace at 5 closes it and the result is 6.
    int32_t n = 0, groupStart = -1;
    while (n < length) {
        const auto lead = static_cast<unsigned char>(text[n]);
        // The lead byte of a UTF-8 character gives its size. Any other byte counts as one, so the
        // loop moves on even through malformed text.
        const int32_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A two-byte character at 4 with length 5 would end at 6, so the prefix stops at 4 instead
        // of splitting it.
        if (n + size > length) break;
        if (text[n] == '#' && n + 1 < length && text[n + 1] == '{') groupStart = n;
        if (text[n] == '}') groupStart = -1;
        n += size;
    }
    return groupStart >= 0 ? groupStart : n;
}

// Returns true only when the text had to be cut. False covers a line that fits, a failed format
// and an unusable buffer alike.
bool vformatLine(char* buffer, int32_t capacity, const char* format, va_list args) {
    if (!buffer || capacity <= 0) return false;
    std::string fixed = format ? format : "";
    korri::posprintf::fixFmtString(fixed);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length = std::vsnprintf(buffer, static_cast<size_t>(capacity), fixed.c_str(), args);
#pragma GCC diagnostic pop
    // A failed format leaves an empty line, so the text of an earlier line is not shown again.
    if (length < 0) {
        buffer[0] = '\0';
        return false;
    }
    // vsnprintf returns the full length without the terminator, so an equal length is already cut:
    // a capacity of 8 holds 7 bytes of text.
    if (length < capacity) return false;
    buffer[wholePrefix(buffer, capacity - 1)] = '\0';
    return true;
}

// The last step of each spoken line: the caller has run preSay and filled the common buffer. The
// observer gets that shared buffer itself, before the reveal, so it must copy text it wants to
// keep.
void reveal(uint8_t avatar, int32_t text) {
    if (state.observer) state.observer(avatar, text, utils::commonTextBuffer);
    systems::overlay::dialogue::doReveal();
    cs::postSay();
}

}  // namespace

bool formatLine(char* buffer, int32_t capacity, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool cut = vformatLine(buffer, capacity, format, args);
    va_end(args);
    return cut;
}

namespace detail {

// The text number is an int32_t because va_start needs a last named parameter that default
// promotion leaves alone; a uint16_t there would be undefined behaviour.
void sayLine(uint8_t avatar, int32_t text, ...) {
    cs::preSay(avatar);
    va_list args;
    va_start(args, text);
    const bool cut = vformatLine(utils::commonTextBuffer, utils::kCommonTextBufferSize,
                                 drune::translations::getText(static_cast<uint16_t>(text), getLanguage()), args);
    va_end(args);
    if (cut) korri::logf("Line %d is longer than the dialogue buffer; it was cut.", static_cast<int>(text));
    reveal(avatar, text);
}

}  // namespace detail

// Both ends are spoken. The counter is wider than the ids so that a last of 65535 still ends the
// loop; a first above last says nothing.
void sayLines(uint8_t avatar, uint16_t first, uint16_t last) {
    for (uint32_t id = first; id <= last; ++id) say(avatar, static_cast<uint16_t>(id));
}

// Picks an Arabic line by count, but only among the forms the caller allows. A count of 2 gives
// forms[1] with cfTwo set and the plain line without it; 0, negatives and anything above 10 stay
// plain.
uint16_t countedText(uint16_t plain, int32_t count, uint8_t language, uint8_t forms) {
    if (language != kArabic) return plain;
    const CountedLine* f = drune::translations::countedForms(plain);
    if (!f) return plain;
    if (count == 1 && (forms & cfOne)) return f->forms[0];
    if (count == 2 && (forms & cfTwo)) return f->forms[1];
    if (count >= 3 && count <= 10 && (forms & cfThreeToTen)) return f->forms[2];
    return plain;
}

// The count chooses the line and is also passed as its format argument.
void sayCounted(uint8_t avatar, uint16_t plain, int32_t count, uint8_t forms) {
    say(avatar, countedText(plain, count, getLanguage(), forms), count);
}

// The text is itself used as a format with no arguments, so a literal percent sign must be
// doubled. The observer is told -1, as there is no text number.
void sayFixed(uint8_t avatar, const char* text) {
    cs::preSay(avatar);
    if (formatLine(utils::commonTextBuffer, utils::kCommonTextBufferSize, text))
        korri::logf("A fixed line is longer than the dialogue buffer; it was cut.");
    reveal(avatar, -1);
}

// Puts a sample in place of each conversion. The result is still a format, so percent signs stay
// doubled: "%d of 5%%, %s" becomes "10 of 5%%, ABC".
std::string withSamples(const char* format) {
    std::string fixed = format ? format : "";
    korri::posprintf::fixFmtString(fixed);
    std::string out;
    for (size_t i = 0; i < fixed.size() && fixed[i]; ++i) {
        if (fixed[i] != '%') {
            out += fixed[i];
            continue;
        }
        // Skips flags, width, precision and length letters up to the conversion letter. strchr
        // also matches the terminating zero, hence the separate test for it.
        size_t j = i + 1;
        while (j < fixed.size() && fixed[j] && std::strchr("-+ #0123456789.hlzjt", fixed[j])) ++j;
        if (j >= fixed.size() || !fixed[j] || fixed[j] == '%') {
            out += "%%";  // "%%", or a lone sign at the end: a percent sign either way
            i = j < fixed.size() && fixed[j] == '%' ? j : i;
            continue;
        }
        out += fixed[j] == 's' ? "ABC" : fixed[j] == 'c' ? "A" : "10";
        // The loop's own increment then steps past the conversion letter.
        i = j;
    }
    return out;
}

// No arguments are passed on: withSamples has already replaced the conversions that would read
// them.
void sayWithSamples(uint8_t avatar, uint16_t text) {
    cs::preSay(avatar);
    const std::string format = withSamples(drune::translations::getText(text, getLanguage()));
    if (formatLine(utils::commonTextBuffer, utils::kCommonTextBufferSize, format.c_str()))
        korri::logf("Line %d is longer than the dialogue buffer; it was cut.", static_cast<int>(text));
    reveal(avatar, text);
}

void observeLines(LineObserver observer) { state.observer = observer; }

// ---------------------------------------------------------------- story state

bool questDone(unsigned quest) { return savedata::testBit(savedata::sav.questDone, quest); }
bool questActive(unsigned quest) { return savedata::testBit(savedata::sav.questActive, quest); }
void setQuestDone(unsigned quest) { savedata::setBit(savedata::sav.questDone, quest); }
void setQuestActive(unsigned quest) { savedata::setBit(savedata::sav.questActive, quest); }
void clearQuestActive(unsigned quest) {
    // This indexes the bytes directly, so it needs its own range check. Quest 28 is bit 4 of byte
    // 3.
    if (quest >= sizeof savedata::sav.questActive * 8) return;
    uint8_t& byte = savedata::sav.questActive[quest / 8];
    byte = static_cast<uint8_t>(byte & ~(1u << quest % 8));
}
bool hasPickup(unsigned kind) { return savedata::testBit(savedata::sav.pickupHave, kind); }
bool pickupUsed(unsigned kind) { return savedata::testBit(savedata::sav.pickupUsed, kind); }
void addPickup(uint8_t kind) { savedata::addPickup(kind); }
// The have bit is left alone, so hasPickup still answers true for a used pickup.
void markPickupUsed(unsigned kind) { savedata::setBit(savedata::sav.pickupUsed, kind); }

// ---------------------------------------------------------------- storefront

void achievement(const char* id) { korri::platform::setAchievement(id); }
void stat(const char* id, int64_t value) { korri::platform::setIntStat(id, value); }
bool gamepadPresent() { return korri::platform::gamepadPresent(0); }

// ---------------------------------------------------------------- audio

void sound(uint16_t id, int32_t rate, int32_t volume, int32_t pan) { drune::audio::playSound(id, rate, volume, pan); }
void song(uint8_t id, int32_t fadeSpeed, int32_t fadeTarget) {
    drune::audio::playSong(static_cast<drune::audio::Music>(id), fadeSpeed, fadeTarget);
}
void stopSong(int32_t fadeSpeed) { drune::audio::stopSong(fadeSpeed); }
void pauseSong(int32_t fadeSpeed) { drune::audio::pauseSong(fadeSpeed); }
void resumeSong(int32_t fadeSpeed) { drune::audio::resumeSong(fadeSpeed); }
void duckSong(int32_t level, uint16_t hold, int32_t release) { drune::audio::duckSong(level, hold, release); }
void jingle(uint8_t id) { drune::audio::playJingle(static_cast<drune::audio::Music>(id), kJingleGroup); }
void stopJingle() { drune::audio::stopJingle(); }
void areaSong() { drune::audio::chooseSong(); }
// The engine call takes speed first, the reverse of the order here.
void musicFade(int32_t level, int32_t speed) { drune::audio::setMusicFade(speed, level); }

// ---------------------------------------------------------------- scenes

void goToLevelPoint(int32_t point) { ::goToLevelPoint(point); }

namespace {
void setOverlaySuspendable(bool on) {
    drune::systems::System* s = systems::overlay::state.overlaySys;
    if (!s) return;
    if (on)
        s->flags = static_cast<uint8_t>(s->flags | drune::systems::sfSuspendable);
    else
        s->flags = static_cast<uint8_t>(s->flags & ~drune::systems::sfSuspendable);
}
// A subscene that is still ending counts as running, so a waiting script resumes only after it is
// fully over.
bool subsceneRunning() {
    return drune::scenes::status == drune::scenes::ssSubscene || drune::scenes::status == drune::scenes::ssEndSubscene;
}
// Holds the script until the subscene is over, with the overlay suspendable just for that time. A
// video ends through the callback set here; another scene has to be ended from elsewhere.
void runSubscene(const drune::scenes::SceneObj* scene, bool video) {
    setOverlaySuspendable(true);
    drune::scenes::beginSubscene(scene);
    wait(1);
    if (video) systems::fmv::setCallback(drune::scenes::endSubscene);
    yieldFrame();
    waitUntil([] { return !subsceneRunning(); });
    setOverlaySuspendable(false);
}
}  // namespace

void playSubscene(const drune::scenes::SceneObj* scene) { runSubscene(scene, false); }
void playVideo(const drune::scenes::SceneObj* scene) { runSubscene(scene, true); }
void setSuspendable(drune::systems::System* sys, bool on) {
    if (!sys) return;
    sys->flags = static_cast<uint8_t>(on ? sys->flags | drune::systems::sfSuspendable
                                         : sys->flags & ~drune::systems::sfSuspendable);
}
void fadeOut(uint16_t colour, int32_t speed) { drune::systems::fader::fadeOut(speed, colour, false); }
void fadeIn(int32_t speed) { drune::systems::fader::fadeIn(speed, false); }
void darken(int32_t amount, int32_t speed) { drune::systems::fader::darkenBgs(amount, speed); }
void undarken(int32_t speed) { drune::systems::fader::undarkenBgs(speed); }

// Leaves the map open when it returns, so the caller must follow with closeMap. The waits add up
// to 159.
void openMapReveal(uint8_t at, std::initializer_list<uint8_t> reveal, std::optional<int32_t> lookAtX) {
    namespace nav = scenes::navigator;
    constexpr int32_t kMusicLow = 25, kMusicFull = 256, kMusicSpeed = 5;
    constexpr uint8_t kUnlockJingle = 145;
    // Begun directly and not through runSubscene, which would block until the map closed while
    // this script still has to drive it.
    drune::scenes::beginSubscene(&nav::Navigator);
    wait(1);
    nav::navSetCaption(locations::getLocationName(at));
    wait(30);
    nav::navSetCursor(at);
    if (lookAtX) nav::navCamLookAtX(*lookAtX);
    musicFade(kMusicLow, kMusicSpeed);
    wait(16);
    jingle(kUnlockJingle);
    wait(14);
    nav::navShowCursor();
    uint32_t bits = 0;
    for (const uint8_t location : reveal) {
        nav::navAddRevealLocation(location);
        // Shifting a 32-bit value by 32 or more is undefined, so higher locations are shown but
        // get no bit in the save. Location 5 gives 0x20.
        if (location < 32) bits |= 1u << location;
    }
    wait(18);
    nav::navRevealPathways();
    // Changes the save in memory only; nothing is written out here.
    savedata::sav.knownLocations |= bits;
    savedata::sav.unlockedLocations |= bits;
    wait(40);
    musicFade(kMusicFull, kMusicSpeed);
    wait(40);
}

void closeMap() {
    scenes::navigator::navFadeOut();
    wait(20);
    drune::scenes::endSubscene();
    wait(5);
}

// The save point is set before save() so that the written save can include it.
void saveAtLevelPoint(int32_t point) {
    toasts::showSavingToast(kSaveToastFrames);
    systems::player::setSavePoint(point);
    savedata::save();
}

// Also drops the line observer, which has to be set again afterwards.
void moduleInit() { state = {}; }
WENDLE_MODULE(800, scripts_steps, moduleInit)
WENDLE_MODULE_STATE(scripts_steps, state)

}  // namespace scripts::steps
