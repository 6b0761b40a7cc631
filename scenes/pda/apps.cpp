#include "scenes/pda/apps.h"

#include "drune/translations/translations.h"
#include "scenes/pda/app_friendcards.h"
#include "scenes/pda/app_scorecards.h"
#include "scenes/pda/app_settings.h"
#include "scenes/pda/app_stub.h"

namespace scenes::pda {

namespace {
void noStyle(uint8_t) {}
void nothing() {}

namespace stub = app_stub;
}  // namespace

// An app not built yet runs as the stand-in window (app_stub); its row then
// takes the app module's own five procedures.
constexpr PdaApp apps[kAppCount] = {
    {.label = txtNone, .icon = 0, .selectedXNudge = 0, .selectedYNudge = 0,
     .show = noStyle, .hide = noStyle, .close = nothing, .update = nothing, .draw = nothing},
    {.label = txtAppFriendcards, .icon = 3, .selectedXNudge = 0, .selectedYNudge = -1,
     .show = app_friendcards::show, .hide = app_friendcards::hide, .close = app_friendcards::close,
     .update = app_friendcards::update, .draw = app_friendcards::draw},
    {.label = txtAppInventory, .icon = 2, .selectedXNudge = -1, .selectedYNudge = -3,
     .show = stub::showKind<pakInventory>, .hide = stub::hide, .close = stub::close, .update = stub::update,
     .draw = stub::draw},
    {.label = txtAppTasks, .icon = 5, .selectedXNudge = -1, .selectedYNudge = -2,
     .show = stub::showKind<pakTasks>, .hide = stub::hide, .close = stub::close, .update = stub::update,
     .draw = stub::draw},
    {.label = txtAppMinesweeper, .icon = 0, .selectedXNudge = 0, .selectedYNudge = -1,
     .show = stub::showKind<pakMinesweeper>, .hide = stub::hide, .close = stub::close, .update = stub::update,
     .draw = stub::draw},
    {.label = txtAppMediaPlayer, .icon = 1, .selectedXNudge = 3, .selectedYNudge = -2,
     .show = stub::showKind<pakMediaPlayer>, .hide = stub::hide, .close = stub::close, .update = stub::update,
     .draw = stub::draw},
    {.label = txtAppRoomMap, .icon = 4, .selectedXNudge = -2, .selectedYNudge = -4,
     .show = stub::showKind<pakRoomMap>, .hide = stub::hide, .close = stub::close, .update = stub::update,
     .draw = stub::draw},
    {.label = txtAppScorecards, .icon = 7, .selectedXNudge = 0, .selectedYNudge = -1,
     .show = app_scorecards::show, .hide = app_scorecards::hide, .close = app_scorecards::close,
     .update = app_scorecards::update, .draw = app_scorecards::draw},
    {.label = txtAppNewApp, .icon = 6, .selectedXNudge = 0, .selectedYNudge = -1,
     .show = stub::showKind<pakNewApp>, .hide = stub::hide, .close = stub::close, .update = stub::update,
     .draw = stub::draw},
    {.label = txtAppSettings, .icon = 8, .selectedXNudge = 0, .selectedYNudge = -2,
     .show = app_settings::show, .hide = app_settings::hide, .close = app_settings::close,
     .update = app_settings::update, .draw = app_settings::draw},
};

constexpr uint16_t appFullName[kAppCount] = {
    txtAppNoneFullName,       txtAppFriendcardsFullName, txtAppInventoryFullName, txtAppTaskManagerFullName,
    txtAppMinesweeperFullName, txtAppMediaPlayerFullName, txtAppRoomMapFullName,  txtAppScorecardsFullName,
    txtAppNewAppFullName,     txtOptSettings,
};

}  // namespace scenes::pda
