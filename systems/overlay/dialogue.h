// The dialogue box: a panel that slides up from the bottom of the screen
// with the speaker's animated portrait, a name tag and a text area whose
// line is revealed letter by letter with talking sounds. It is built once per
// opening, one step per frame, then waits hidden; show or doReveal slide it
// in, hide slides it out at the next update unless show comes first.
#pragma once

#include <array>
#include <cstdint>

#include "drune/animdata.h"
#include "drune/audio/sounds.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/kit/oam.h"

namespace systems::overlay::dialogue {

using Proc = void (*)();

inline constexpr int kSpeakerCount = 104;

// One speaker: the portrait and the voice.
struct AvatarData {
    uint16_t graphic;    // sprite graphic of the portrait (32 x 32)
    uint16_t animation;  // its animation
    const int32_t* talkSounds;
    uint64_t talkSoundCount;
    const int32_t* inflections;  // rate change per frame
    uint64_t inflectionCount;
    const int32_t* rateOffsets;  // added to 1024
    uint64_t rateOffsetCount;
};
extern const AvatarData avatarList[kSpeakerCount];
// The name tag's text id of each speaker.
extern const uint16_t avatarExtras[kSpeakerCount];

// Per language: frames per revealed piece, the hold after a long pause, and
// whether every character restarts the talk sound.
struct DialogueParams {
    uint16_t interval;
    uint16_t longPause;
    uint16_t restartPerCharacter;
};
extern const std::array<DialogueParams, 8> dialogueParams;

extern const std::array<uint16_t, 8> punctuationRunesLongPause;
extern const std::array<uint16_t, 30> punctuationRunes;
extern const std::array<uint16_t, 22> silentRunes;

enum BoxState : uint8_t {
    bsClosed = 0,
    bsBuildStart = 1,  // 1..5: one build step per frame
    bsHidden = 6,      // built, waiting for show
    bsSlidingIn = 7,
    bsShown = 8,
    bsSlidingOut = 9,
    bsSlidOut = 10,
};

inline constexpr int64_t kHiddenY = 180;
inline constexpr int64_t kShownY = 132;
inline constexpr int16_t kRevealStartDelay = 20;
inline constexpr int kPieceSize = 32;
inline constexpr uint16_t kBoxPicture = korri::backgrounds::bgDialogueOverlay;
inline constexpr uint16_t kBoxPictureRtl = korri::backgrounds::bgDialogueOverlayRtl;
inline constexpr int kFirstTile = 304;

struct State {
    uint8_t dialogueState = bsClosed;  // scripts read it: up in 7, 8 and 9
    bool isShown = false;              // the box is wanted on screen
    bool isRevealing = false;
    bool instantReveal = false;
    int16_t revealDelay = 0;
    int16_t revealTimer = 0;
    int32_t revealPos = 0;  // byte index into the line
    char piece[kPieceSize] = {};
    int64_t popupY = kHiddenY;
    uint8_t speaker = 0;
    uint16_t nameTagText = 95;  // txtNone, speaker 0's name
    int16_t nameTagWidth = 0;
    // The portrait: one sprite entry's words (hidden while not taken), its
    // animation, tiles and palette bank.
    uint32_t portraitAttr[3] = {ATTR0_HIDE, 0, 0};
    const drune::anims::AnimData* portraitAnim = nullptr;
    int64_t portraitTimer = 0;
    int64_t portraitFrame = 0;
    int32_t portraitTile = 0;
    int32_t portraitBank = 0;
    // The talk sound.
    drune::audio::SoundInstance talkSound = 0;
    int16_t rate = 1024;
    int16_t inflection = 0;
    bool talkAllowed = false;
    Proc hideProc = nullptr;  // run after each slide-out, kept
    int32_t nextTile = 0;
    bool operator==(const State&) const = default;
};
extern State state;

void show();
void hide(Proc completion);
void setAvatar(uint8_t speaker);
void clear();
void doReveal();
void skip();

// The overlay's procedures.
void open();
void close();
void update();
void draw();
void resume();

bool portraitVisible();

void moduleInit();

}  // namespace systems::overlay::dialogue
