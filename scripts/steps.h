// The words every story script is written in: lines said in the dialogue
// box, waits and input locks, the walk-up to a character, forced runs and
// turns, camera moves, story bits in the save record, storefront reports,
// sounds and songs, scenes and subscenes, saves, rewards, the hand-over of an
// item and the teleport sparkles. Each word runs inside a script, on the
// cutscene's coroutine; those that wait yield the script until the cutscene
// runner resumes it (systems/cutscene.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>

#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/cutscene.h"

namespace scripts::steps {

using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

// ---------------------------------------------------------------- waits

// waitTimer = frames, then yield: the script goes on at the (frames + 1)-th
// cutscene update, so 0 is the next one.
inline void wait(int16_t frames) { systems::cutscene::wait(frames); }
// One frame.
inline void yieldFrame() { systems::cutscene::yieldSafe(); }
// Tests the condition and yields one frame while it does not hold, at most
// `bound` yields (a negative bound: no limit). True when it held.
template <class Condition>
bool waitUntil(Condition holds, int32_t bound = -1) {
    for (int32_t n = 0; !holds(); ++n) {
        if (bound >= 0 && n >= bound) return false;
        yieldFrame();
    }
    return true;
}

// The script's own input lock; every path that ends normally unlocks what
// it locked. Lines and popups take and release their own.
inline void lockInput() { systems::cutscene::lockInput(); }
inline void unlockInput() { systems::cutscene::unlockInput(); }

// ---------------------------------------------------------------- lines

// Avatar ids of the dialogue box used by the shared steps.
inline constexpr uint8_t kNoAvatar = 0;
inline constexpr uint8_t kDeduver = 1;

namespace detail {
// printf arguments as the formatter reads them: integers as int, texts as
// pointers.
template <class T>
auto arg(T value) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<int>(value);
    else
        return value;
}
void sayLine(uint8_t avatar, int32_t text, ...);
}  // namespace detail

// One line: the box shows the avatar, the text of that id in the current
// language is formatted with the arguments (printf style, "%l" as "%d") and
// revealed, and the script waits for the advance key. Lines in a row keep
// the box up; it slides out when the script waits after the last one.
template <class... Args>
void say(uint8_t avatar, uint16_t text, Args... args) {
    detail::sayLine(avatar, text, detail::arg(args)...);
}
// The lines first..last in order, each without arguments.
void sayLines(uint8_t avatar, uint16_t first, uint16_t last);

// The forms of a counted line a script uses in Arabic: 2 takes the _2 form
// and 3 to 10 the _3 form; a line whose script also names the _1 form takes
// it for 1. Every other count and language says the plain line.
enum CountForms : uint8_t {
    cfOne = 1,
    cfTwo = 2,
    cfThreeToTen = 4,
    cfUsual = cfTwo | cfThreeToTen,
    cfAll = cfOne | cfTwo | cfThreeToTen,
};
// The text id said for a count in a language.
uint16_t countedText(uint16_t plain, int32_t count, uint8_t language, uint8_t forms = cfUsual);
// The counted line with the count as its argument.
void sayCounted(uint8_t avatar, uint16_t plain, int32_t count, uint8_t forms = cfUsual);
// A fixed text, the same in every language (it is still formatted, without
// arguments).
void sayFixed(uint8_t avatar, const char* text);
// The line with a sample value in place of each value it takes (10 for a
// number, ABC for a text, A for a character), as the string check shows it.
void sayWithSamples(uint8_t avatar, uint16_t text);
// That line's format with the samples in place ("%%" kept).
std::string withSamples(const char* format);

// Formats into the buffer; a result that does not fit is cut at a whole
// character (and before an unfinished colour group) and true is returned.
bool formatLine(char* buffer, int32_t capacity, const char* format, ...);

// ---------------------------------------------------------------- the player

// The walk-up of a talk: with c the actor's centre x and p the player's, when
// p lies outside [c + d - window, c + d + window] the player runs until its
// centre lies in [c + d - 2, c + d + 2]; in every case it then faces the
// actor once it stands still (right for a negative d, left for a positive
// one). The script does not wait for the arrival. No actor: nothing (false).
bool approach(Actor* actor, int32_t d, int32_t window = 9);
bool approach(const ActorImpl* kind, int32_t d, int32_t window = 9);
// The side chosen by the way the actor faces: in front of it, |d| away.
bool approachInFront(Actor* actor, bool actorFacesLeft, int32_t distance = 32, int32_t window = 9);

// A fixed walk-up: when the player's centre x lies outside [left, right] it
// runs until it lies in [targetLeft, targetRight]; then it faces that way
// once it stands still.
void standWithin(int32_t left, int32_t right, int32_t targetLeft, int32_t targetRight, bool faceRight);
// Forced runs last while input is locked.
void runTo(int32_t left, int32_t right);
void runLeft();
void runRight();
void stopRunning();
void thenFaceRight();
void thenFaceLeft();
void faceRight();
void faceLeft();
// The player's centre, pixels.
Vec2i playerCentre();
// The player put down centred on x with its feet at y (pixels), standing
// there since the last frame too.
void placePlayer(int32_t centreX, int32_t feetY);
// A character on the NPC template (actors/npcs/npc.h) turned to face right
// (its picture mirrored) or left, and which way it faces.
void npcFaceRight(Actor* npc, bool right);
bool npcFacesRight(Actor* npc);

// The first active actor of a kind (none: nil), and the one whose centre is
// nearest to a point (pixels; the first of equals).
Actor* firstOfKind(const ActorImpl* kind);
Actor* nearestOfKind(const ActorImpl* kind, Vec2i point);
// An actor's centre, pixels.
Vec2i centreOf(const Actor* actor);

// ---------------------------------------------------------------- camera
// Positions in pixels; speed s is 1/256 of the glide a frame, 4 × s for the
// look's mix.

void cameraJumpTo(int32_t x, int32_t y);
void cameraGlideTo(int32_t x, int32_t y, int32_t speed, bool eased = false);
// At the speed of the distance (about d frames for d pixels) plus extra.
void cameraGlideAtDistanceSpeed(int32_t x, int32_t y, int32_t extra = 0, bool eased = false);
// Eased, the mix rising by `raw` a frame (1024 is full).
void cameraGlideRaw(int32_t x, int32_t y, int32_t raw);
void cameraReturnToPlayer(int32_t speed, bool eased = false);
// Snaps the camera's target to the player.
void cameraResetToPlayer();
// From where the camera stands now, back to the player.
void cameraGlideBackToPlayer(int32_t speed, bool eased = false);
// Waits from the next frame until the camera's glide has arrived, at most
// `bound` frames (the script goes on regardless).
void cameraArrives(int32_t bound = 600);
// The backdrop flash (only where the options allow flashing) and a shake.
void screenFlash(uint16_t colour, int64_t delay, int64_t duration, uint32_t layers);
void screenShake(int32_t amount, int32_t decay);
// The same with each offset held for repeats + 1 frames.
void screenShake(int32_t amount, int32_t decay, uint8_t repeats);

// ---------------------------------------------------------------- story state

bool questDone(unsigned quest);
bool questActive(unsigned quest);
void setQuestDone(unsigned quest);
void setQuestActive(unsigned quest);
void clearQuestActive(unsigned quest);
bool hasPickup(unsigned kind);
bool pickupUsed(unsigned kind);
// Into the inventory without a popup.
void addPickup(uint8_t kind);
void markPickupUsed(unsigned kind);

// ---------------------------------------------------------------- rewards

inline void friendCard(uint8_t id) { systems::cutscene::friendCard(id); }
inline void give(uint8_t pickupKind) { systems::cutscene::give(pickupKind); }
inline void giveApp(uint8_t app) { systems::cutscene::giveNewApp(app); }
inline void scorecard(uint8_t minigame, bool customScoreMode, int32_t customScore, bool isHighScore) {
    systems::cutscene::scorecard(minigame, customScoreMode, customScore, isHighScore);
}
inline void palettePicker() { systems::cutscene::palettePicker(); }

// An item of that kind hops from the player's centre to the receiver's and
// the script waits until it has landed, then removes it. No receiver, or no
// room in the actor pool: nothing.
void handOver(uint8_t pickupKind, Actor* receiver);
// The same without waiting: the item removes itself once it has landed.
void sendOver(uint8_t pickupKind, Actor* receiver);
// Twelve teleport sparkles rising around the centre (pixels, read before
// each one), one every five frames: 60 frames.
void teleportBurst(const Vec2i& centre);

// The teleport of Planck and his bears: the backdrop flashes (only where the
// options allow) on the layers, 3 frames later the sound plays, the screen
// shakes and tall ship dust bursts at the point (whole pixels).
void teleportFlash(Vec2i at, uint16_t sound = 157, uint32_t layers = 10);
// The same with the dust at several points at once (at most four).
void teleportFlash(std::initializer_list<Vec2i> at, uint16_t sound = 157, uint32_t layers = 10);
// The same at an actor's body top-left, nudged (none: nothing).
void teleportFlashAt(const Actor* who, uint16_t sound = 157, uint32_t layers = 10, Vec2i nudge = {});
// The ship dust's systems open (unless they are) and its graphics loaded.
void openShipDust();
// The ship dust's update and draw systems closed (those that are open).
void closeShipDust();
// Planck drawn a sixth as wide and double-sized, as he teleports away.
void squeezePlanck(Actor* planck);

// ---------------------------------------------------------------- storefront

void achievement(const char* id);
void stat(const char* id, int64_t value);
// A gamepad is connected for player one.
bool gamepadPresent();

// ---------------------------------------------------------------- audio

void sound(uint16_t id, int32_t rate = 1024, int32_t volume = 256, int32_t pan = 128);
void song(uint8_t id, int32_t fadeSpeed = 5, int32_t fadeTarget = 256);
void stopSong(int32_t fadeSpeed = 5);
void pauseSong(int32_t fadeSpeed);
void resumeSong(int32_t fadeSpeed);
void duckSong(int32_t level, uint16_t hold, int32_t release);
// A song as a jingle among the sound effects, stopping the jingle that plays.
void jingle(uint8_t id);
void stopJingle();
// The level's own song.
void areaSong();
void musicFade(int32_t level, int32_t speed);

// ---------------------------------------------------------------- scenes

// The change happens at the next scene update; a script that must go on
// there waits for it.
void goToLevelPoint(int32_t point);
inline void waitForSceneChange() { systems::cutscene::waitForSceneChange(); }
// A subscene (the world map, a film) over the level: begins it, waits until
// the level is back. A film ends itself when it has played (its end
// callback), and the overlay keeps still while it runs.
void playSubscene(const drune::scenes::SceneObj* scene);
// A system marked to be set aside during subscenes, or to run on under them
// (none: nothing).
void setSuspendable(drune::systems::System* sys, bool on);
void playVideo(const drune::scenes::SceneObj* scene);
void fadeOut(uint16_t colour, int32_t speed);
void fadeIn(int32_t speed);
void darken(int32_t amount, int32_t speed);
void undarken(int32_t speed);
// New places on the world map, shown as a subscene over the level: the map
// begins with the caption and the cursor on `at`, the unlock jingle plays,
// then `reveal`'s locations appear with their pathways glowing and become
// known and unlocked in the save. The map stays up (lines may follow) until
// closeMap, which fades it out and ends the subscene. With `lookAtX` (24.8)
// the map's camera turns to that x once the cursor is placed.
void openMapReveal(uint8_t at, std::initializer_list<uint8_t> reveal, std::optional<int32_t> lookAtX = {});
void closeMap();
// The saving toast for 100 frames, the save point and a save of the file.
void saveAtLevelPoint(int32_t point);

// ---------------------------------------------------------------- watching lines

// Called with every line said (speaker, text id or -1 for a fixed text, the
// formatted text); tests and tools set it, the game leaves it empty.
using LineObserver = void (*)(uint8_t avatar, int32_t text, const char* formatted);
void observeLines(LineObserver observer);

void moduleInit();

}  // namespace scripts::steps
