// The arcade shooter's attract screen: the word mark, the pilot and the
// ship slide in behind slanted letterbox borders over the scrolling sky,
// with the best score and the price. Ten shards and the confirm key start a
// run; the pause key leaves through the cabinet's exit procedure. Either of
// two ten-key sequences on the handheld keys switches the hidden mode.
#pragma once

#include <cstdint>
#include <memory>

#include "drune/labels.h"
#include "drune/scenes.h"
#include "minigames/dozidozivo/borders.h"
#include "minigames/dozidozivo/title_logo.h"

namespace scenes::lilac_force_title {

using drune::types::Vec2i;

struct DozidOzivoTitleVars {
    minigames::dozidozivo::title_logo::LogoPiece logo = {};
    minigames::dozidozivo::title_logo::AndDeduverPiece caption = {};
    minigames::dozidozivo::title_logo::MaxStickerPiece sticker = {};
    uint32_t exitAttr0 = 0, exitAttr1 = 0, exitAttr2 = 0;  // 32 x 32, the minigames' key sign
    int exitTile = -1, exitBank = -1;
    int labelBank = -1;
    char highScoreText[64] = {};
    drune::labels::Label highScoreLabel = {};
    char priceText[64] = {};
    drune::labels::Label priceLabel = {};
    int64_t deniedFrames = 0;
    minigames::dozidozivo::borders::LilacBorders borders = {};
    Vec2i shipPos = {}, shipTarget = {};    // the ship picture's scroll (BG2), 24.8
    Vec2i lilacPos = {}, lilacTarget = {};  // the pilot picture's scroll (BG1), 24.8
    int64_t frameCounter = 0;
    bool starting = false;
    int64_t startCounter = 0;
    bool exiting = false;
    int64_t codeProgress = 0, codeAltProgress = 0;
    bool codeJustEntered = false;
};

struct TitleModuleState {
    std::unique_ptr<DozidOzivoTitleVars> vars;
    // Run when the player leaves (the cabinet sets it).
    void (*dozidOzivoExitCallback)() = nullptr;
    bool operator==(const TitleModuleState&) const = default;
};
extern TitleModuleState state;
inline constexpr auto& vars = state.vars;
inline constexpr auto& dozidOzivoExitCallback = state.dozidOzivoExitCallback;

constexpr Vec2i px(int32_t x, int32_t y) { return {x * 256, y * 256}; }
inline constexpr Vec2i logoShowPos = px(21, 15), logoHidePos = px(324, 15);
inline constexpr Vec2i lilacShowPos = px(-192, -31), lilacHidePos = px(128, -31);
inline constexpr Vec2i andDeduverShowPos = px(28, 47), andDeduverHidePos = px(-176, 47);
// The sticker rests above the price prompt, clear of it in every language.
inline constexpr Vec2i maxStickerShowPos = px(163, 98), maxStickerHidePos = px(163, 196);
inline constexpr Vec2i shipShowPos = px(-45, -26), shipCenterPos = px(-96, -26), shipOffscreenLeftPos = px(140, -26),
                       shipOffscreenRightPos = px(-320, -26);

// Handheld key bit indices: A 0, B 1, Select 2, Start 3, Right 4, Left 5, Up 6, Down 7, R 8, L 9.
inline constexpr uint8_t maxModeCode[10] = {2, 0, 1, 8, 3, 9, 1, 6, 0, 8};     // Select A B R Start L B Up A R
inline constexpr uint8_t maxModeCodeAlt[10] = {3, 1, 0, 9, 2, 8, 0, 6, 1, 9};  // Start B A L Select R A Up B L

inline constexpr uint32_t kPrice = 10;
inline constexpr int64_t kDefaultHighScore = 99999;

extern const drune::scenes::SceneObj DozidOzivoTitle;

// Both sequences end here: the hidden mode switches, the ship flies out to
// come back as the other one.
void maxModeCodeComplete();

}  // namespace scenes::lilac_force_title
