// The speakers of the dialogue box: each one's portrait (a graphic that
// holds every expression of one character, two frames each, and the
// animation of one expression) and voice (talk sounds, pitch glides and rate
// offsets drawn at random), and the text id of its name tag.
#include "drune/translations/translations.h"
#include "korri/graphics/gfxnames.h"
#include "systems/overlay/dialogue.h"

namespace systems::overlay::dialogue {

namespace {

// Portrait graphics: 1200 shows no one, then one graphic per character.
constexpr uint16_t kPortraitGraphic = korri::graphics::gfxPortraitNobody;
// Animation kPortraitAnim + e shows expression e: frame 2e, a blink on 2e + 1.
constexpr uint16_t kPortraitAnim = korri::graphics::animPortraitExpression0;

// A view of three lists, each a pointer with its length. It owns nothing, so the lists must
// outlive it; the constant arrays below last for the whole program.
struct Voice {
    // Ids of the talk sounds this voice may use.
    const int32_t* sounds;
    uint64_t soundCount;
    // Pitch glides, positive or negative. The lists below stay between -10 and 10.
    const int32_t* inflections;
    uint64_t inflectionCount;
    // Rate offsets, also signed; the lists below run from -200 to 550.
    const int32_t* rates;
    uint64_t rateCount;
};

// Taking the arrays by reference lets the compiler deduce their lengths, so a count cannot drift
// from its list when entries are added or removed. A plain pointer would not compile here, and as
// an array cannot be empty, each count is at least 1 and a draw has something to pick.
template <std::size_t A, std::size_t B, std::size_t C>
constexpr Voice voice(const int32_t (&s)[A], const int32_t (&i)[B], const int32_t (&r)[C]) {
    // The order must match the members of Voice. With kPulseLow, kFlat and kRobotRates the counts
    // come out as 3, 1 and 3.
    return {s, A, i, B, r, C};
}

// The full set of 15 ids. The lists below are runs cut from it, so a renumbered talk sound has to
// be changed here and in each run that holds it.
constexpr int32_t kAllTalk[] = {140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154};
// Six ids, made up of kPulseLow followed by kPulseHigh; voices that use one half stay distinct
// from each other but share sounds with a voice that uses the whole.
constexpr int32_t kPulse[] = {140, 141, 142, 143, 144, 145};
constexpr int32_t kPulseLow[] = {140, 141, 142};
constexpr int32_t kPulseHigh[] = {143, 144, 145};
// Shared by three voices, kDefault, kHero and kSoft, which therefore differ only in their glides
// and rates.
constexpr int32_t kTri[] = {146, 147, 148};
constexpr int32_t kThin[] = {149, 150, 151};
// Used whole by kDeep and kGruff, which are told apart by glides and rates alone.
constexpr int32_t kSaw[] = {152, 153, 154};
// The same run without 154.
constexpr int32_t kSawLow[] = {152, 153};

// Repeats are deliberate weights for a draw that picks entries evenly: 0 stands three times among
// 11 entries and 2 twice, while 7 and -7 stand once each. Removing a duplicate changes the odds.
constexpr int32_t kDefaultInflections[] = {0, 0, 1, 2, -1, -2, 4, 2, 0, 7, -7};
// Here too entries repeat: 500 and 540 each hold two of the nine places. The values, from 350 to
// 550, are the highest of all the rate lists.
constexpr int32_t kDefaultRates[] = {350, 420, 500, 540, 540, 550, 500, 530, 524};
// With no zero in the list, each draw gives the full 10 one way or the other, the widest glide of
// any voice.
constexpr int32_t kNoiseInflections[] = {10, -10};
// A single entry makes the rate constant; the variety of this voice comes from its sounds and
// glides.
constexpr int32_t kNoiseRates[] = {350};
// Balanced in pairs around 0 except for the 3, so the glides lean slightly to the positive side.
constexpr int32_t kHeroInflections[] = {0, 1, -1, 2, -2, 3};
constexpr int32_t kHeroRates[] = {300, 340, 380, 420};
// The mirror case of the hero's list: the unpaired entry is -2, so the lean is negative.
constexpr int32_t kDeepInflections[] = {0, -1, 1, -2};
// No entry is above zero, so this voice is never given a positive rate offset.
constexpr int32_t kDeepRates[] = {-100, -60, -20, 0};
// The 2 and 4 come in both signs and the 6 only as positive. No zero is listed, so no draw leaves
// the pitch unchanged.
constexpr int32_t kHighInflections[] = {2, -2, 4, -4, 6};
constexpr int32_t kHighRates[] = {100, 160, 220, 260};
// Fully balanced, with 0 as one choice in five.
constexpr int32_t kMidInflections[] = {0, 1, -1, 2, -2};
constexpr int32_t kMidRates[] = {0, 40, 80, 120};
// The same balanced pairs as the middle voice but without the 0, so a glide is drawn each time.
constexpr int32_t kSoftInflections[] = {1, -1, 2, -2};
constexpr int32_t kSoftRates[] = {150, 200, 250};
// One zero rather than an empty list: the count must be at least 1, and drawing 0 means no glide,
// which gives a monotone voice.
constexpr int32_t kFlat[] = {0};
// Two zeros against one 256: an even draw leaves the rate alone two times in three and makes one
// large jump the third time.
constexpr int32_t kRobotRates[] = {0, 0, 256};
constexpr int32_t kOldInflections[] = {-1, -2, 1};
// Equal to kSoftRates at present but held separately, so either voice can be tuned without
// touching the other.
constexpr int32_t kOldRates[] = {150, 200, 250};
// Two of the three entries are negative, and the sum is -5, so the glides lean downward in value.
constexpr int32_t kGruffInflections[] = {-3, 3, -5};
// All three are negative, reaching -200, the lowest offset in any list.
constexpr int32_t kGruffRates[] = {-200, -150, -100};
constexpr int32_t kSlyInflections[] = {3, -3, 5, -5};
// Centred on zero, so an even draw averages no offset at all.
constexpr int32_t kSlyRates[] = {-50, 0, 50};

// Used by speaker 0 alone, the row with the empty portrait.
constexpr Voice kDefault = voice(kTri, kDefaultInflections, kDefaultRates);
// Drawn from all 15 sounds at one fixed rate; speakers 83 and 102 use it.
constexpr Voice kNoise = voice(kAllTalk, kNoiseInflections, kNoiseRates);
constexpr Voice kHero = voice(kTri, kHeroInflections, kHeroRates);
constexpr Voice kDeep = voice(kSaw, kDeepInflections, kDeepRates);
constexpr Voice kHigh = voice(kThin, kHighInflections, kHighRates);
constexpr Voice kMid = voice(kPulse, kMidInflections, kMidRates);
constexpr Voice kSoft = voice(kTri, kSoftInflections, kSoftRates);
constexpr Voice kRobot = voice(kPulseLow, kFlat, kRobotRates);
constexpr Voice kOld = voice(kSawLow, kOldInflections, kOldRates);
constexpr Voice kGruff = voice(kSaw, kGruffInflections, kGruffRates);
constexpr Voice kSly = voice(kPulseHigh, kSlyInflections, kSlyRates);

// Spreads a voice over six consecutive initializers, in the order in which AvatarData takes them
// after the graphic and the animation. A change to the order or number of those fields has to be
// made here as well. The argument is pasted six times without parentheses, so it should be the
// plain name of a voice.
#define VOICE(v) v.sounds, v.soundCount, v.inflections, v.inflectionCount, v.rates, v.rateCount

}  // namespace

// Indexed by speaker number, as the trailing comments show. Speakers with the same graphic are one
// character with different expressions: speaker 27 has graphic 1200 + 15 and expression 2, so it
// shows frame 4 and blinks on frame 5. Speakers 0 and 83 both show no one and differ only in
// voice. Surplus rows would not compile, but missing ones would be filled with zeros, leaving null
// lists with counts of 0. A row inserted in the middle shifts the number of each later speaker.
const AvatarData avatarList[kSpeakerCount] = {
    {kPortraitGraphic + 0, kPortraitAnim + 0, VOICE(kDefault)},  // 0
    {kPortraitGraphic + 1, kPortraitAnim + 0, VOICE(kHero)},  // 1
    {kPortraitGraphic + 1, kPortraitAnim + 1, VOICE(kHero)},  // 2
    {kPortraitGraphic + 1, kPortraitAnim + 2, VOICE(kHero)},  // 3
    {kPortraitGraphic + 1, kPortraitAnim + 3, VOICE(kHero)},  // 4
    {kPortraitGraphic + 2, kPortraitAnim + 0, VOICE(kRobot)},  // 5
    {kPortraitGraphic + 2, kPortraitAnim + 1, VOICE(kRobot)},  // 6
    {kPortraitGraphic + 3, kPortraitAnim + 0, VOICE(kDeep)},  // 7
    {kPortraitGraphic + 3, kPortraitAnim + 1, VOICE(kDeep)},  // 8
    {kPortraitGraphic + 3, kPortraitAnim + 2, VOICE(kDeep)},  // 9
    {kPortraitGraphic + 3, kPortraitAnim + 3, VOICE(kDeep)},  // 10
    {kPortraitGraphic + 4, kPortraitAnim + 0, VOICE(kHigh)},  // 11
    {kPortraitGraphic + 5, kPortraitAnim + 0, VOICE(kSly)},  // 12
    {kPortraitGraphic + 6, kPortraitAnim + 0, VOICE(kOld)},  // 13
    {kPortraitGraphic + 7, kPortraitAnim + 0, VOICE(kMid)},  // 14
    {kPortraitGraphic + 8, kPortraitAnim + 0, VOICE(kSoft)},  // 15
    {kPortraitGraphic + 9, kPortraitAnim + 0, VOICE(kGruff)},  // 16
    {kPortraitGraphic + 10, kPortraitAnim + 0, VOICE(kSoft)},  // 17
    {kPortraitGraphic + 10, kPortraitAnim + 1, VOICE(kSoft)},  // 18
    {kPortraitGraphic + 10, kPortraitAnim + 2, VOICE(kSoft)},  // 19
    {kPortraitGraphic + 10, kPortraitAnim + 3, VOICE(kSoft)},  // 20
    {kPortraitGraphic + 11, kPortraitAnim + 0, VOICE(kHigh)},  // 21
    {kPortraitGraphic + 12, kPortraitAnim + 0, VOICE(kHigh)},  // 22
    {kPortraitGraphic + 13, kPortraitAnim + 0, VOICE(kHigh)},  // 23
    {kPortraitGraphic + 14, kPortraitAnim + 0, VOICE(kHigh)},  // 24
    {kPortraitGraphic + 15, kPortraitAnim + 0, VOICE(kMid)},  // 25
    {kPortraitGraphic + 15, kPortraitAnim + 1, VOICE(kMid)},  // 26
    {kPortraitGraphic + 15, kPortraitAnim + 2, VOICE(kMid)},  // 27
    {kPortraitGraphic + 15, kPortraitAnim + 3, VOICE(kMid)},  // 28
    {kPortraitGraphic + 15, kPortraitAnim + 4, VOICE(kMid)},  // 29
    {kPortraitGraphic + 16, kPortraitAnim + 0, VOICE(kDeep)},  // 30
    {kPortraitGraphic + 17, kPortraitAnim + 0, VOICE(kMid)},  // 31
    {kPortraitGraphic + 18, kPortraitAnim + 0, VOICE(kGruff)},  // 32
    {kPortraitGraphic + 19, kPortraitAnim + 0, VOICE(kSoft)},  // 33
    {kPortraitGraphic + 19, kPortraitAnim + 1, VOICE(kSoft)},  // 34
    {kPortraitGraphic + 20, kPortraitAnim + 0, VOICE(kMid)},  // 35
    {kPortraitGraphic + 21, kPortraitAnim + 0, VOICE(kHigh)},  // 36
    {kPortraitGraphic + 22, kPortraitAnim + 0, VOICE(kSly)},  // 37
    {kPortraitGraphic + 23, kPortraitAnim + 0, VOICE(kSoft)},  // 38
    {kPortraitGraphic + 24, kPortraitAnim + 0, VOICE(kDeep)},  // 39
    {kPortraitGraphic + 25, kPortraitAnim + 0, VOICE(kHigh)},  // 40
    {kPortraitGraphic + 26, kPortraitAnim + 0, VOICE(kMid)},  // 41
    {kPortraitGraphic + 27, kPortraitAnim + 0, VOICE(kSoft)},  // 42
    {kPortraitGraphic + 28, kPortraitAnim + 0, VOICE(kGruff)},  // 43
    {kPortraitGraphic + 29, kPortraitAnim + 0, VOICE(kGruff)},  // 44
    {kPortraitGraphic + 30, kPortraitAnim + 0, VOICE(kMid)},  // 45
    {kPortraitGraphic + 31, kPortraitAnim + 0, VOICE(kDeep)},  // 46
    {kPortraitGraphic + 31, kPortraitAnim + 1, VOICE(kDeep)},  // 47
    {kPortraitGraphic + 31, kPortraitAnim + 2, VOICE(kDeep)},  // 48
    {kPortraitGraphic + 31, kPortraitAnim + 3, VOICE(kDeep)},  // 49
    {kPortraitGraphic + 32, kPortraitAnim + 0, VOICE(kSoft)},  // 50
    {kPortraitGraphic + 33, kPortraitAnim + 0, VOICE(kOld)},  // 51
    {kPortraitGraphic + 34, kPortraitAnim + 0, VOICE(kMid)},  // 52
    {kPortraitGraphic + 35, kPortraitAnim + 0, VOICE(kHigh)},  // 53
    {kPortraitGraphic + 36, kPortraitAnim + 0, VOICE(kSly)},  // 54
    {kPortraitGraphic + 36, kPortraitAnim + 1, VOICE(kSly)},  // 55
    {kPortraitGraphic + 36, kPortraitAnim + 2, VOICE(kSly)},  // 56
    {kPortraitGraphic + 37, kPortraitAnim + 0, VOICE(kHigh)},  // 57
    {kPortraitGraphic + 38, kPortraitAnim + 0, VOICE(kDeep)},  // 58
    {kPortraitGraphic + 39, kPortraitAnim + 0, VOICE(kSoft)},  // 59
    {kPortraitGraphic + 40, kPortraitAnim + 0, VOICE(kSly)},  // 60
    {kPortraitGraphic + 40, kPortraitAnim + 1, VOICE(kSly)},  // 61
    {kPortraitGraphic + 41, kPortraitAnim + 0, VOICE(kRobot)},  // 62
    {kPortraitGraphic + 42, kPortraitAnim + 0, VOICE(kMid)},  // 63
    {kPortraitGraphic + 43, kPortraitAnim + 0, VOICE(kHigh)},  // 64
    {kPortraitGraphic + 44, kPortraitAnim + 0, VOICE(kOld)},  // 65
    {kPortraitGraphic + 45, kPortraitAnim + 0, VOICE(kRobot)},  // 66
    {kPortraitGraphic + 45, kPortraitAnim + 1, VOICE(kRobot)},  // 67
    {kPortraitGraphic + 46, kPortraitAnim + 0, VOICE(kMid)},  // 68
    {kPortraitGraphic + 46, kPortraitAnim + 1, VOICE(kMid)},  // 69
    {kPortraitGraphic + 46, kPortraitAnim + 2, VOICE(kMid)},  // 70
    {kPortraitGraphic + 47, kPortraitAnim + 0, VOICE(kGruff)},  // 71
    {kPortraitGraphic + 48, kPortraitAnim + 0, VOICE(kSly)},  // 72
    {kPortraitGraphic + 49, kPortraitAnim + 0, VOICE(kSly)},  // 73
    {kPortraitGraphic + 50, kPortraitAnim + 0, VOICE(kSoft)},  // 74
    {kPortraitGraphic + 51, kPortraitAnim + 0, VOICE(kSly)},  // 75
    {kPortraitGraphic + 52, kPortraitAnim + 0, VOICE(kRobot)},  // 76
    {kPortraitGraphic + 53, kPortraitAnim + 0, VOICE(kOld)},  // 77
    {kPortraitGraphic + 54, kPortraitAnim + 0, VOICE(kHigh)},  // 78
    {kPortraitGraphic + 55, kPortraitAnim + 0, VOICE(kHigh)},  // 79
    {kPortraitGraphic + 56, kPortraitAnim + 0, VOICE(kMid)},  // 80
    {kPortraitGraphic + 57, kPortraitAnim + 0, VOICE(kRobot)},  // 81
    {kPortraitGraphic + 57, kPortraitAnim + 1, VOICE(kRobot)},  // 82
    {kPortraitGraphic + 0, kPortraitAnim + 0, VOICE(kNoise)},  // 83
    {kPortraitGraphic + 58, kPortraitAnim + 0, VOICE(kMid)},  // 84
    {kPortraitGraphic + 59, kPortraitAnim + 0, VOICE(kDeep)},  // 85
    {kPortraitGraphic + 60, kPortraitAnim + 0, VOICE(kSoft)},  // 86
    {kPortraitGraphic + 61, kPortraitAnim + 0, VOICE(kHigh)},  // 87
    {kPortraitGraphic + 62, kPortraitAnim + 0, VOICE(kMid)},  // 88
    {kPortraitGraphic + 63, kPortraitAnim + 0, VOICE(kHigh)},  // 89
    {kPortraitGraphic + 64, kPortraitAnim + 0, VOICE(kGruff)},  // 90
    {kPortraitGraphic + 65, kPortraitAnim + 0, VOICE(kOld)},  // 91
    {kPortraitGraphic + 66, kPortraitAnim + 0, VOICE(kMid)},  // 92
    {kPortraitGraphic + 67, kPortraitAnim + 0, VOICE(kOld)},  // 93
    {kPortraitGraphic + 68, kPortraitAnim + 0, VOICE(kGruff)},  // 94
    {kPortraitGraphic + 69, kPortraitAnim + 0, VOICE(kSoft)},  // 95
    {kPortraitGraphic + 70, kPortraitAnim + 0, VOICE(kHigh)},  // 96
    {kPortraitGraphic + 71, kPortraitAnim + 0, VOICE(kRobot)},  // 97
    {kPortraitGraphic + 72, kPortraitAnim + 0, VOICE(kHigh)},  // 98
    {kPortraitGraphic + 73, kPortraitAnim + 0, VOICE(kHigh)},  // 99
    {kPortraitGraphic + 74, kPortraitAnim + 0, VOICE(kSly)},  // 100
    {kPortraitGraphic + 75, kPortraitAnim + 0, VOICE(kOld)},  // 101
    {kPortraitGraphic + 76, kPortraitAnim + 0, VOICE(kNoise)},  // 102
    {kPortraitGraphic + 77, kPortraitAnim + 0, VOICE(kDeep)},  // 103
};

#undef VOICE

// Runs parallel to avatarList, so entry n names speaker n and both tables must be extended at the
// same position. Names usually repeat along with the portrait, as for speakers 25 to 29, but need
// not: speakers 54 to 56 share one graphic and have three different names, as the name can change
// with the expression. txtNone, for speakers 0 and 83, goes with the empty portrait. A missing
// entry at the end would compile and become text id 0.
const uint16_t avatarExtras[kSpeakerCount] = {
    txtNone,
    txtFrDeduver,
    txtFrDeduver,
    txtFrDeduver,
    txtFrDeduver,
    txtFrBonesShortName,
    txtFrBonesShortName,
    txtFrCroxShortName,
    txtFrCroxShortName,
    txtFrCroxShortName,
    txtFrCroxShortName,
    txtFrJeekoShortName,
    txtFrKlikShortName,
    txtFrPlanckShortName,
    txtFrPlestroShortName,
    txtFrPreciseShortName,
    txtFrSpatchiShortName,
    txtFrLumseyShortName,
    txtFrLumseyShortName,
    txtFrLumseyShortName,
    txtFrLumseyShortName,
    txtFrTeekoShortName,
    txtFrTutuShortName,
    txtFrWhippyShortName,
    txtFrWhippyAndMax,
    txtFrRudodirShortName,
    txtFrRudodirShortName,
    txtFrRudodirShortName,
    txtFrRudodirShortName,
    txtFrRudodirShortName,
    txtFrVororeShortName,
    txtFrRivevShortName,
    txtFrXexShortName,
    txtFrAstronomerShortName,
    txtFrAstronomerShortName,
    txtFrMechanicShortName,
    txtFrBlueYamoShortName,
    txtFrMordecaiShortName,
    txtFrPellowShortName,
    txtFrBrannocShortName,
    txtFrTommyShortName,
    txtFrChopoShortName,
    txtFrAeliaShortName,
    txtFrMamacudaShortName,
    txtFrWolfinShortName,
    txtFrRezidShortName,
    txtFrTotummyGuardShortName,
    txtFrTotummyGuardShortName,
    txtFrTotummyGuardShortName,
    txtFrTotummyGuardShortName,
    txtFrRachaelShortName,
    txtFrSurbanShortName,
    txtFrWilboShortName,
    txtFrChipShortName,
    txtFrWitchShortName,
    txtFrWitchShortNameBeauty,
    txtFrWitchShortNameBeast,
    txtFrLittleDingShortName,
    txtFrBigDongShortName,
    txtFrDubnbelleShortName,
    txtFrStalknstemShortName,
    txtFrStalknstemShortName,
    txtInfoPointName,
    txtFrGeeShortName,
    txtFrSboochShortName,
    txtFrTuvekShortName,
    txtFrNuyuShortName,
    txtFrNuyuShortName,
    txtFrZookeeperShortName,
    txtFrZookeeperShortName,
    txtFrZookeeperShortNameBefore,
    txtFrRivezeShortName,
    txtFrVuvirevurShortName,
    txtFrRarevuShortName,
    txtFrCherubSweetShortName,
    txtFrCherubSourShortName,
    txtFrPrisonBotShortName,
    txtFrPetriasShortName,
    txtFrBanbanShortName,
    txtFrTootieShortName,
    txtFrFennorShortName,
    txtprisonCommsName,
    txtprisonCommsName,
    txtNone,
    txtFrCaspenShortName,
    txtFrTamskShortName,
    txtFrVelsaShortName,
    txtFrJuicyShortName,
    txtFrAlbyShortName,
    txtFrKarlShortName,
    txtFrBugheroShortName,
    txtFrCorvelShortName,
    txtFrApoShortName,
    txtFrGrammaShortName,
    txtFrHarponShortName,
    txtFrKitpanShortName,
    txtFrPerchiShortName,
    txtFrPlugShortName,
    txtFrGirlShortName,
    txtFrSquirmShortName,
    txtFrLandlordShortName,
    txtFrBollybrainShortName,
    txtFrUnknown,
    txtFrCouncilShortName,
};

}  // namespace systems::overlay::dialogue
