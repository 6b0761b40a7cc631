#include "scenes/standins.h"

#include "scenes/plainscreen.h"

namespace scenes::standins {

namespace {
constexpr plainscreen::Look kLook = {0x2108, 0x4E73, 0x6318, 10};  // dark grey, grey band

void nothing() {}
void draw() { plainscreen::draw(); }
}  // namespace

// One stand-in: its show writes its name.
#define STANDIN_SCENE(Name)                                                   \
    namespace {                                                               \
    void show##Name() { plainscreen::show(kLook, #Name); }                    \
    }                                                                         \
    constexpr drune::scenes::SceneObj Name = {                                \
        .show = show##Name, .hide = nothing, .update = nothing, .draw = draw};

STANDIN_SCENE(Navigator)
WENDLE_SCENE(Navigator)
STANDIN_SCENE(StringCheck)
WENDLE_SCENE(StringCheck)
STANDIN_SCENE(Cutscene_Carnival)
WENDLE_SCENE(Cutscene_Carnival)
STANDIN_SCENE(RudodirMissionResults)
WENDLE_SCENE(RudodirMissionResults)
STANDIN_SCENE(DavoEatEnsis)
WENDLE_SCENE(DavoEatEnsis)
STANDIN_SCENE(CouncilMeeting)
WENDLE_SCENE(CouncilMeeting)
STANDIN_SCENE(BiggieDrillAppear)
WENDLE_SCENE(BiggieDrillAppear)
STANDIN_SCENE(SentryGunWakesUp)
WENDLE_SCENE(SentryGunWakesUp)
STANDIN_SCENE(Cutscene_IE_No_Problems)
WENDLE_SCENE(Cutscene_IE_No_Problems)
STANDIN_SCENE(Cutscene_IE_Problems)
WENDLE_SCENE(Cutscene_IE_Problems)
STANDIN_SCENE(Cutscene_IE_following)
WENDLE_SCENE(Cutscene_IE_following)
STANDIN_SCENE(Cutscene_IE_planet_est)
WENDLE_SCENE(Cutscene_IE_planet_est)
STANDIN_SCENE(Cutscene_IE_observatory_est)
WENDLE_SCENE(Cutscene_IE_observatory_est)
STANDIN_SCENE(Cutscene_IG_Introducing_PP)
WENDLE_SCENE(Cutscene_IG_Introducing_PP)
STANDIN_SCENE(Cutscene_IE_Cropship_Landing)
WENDLE_SCENE(Cutscene_IE_Cropship_Landing)
STANDIN_SCENE(FishingGame)
WENDLE_SCENE(FishingGame)
STANDIN_SCENE(DozidOzivoTitle)
WENDLE_SCENE(DozidOzivoTitle)
STANDIN_SCENE(DozidOzivoGame)
WENDLE_SCENE(DozidOzivoGame)

}  // namespace scenes::standins
