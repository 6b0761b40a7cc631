#include "friends.h"

#include "drune/translations/translations.h"

namespace friends {

// Card pictures are graphics 1100 + id with animations 49 + id; the portrait
// is the speaker whose name tag is the friend's. Friends 31, 32, 33, 58 and
// 66 have no picture.
const FriendData friendData[kFriendCount] = {
    {txtFrAstronomer, txtFrAstronomerDesc, txtFrAstronomerLifegoal, 216, 1100, 33, 49, 0, 0, 0},  // 0
    {txtFrMechanic, txtFrMechanicDesc, txtFrMechanicLifegoal, 217, 1101, 35, 50, 0, 0, 0},  // 1
    {txtFrJeeko, txtFrJeekoDesc, txtFrJeekoLifegoal, 218, 1102, 11, 51, 0, 0, 0},  // 2
    {txtFrTeeko, txtFrTeekoDesc, txtFrTeekoLifegoal, 219, 1103, 21, 52, 0, 0, 0},  // 3
    {txtFrSquirm, txtFrSquirmDesc, txtFrSquirmLifegoal, 220, 1104, 99, 53, 0, 0, 0},  // 4
    {txtFrPrecise, txtFrPreciseDesc, txtFrPreciseLifegoal, 221, 1105, 15, 54, 0, 0, 0},  // 5
    {txtFrCorvel, txtFrCorvelDesc, txtFrCorvelLifegoal, 222, 1106, 91, 55, 0, 0, 0},  // 6
    {txtFrWolfin, txtFrWolfinDesc, txtFrWolfinLifegoal, 223, 1107, 44, 56, 0, 0, 0},  // 7
    {txtFrMordecai, txtFrMordecaiDesc, txtFrMordecaiLifegoal, 224, 1108, 37, 57, 0, 0, 0},  // 8
    {txtFrBones, txtFrBonesDesc, txtFrBonesLifegoal, 225, 1109, 5, 58, 0, 0, 0},  // 9
    {txtFrAelia, txtFrAeliaDesc, txtFrAeliaLifegoal, 226, 1110, 42, 59, 0, 0, 0},  // 10
    {txtFrGirl, txtFrGirlDesc, txtFrGirlLifegoal, 227, 1111, 98, 60, 0, 0, 0},  // 11
    {txtFrCrox, txtFrCroxDesc, txtFrCroxLifegoal, 228, 1112, 7, 61, 0, 0, 0},  // 12
    {txtFrApo, txtFrApoDesc, txtFrApoLifegoal, 229, 1113, 92, 62, 0, 0, 0},  // 13
    {txtFrJuicy, txtFrJuicyDesc, txtFrJuicyLifegoal, 230, 1114, 87, 63, 0, 0, 0},  // 14
    {txtFrBrannoc, txtFrBrannocDesc, txtFrBrannocLifegoal, 231, 1115, 39, 64, 0, 0, 0},  // 15
    {txtFrPlestro, txtFrPlestroDesc, txtFrPlestroLifegoal, 232, 1116, 14, 65, 0, 0, 0},  // 16
    {txtFrTommy, txtFrTommyDesc, txtFrTommyLifegoal, 233, 1117, 40, 66, 0, 0, 0},  // 17
    {txtFrChopo, txtFrChopoDesc, txtFrChopoLifegoal, 234, 1118, 41, 67, 0, 0, 0},  // 18
    {txtFrWhippy, txtFrWhippyDesc, txtFrWhippyLifegoal, 235, 1119, 23, 68, 0, 0, 0},  // 19
    {txtFrTutu, txtFrTutuDesc, txtFrTutuLifegoal, 236, 1120, 22, 69, 0, 0, 0},  // 20
    {txtFrLumsey, txtFrLumseyDesc, txtFrLumseyLifegoal, 237, 1121, 17, 70, 0, 0, 0},  // 21
    {txtFrBlueYamo, txtFrBlueYamoDesc, txtFrBlueYamoLifegoal, 238, 1122, 36, 71, 0, 0, 0},  // 22
    {txtFrStalknstem, txtFrStalknstemDesc, txtFrStalknstemLifegoal, 239, 1123, 60, 72, 0, 0, 0},  // 23
    {txtFrWilbo, txtFrWilboDesc, txtFrWilboLifegoal, 240, 1124, 52, 73, 0, 0, 0},  // 24
    {txtFrChip, txtFrChipDesc, txtFrChipLifegoal, 241, 1125, 53, 74, 0, 0, 0},  // 25
    {txtFrVelsa, txtFrVelsaDesc, txtFrVelsaLifegoal, 242, 1126, 86, 75, 0, 0, 0},  // 26
    {txtFrWitch, txtFrWitchDesc, txtFrWitchLifegoal, 243, 1127, 54, 76, 0, 0, 0},  // 27
    {txtFrRachael, txtFrRachaelDesc, txtFrRachaelLifegoal, 244, 1128, 50, 77, 0, 0, 0},  // 28
    {txtFrSurban, txtFrSurbanDesc, txtFrSurbanLifegoal, 245, 1129, 51, 78, 0, 0, 0},  // 29
    {txtFrKarl, txtFrKarlDesc, txtFrKarlLifegoal, 246, 1130, 89, 79, 0, 0, 0},  // 30
    {txtFrBigDong, txtFrBigDongDesc, txtFrBigDongLifegoal, 247, 0, 58, 0, 0, 0, 0},  // 31
    {txtFrDubnbelle, txtFrDubnbelleDesc, txtFrDubnbelleLifegoal, 248, 0, 59, 0, 0, 0, 0},  // 32
    {txtFrLittleDing, txtFrLittleDingDesc, txtFrLittleDingLifegoal, 249, 0, 57, 0, 0, 0, 0},  // 33
    {txtFrTotummyGuard, txtFrTotummyGuardDesc, txtFrTotummyGuardLifegoal, 250, 1134, 46, 83, 0, 0, 0},  // 34
    {txtFrRezid, txtFrRezidDesc, txtFrRezidLifegoal, 251, 1135, 45, 84, 0, 0, 0},  // 35
    {txtFrGramma, txtFrGrammaDesc, txtFrGrammaLifegoal, 252, 1136, 93, 85, 0, 0, 0},  // 36
    {txtFrCaspen, txtFrCaspenDesc, txtFrCaspenLifegoal, 253, 1137, 84, 86, 0, 0, 0},  // 37
    {txtFrZookeeper, txtFrZookeeperDesc, txtFrZookeeperLifegoal, 254, 1138, 68, 87, 437, 0, -8},  // 38
    {txtFrXex, txtFrXexDesc, txtFrXexLifegoal, 255, 1139, 32, 88, 0, 0, 0},  // 39
    {txtFrSpatchi, txtFrSpatchiDesc, txtFrSpatchiLifegoal, 256, 1140, 16, 89, 0, 0, 0},  // 40
    {txtFrKlik, txtFrKlikDesc, txtFrKlikLifegoal, 257, 1141, 12, 90, 0, 0, 0},  // 41
    {txtFrVorore, txtFrVororeDesc, txtFrVororeLifegoal, 258, 1142, 30, 91, 0, 0, 0},  // 42
    {txtFrHarpon, txtFrHarponDesc, txtFrHarponLifegoal, 259, 1143, 94, 92, 0, 0, 0},  // 43
    {txtFrRudodir, txtFrRudodirDesc, txtFrRudodirLifegoal, 260, 1144, 25, 93, 0, 0, 0},  // 44
    {txtFrSbooch, txtFrSboochDesc, txtFrSboochLifegoal, 261, 1145, 64, 94, 0, 0, 0},  // 45
    {txtFrGee, txtFrGeeDesc, txtFrGeeLifegoal, 262, 1146, 63, 95, 0, 0, 0},  // 46
    {txtFrTuvek, txtFrTuvekDesc, txtFrTuvekLifegoal, 263, 1147, 65, 96, 0, 0, 0},  // 47
    {txtFrLandlord, txtFrLandlordDesc, txtFrLandlordLifegoal, 264, 1148, 100, 97, 0, 0, 0},  // 48
    {txtFrPellow, txtFrPellowDesc, txtFrPellowLifegoal, 265, 1149, 38, 98, 0, 0, 0},  // 49
    {txtFrBanban, txtFrBanbanDesc, txtFrBanbanLifegoal, 266, 1150, 78, 99, 0, 0, 0},  // 50
    {txtFrFennor, txtFrFennorDesc, txtFrFennorLifegoal, 267, 1151, 80, 100, 0, 0, 0},  // 51
    {txtFrTamsk, txtFrTamskDesc, txtFrTamskLifegoal, 268, 1152, 85, 101, 0, 0, 0},  // 52
    {txtFrBughero, txtFrBugheroDesc, txtFrBugheroLifegoal, 269, 1153, 90, 102, 0, 0, 0},  // 53
    {txtFrKitpan, txtFrKitpanDesc, txtFrKitpanLifegoal, 270, 1154, 95, 103, 0, 0, 0},  // 54
    {txtFrNuyu, txtFrNuyuDesc, txtFrNuyuLifegoal, 271, 1155, 66, 104, 0, 0, 0},  // 55
    {txtFrPerchi, txtFrPerchiDesc, txtFrPerchiLifegoal, 272, 1156, 96, 105, 0, 0, 0},  // 56
    {txtFrPlug, txtFrPlugDesc, txtFrPlugLifegoal, 273, 1157, 97, 106, 0, 0, 0},  // 57
    {txtFrVuvirevur, txtFrVuvirevurDesc, txtFrVuvirevurLifegoal, 274, 0, 72, 0, 0, 0, 0},  // 58
    {txtFrPetrias, txtFrPetriasDesc, txtFrPetriasLifegoal, 275, 1159, 77, 108, 0, 0, 0},  // 59
    {txtFrCherubSweet, txtFrCherubSweetDesc, txtFrCherubSweetLifegoal, 276, 1160, 74, 109, 0, 0, 0},  // 60
    {txtFrCherubSour, txtFrCherubSourDesc, txtFrCherubSourLifegoal, 277, 1161, 75, 110, 0, 0, 0},  // 61
    {txtFrAlby, txtFrAlbyDesc, txtFrAlbyLifegoal, 278, 1162, 88, 111, 0, 0, 0},  // 62
    {txtFrRivev, txtFrRivevDesc, txtFrRivevLifegoal, 279, 1163, 31, 112, 0, 0, 0},  // 63
    {txtFrMamacuda, txtFrMamacudaDesc, txtFrMamacudaLifegoal, 280, 1164, 43, 113, 0, 0, 0},  // 64
    {txtFrPlanck, txtFrPlanckDesc, txtFrPlanckLifegoal, 281, 1165, 13, 114, 0, 0, 0},  // 65
    {txtFrBollybrain, txtFrBollybrainDesc, txtFrBollybrainLifegoal, 282, 0, 101, 0, 0, 0, 0},  // 66
};

}  // namespace friends
