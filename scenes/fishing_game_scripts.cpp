// Yamo's lines in the fishing game: her introduction when the scene opens
// (the whole meeting on the first visit, one grumble of four after it) and
// her comment on each new kind caught, with her friendship card once all
// twelve are found.
#include <bit>

#include "drune/systems/camera.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scenes/fishing_game.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "textids.h"

namespace scenes::fishing_game {

namespace {

namespace steps = scripts::steps;
namespace camera = drune::systems::camera;
namespace lcoro = drune::lib::lcoro;

// Speaker numbers handed to the dialogue steps; kYamoFriend is a separate number that only the
// friendship card uses.
constexpr uint8_t kYamo = 36, kDeduver = 1;
constexpr uint8_t kYamoFriend = 22;
constexpr unsigned kAllFishQuest = 159;
constexpr int32_t kLookX = 283, kLookY = 140, kLookExtra = 4, kReturnSpeed = 32;

// One of these is drawn with randomBelow(4), so the table and that bound have to change together.
constexpr uint16_t kGrumbles[4] = {
    txtyamo_presstocastyourlineandstopbotheringme,
    txtyamo_presswheneveryourereadytotormentnature,
    txtyamo_presstostartfishingforcomplimentsnicecatch,
    txtyamo_holdonbossfightdarnpresstoblahblahblah,
};

// The one line for each count of kinds 2 to 11.
constexpr uint16_t kCountLines[10] = {
    txtyamo_woahiveneverseenonelikethatbefore,
    txtyamo_anothernewspeciesyouregoingforthatsrank,
    txtyamo_veryimpressiveiguessmydadusedtofishbetter,
    txtyamo_ifyoukeepthisupmaybewecouldbefriends,
    txtyamo_mydadleftmethisplaceitkindastinksthanksdad,
    txtyamo_ifwediscoverallthespeciesicanfinallysellandleave,
    txtyamo_anothernewkindoffishhowareyoudoingthat,
    txtyamo_dadlefttofindamuchbiggerfishitsprobablyfake,
    txtyamo_youeverhearofagiantgreenmetallicfish,
    txtyamo_wevenearlyfoundallthefishinyourfacedad,
};

void lookAtYamo() { camera::lookAt(kLookX, kLookY, kLookExtra, true); }
void lookBack() { camera::stopLooking(kReturnSpeed); }

}  // namespace

// The camera turns to Yamo before any line and is released only after the last one, whichever
// branch ran.
void FishingIntroduction(lcoro::Coro&) {
    steps::wait(10);
    lookAtYamo();
    // The flag is read here and set near the end, so the first run takes the long branch and later
    // runs take a grumble.
    if (savedata::sav.fishingIntroduced) {
        steps::say(kYamo, kGrumbles[korri::utils::randomBelow(4)]);
    } else {
        steps::say(kYamo, txtyamo_ohnoacustomercantyouseeimbusygaming);
        steps::say(kDeduver, txtdeduver_iwastoldicandosomefishinghere);
        steps::say(kYamo, txtyamo_eughfisharesogrossandslimyandtheysmell);
        steps::say(kYamo, txtyamo_ifyouwanttofishgoaheadbutleavemetomygame);
        steps::say(kYamo, txtyamo_presstocastyourlinehavefundontfallin);
    }
    steps::say(kYamo, txtyamo_pressselecttoquitatanytimeiwontbelonely);
    // Set after the closing line, so a run that stops earlier leaves the flag as it was.
    savedata::sav.fishingIntroduced = 1;
    lookBack();
}

// The new kind's bit must already be set in the save when this starts, because the line is chosen
// from the count alone; otherwise the count would be one short.
void NewFishCaught(lcoro::Coro&) {
    // Only the low twelve bits count, one for each kind: a mask of 0b1011 gives 3. The order in
    // which kinds were caught makes no difference.
    const int n = std::popcount(static_cast<unsigned>(savedata::sav.fishKindsCaught & 0xFFF));
    lookAtYamo();
    if (n == 1) {
        steps::say(kYamo, txtyamo_youdiditokaythatwascooliguess);
        steps::say(kYamo, txtyamo_yougetabigbonusforfindinganewspecies);
        steps::say(kYamo, txtyamo_seeifyoucancatchemalljustlikeinmyvideogame);
    } else if (n >= 2 && n <= 11) {
        // Two kinds read entry 0 and eleven read entry 9, which is why the branch is limited to 2
        // to 11.
        steps::say(kYamo, kCountLines[n - 2]);
    } else if (n == 12) {
        steps::say(kYamo, txtyamo_levelcompleteyouve100edfishing);
        steps::say(kYamo, txtyamo_thankyouforhelpingmedocumentallthespecies);
        steps::say(kYamo, txtyamo_heresmyfriendshipcard);
        // The quest is marked done before the card is shown, and Yamo's last line waits until
        // after both.
        steps::setQuestDone(kAllFishQuest);
        systems::cutscene::friendCard(kYamoFriend);
        steps::say(kYamo, txtyamo_imgoingtogofinishoffmyvideogamenow);
    } else {
        // Only a count of 0 gets here, since the mask cannot give more than twelve.
        steps::sayFixed(kYamo, "...");
    }
    lookBack();
}

}  // namespace scenes::fishing_game
