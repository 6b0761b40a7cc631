// The friends whose cards the player collects: texts, card, portrait and
// picture of each friend id 0..66.
#pragma once

#include <cstdint>

namespace friends {

inline constexpr int kFriendCount = 67;

struct FriendData {
    uint16_t name;            // TextId; the description and life goal follow it
    uint16_t description;     // TextId
    uint16_t lifeGoal;        // TextId
    uint16_t cardBackground;  // background picture of the card (216 + friend id)
    uint16_t cardPicture;     // sprite graphic of the card's picture, 0 = none
    uint16_t avatar;          // speaker id of the portrait
    uint16_t pictureAnim;     // animation of the picture, 0 where there is no picture
    uint16_t extraGraphic;    // extra sprite beside the picture, 0 = none
    int32_t extraX, extraY;   // the extra sprite's offset from the picture
};

extern const FriendData friendData[kFriendCount];

}  // namespace friends
