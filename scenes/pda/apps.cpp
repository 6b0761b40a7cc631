/*
 * Holds the two tables that tie each app kind to its data: one with label, icon, nudges and the
 * five procedures, the other with the full name. Both are indexed by PdaAppKind, so a caller goes
 * from a kind straight to the procedure to call, without a switch. Their order must therefore
 * follow the enum exactly, and a new kind needs an entry at the same place in both.
 */
#include "scenes/pda/apps.h"

#include "drune/translations/translations.h"
#include "scenes/pda/app_friendcards.h"
#include "scenes/pda/app_installer.h"
#include "scenes/pda/app_inventory.h"
#include "scenes/pda/app_mediaplayer.h"
#include "scenes/pda/app_roommap.h"
#include "scenes/pda/app_minesweeper.h"
#include "scenes/pda/app_scorecards.h"
#include "scenes/pda/app_settings.h"
#include "scenes/pda/app_tasks.h"

namespace scenes::pda {

namespace {
// These two fill the row of pakNone, so a caller can run any row's procedures without first
// testing for the empty kind. Two are needed because show and hide take a style and the others
// take nothing.
void noStyle(uint8_t) {}
void nothing() {}
}  // namespace

// Each app's row takes its module's own five procedures.
constexpr PdaApp apps[kAppCount] = {
    {.label = txtNone, .icon = 0, .selectedXNudge = 0, .selectedYNudge = 0,
     .show = noStyle, .hide = noStyle, .close = nothing, .update = nothing, .draw = nothing},
    {.label = txtAppFriendcards, .icon = 3, .selectedXNudge = 0, .selectedYNudge = -1,
     .show = app_friendcards::show, .hide = app_friendcards::hide, .close = app_friendcards::close,
     .update = app_friendcards::update, .draw = app_friendcards::draw},
    {.label = txtAppInventory, .icon = 2, .selectedXNudge = -1, .selectedYNudge = -3,
     .show = app_inventory::show, .hide = app_inventory::hide, .close = app_inventory::close, .update = app_inventory::update,
     .draw = app_inventory::draw},
    {.label = txtAppTasks, .icon = 5, .selectedXNudge = -1, .selectedYNudge = -2,
     .show = app_tasks::show, .hide = app_tasks::hide, .close = app_tasks::close, .update = app_tasks::update,
     .draw = app_tasks::draw},
    {.label = txtAppMinesweeper, .icon = 0, .selectedXNudge = 0, .selectedYNudge = -1,
     .show = app_minesweeper::show, .hide = app_minesweeper::hide, .close = app_minesweeper::close,
     .update = app_minesweeper::update, .draw = app_minesweeper::draw},
    {.label = txtAppMediaPlayer, .icon = 1, .selectedXNudge = 3, .selectedYNudge = -2,
     .show = app_mediaplayer::show, .hide = app_mediaplayer::hide, .close = app_mediaplayer::close, .update = app_mediaplayer::update,
     .draw = app_mediaplayer::draw},
    {.label = txtAppRoomMap, .icon = 4, .selectedXNudge = -2, .selectedYNudge = -4,
     .show = app_roommap::show, .hide = app_roommap::hide, .close = app_roommap::close, .update = app_roommap::update,
     .draw = app_roommap::draw},
    {.label = txtAppScorecards, .icon = 7, .selectedXNudge = 0, .selectedYNudge = -1,
     .show = app_scorecards::show, .hide = app_scorecards::hide, .close = app_scorecards::close,
     .update = app_scorecards::update, .draw = app_scorecards::draw},
    {.label = txtAppNewApp, .icon = 6, .selectedXNudge = 0, .selectedYNudge = -1,
     .show = app_installer::show, .hide = app_installer::hide, .close = app_installer::close,
     .update = app_installer::update, .draw = app_installer::draw},
    {.label = txtAppSettings, .icon = 8, .selectedXNudge = 0, .selectedYNudge = -2,
     .show = app_settings::show, .hide = app_settings::hide, .close = app_settings::close,
     .update = app_settings::update, .draw = app_settings::draw},
};

// Runs parallel to apps, with the same index. An entry left off the end would still compile and
// read as text id 0, so extend this list whenever kAppCount grows. The icon field of apps is a
// separate numbering: the tasks app has kind 3 but icon 5.
constexpr uint16_t appFullName[kAppCount] = {
    txtAppNoneFullName,       txtAppFriendcardsFullName, txtAppInventoryFullName, txtAppTaskManagerFullName,
    txtAppMinesweeperFullName, txtAppMediaPlayerFullName, txtAppRoomMapFullName,  txtAppScorecardsFullName,
    txtAppNewAppFullName,     txtOptSettings,
};

}  // namespace scenes::pda
