/*
 * Passes the app's calls on to the shared friend card. show opens it at friend 0 and gives it done
 * as its callback, which clears the busy flag that show raises.
 */
#include "scenes/pda/app_friendcards.h"

#include "drune/translations/translations.h"
#include "friends.h"
#include "savedata.h"
#include "scenes/pda/appwindow.h"
#include "scenes/pda/pdacommon.h"
#include "systems/overlay/friendpopup.h"

namespace scenes::pda::app_friendcards {

namespace {

namespace card = systems::overlay::friendpopup;

void done() { pdacommon::appIsBusy = false; }

}  // namespace

void show(uint8_t) {
    card::open(false, true);
    card::setFriend(0, false);
    card::show(done);
    pdacommon::appIsBusy = true;

    // The fraction reads as friends made out of kFriendCount.
    appwindow::setStatboxFraction(txtAppFriendcardsStat, savedata::sav.friendCount, friends::kFriendCount);
}

void hide(uint8_t) { card::hide(); }

void close() { card::close(); }

void update() { card::update(); }

void draw() { card::draw(); }

}  // namespace scenes::pda::app_friendcards
