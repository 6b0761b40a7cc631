// Zandunia's residents in the booted game: Lumsey's talk by the packs held
// and delivered (the packs' flight to her one by one, the Beam Unit, the
// song and the single), her face by her pose, and the pooki book when a pack
// is found; Whippy's talks from the welcome to the upgrade and the drop
// through his hatch, his signpost and the end of the range's tutorial;
// Brannoc with the gloves' first giver; Tutu talked to from her right.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "actors/npcs/npc.h"
#include "actors/npcs/roster.h"
#include "actors/pickup.h"
#include "drune/animdata.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "textids.h"
#include "zandunia_fixture.h"

namespace {

using test::Zandunia;
namespace zs = scripts::zanduniascripts;
namespace steps = scripts::steps;
namespace npcs = actors::npcs;
namespace player = systems::player;
using systems::actors::Actor;
using Events = std::vector<std::string>;
using Ids = std::vector<int32_t>;

constexpr int32_t kIntoTheMansion = 551;
// Heights in pixels for the hero's feet, handed to standBy as feetY.
constexpr int32_t kMansionFloor = 464, kVillageFloor = 1024, kHutFloor = 1536;
constexpr uint8_t kArabic = 6;
constexpr uint8_t kLumseyCard = 21;

std::string line(int32_t id) { return std::to_string(id); }
// The left operand is taken by value and extended, so chains build up from left to right. An
// operand cannot be a bare brace list, which is why the tables below write Events{...} inside
// their sums.
Events operator+(Events a, const Events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Marks the kinds as held but not as used, so they are still there to be given away.
void hold(std::initializer_list<unsigned> kinds) {
    for (unsigned k : kinds) savedata::setBit(savedata::sav.pickupHave, k);
}
// Packs are kinds 100 to 109, and the delivered ones are counted from the front of the held ones.
// With 8 held and 5 delivered, 100 to 107 are held, 100 to 104 are used, and 105 to 107 remain to
// hand over. Delivered must not exceed held.
void holdPooki(unsigned count, unsigned delivered = 0) {
    for (unsigned k = 100; k < 100 + count; ++k) savedata::setBit(savedata::sav.pickupHave, k);
    for (unsigned k = 100; k < 100 + delivered; ++k) savedata::setBit(savedata::sav.pickupUsed, k);
}
int deliveredPooki() {
    int n = 0;
    for (unsigned k = 100; k < 110; ++k) n += savedata::testBit(savedata::sav.pickupUsed, k);
    return n;
}

// Items on their way to somebody: the kinds that set out, in order, and the
// most in the air at once.
struct Flights {
    // watch has to run on each frame, or a short flight could be missed.
    std::vector<int> kinds;
    int most = 0;
    const Actor* last = nullptr;
    void watch() {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
            if (a->impl != &actors::pickup::DepositedPickupImpl) continue;
            ++n;
            const int kind = systems::actors::dataOf<actors::pickup::DepositedPickup>(a).pickupKind;
            // A new flight is a new actor or a new kind. The address alone would not do, because
            // the next item may be created where the last one was. Two items in the air together
            // would add entries on each frame, which the comparison with the expected kinds would
            // also catch.
            if (a != last || kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
            last = a;
        }
        most = std::max(most, n);
    }
};
// The end is excluded: 105 and 108 give 105, 106 and 107, and equal bounds give an empty list,
// meaning no flights.
std::vector<int> kindsFrom(unsigned first, unsigned end) {
    std::vector<int> out;
    for (unsigned k = first; k < end; ++k) out.push_back(static_cast<int>(k));
    return out;
}

// ---------------------------------------------------------------- Lumsey

// Lumsey is the plain NPC template.
struct LumseyFields : npcs::Npc {
    // Only a static member is added, so the layout stays that of Npc and the actor's data can be
    // read through this type.
    static constexpr const systems::actors::ActorImpl* kind = &npcs::LumseyImpl;
};

class Lumsey : public Zandunia {
protected:
    // An ASSERT in a helper returns from the helper only; the test itself goes on after a failed
    // meeting.
    void meetHer(const std::function<void()>& prepare) {
        enterAt(kIntoTheMansion, prepare);
        ASSERT_TRUE(standBy(&npcs::LumseyImpl, 1072, kMansionFloor));
    }
};

TEST_F(Lumsey, SheTakesThePacksAndRewardsByHowManyAreHeld) {
    namespace cam = drune::systems::camera;
    // The expected talks are put together from these pieces, in the order she goes through them:
    // the greeting, the question about biscuits, the Beam Unit and the song.
    const Events first = {line(txtlumsey_imsorryidontgiveautographsanymore),
                          line(txtdeduver_ohareyoufamousimfromanothersystem),
                          line(txtlumsey_thankgoodnessfanboysaretheworst)};
    const Events then = {line(txtlumsey_saydoyouhavesomepookibiscuits),
                         line(txtlumsey_imayhaveasmallbiscuitdependencyproblem)};
    const Events beamUnit = {line(txtlumsey_howaboutsomelumseymemorabiliahowsthis), "gift 118",
                             line(txtdeduver_thankyouwhatisit),
                             line(txtlumsey_partofamusicvideopropdismantledforsafety)};
    const Events song = {line(txtlumsey_ohyouvefoundeveryflavourofpooki),
                         line(txtlumsey_wowyoumustbemyfavouritefanboyyet), "card 21",
                         line(txtlumsey_ibetterfinishoffmynewesthitsong),
                         line(txtlumsey_rightafterieatallthepookibiscuitsyumyum), "gift 98"};
    // The shifts bind tighter than the bars, so blade holds both bits; having the Beam Unit
    // implies having met her.
    const uint16_t met = 1u << zs::kLumseyMet, blade = met | 1u << zs::kBeamUnitGiven;
    struct Case {
        const char* name;
        // The held count includes the packs already delivered; the packs new to this talk are the
        // difference.
        unsigned held, delivered;
        uint16_t flags;
        bool bladeDone, songDone;
        Events said;
        const char* count;  // the formatted count line, or none
        bool look;          // the camera looks at the pooki room
    };
    // Five packs bring the Beam Unit and ten the song. The numbers in the lines follow from the
    // counts: 2 held leaves 3 more for the reward, and 8 held after 5 delivered means 3 new ones
    // and 2 flavours still missing. The events carry only text ids, so the numbers are checked
    // through the formatted text.
    const Case cases[] = {
        {"five at the first meeting", 5, 0, 0, false, false,
         first + then + Events{line(txtlumsey_ohniceyoufounddpacksofpooki)} + beamUnit,
         "Oh, nice! You found 5\npacks of pooki!\n", true},
        {"all ten at the first meeting", 10, 0, 0, false, false,
         first + then + Events{line(txtlumsey_ohniceyoufounddpacksofpooki)} + beamUnit + song,
         "Oh, nice! You found 10\npacks of pooki!\n", true},
        {"met, two found", 2, 0, met, false, false,
         then + Events{line(txtlumsey_ohniceyoufounddpacksofpooki), line(txtlumsey_didyouknowtheresdflavours),
                       line(txtlumsey_illrewardyouifyoufindenoughsaydmore)},
         "I'll reward you if you find\nenough. Say, 3 more?\n", false},
        {"met, one found", 1, 0, met, false, false,
         then + Events{line(txtlumsey_ohniceyoufoundapackofpooki), line(txtlumsey_didyouknowtheresdflavours),
                       line(txtlumsey_illrewardyouifyoufindenoughsaydmore)},
         "Did you know there's\n10 flavours?\n", false},
        {"met, five now", 5, 1, met, false, false,
         Events{line(txtlumsey_areyoucertainyourenotalumseyfanboy), line(txtlumsey_yousureareshowingupanawfullot),
                line(txtdeduver_heyisearchedhighandlowforthesepooki), line(txtlumsey_diddidyousayyouhavesomepooki)} +
             beamUnit,
         nullptr, false},
        {"three more after the Beam Unit", 8, 5, blade, true, false,
         Events{line(txtlumsey_ohniceyoufounddmorepacksofpooki), line(txtlumsey_ifyoucanfindtheotherdflavours),
                line(txtlumsey_illcomeoutofretirementforonemoresong)},
         "If you can find the other\n2 flavours...\n", false},
        {"one more after the Beam Unit", 6, 5, blade, true, false,
         Events{line(txtlumsey_ohniceyoufoundanotherpackofpooki), line(txtlumsey_ifyoucanfindtheotherdflavours),
                line(txtlumsey_illcomeoutofretirementforonemoresong)},
         nullptr, false},
        {"one flavour missing, all given", 9, 9, blade, true, false,
         Events{line(txtlumsey_ifyoucanfindthelastflavour), line(txtlumsey_illcomeoutofretirementforonemoresong)},
         nullptr, false},
        {"the last one after the Beam Unit", 10, 9, blade, true, false, song, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meetHer([&] {
            savedata::sav.zanduniaFlags = c.flags;
            holdPooki(c.held, c.delivered);
            // Quest 17 goes with the Beam Unit flag in the rows after the reward, so the script
            // meets a consistent record.
            if (c.bladeDone) setQuestDone({17});
            if (c.songDone) setQuestDone({18});
        });
        Flights flights;
        bool looked = false;
        const Events events = talk("runTalkToLumsey", [&] {
            flights.watch();
            // The hero stands near x 1072 with his feet at 464, so a centre above 360 and right of
            // 1150 is taken as the look at the pooki room. One such frame is enough.
            looked |= cam::cameraCenter.y < 360 && cam::cameraCenter.x > 1150;
        });
        EXPECT_EQ(events, c.said);
        if (c.count) {
            bool found = false;
            // The whole formatted text has to match, line breaks included.
            for (const auto& l : said) found |= l.formatted == c.count;
            EXPECT_TRUE(found) << c.count;
        }
        EXPECT_EQ(looked, c.look);
        EXPECT_EQ(deliveredPooki(), static_cast<int>(c.held)) << "every pack held is handed over";
        // Only undelivered packs fly: 8 held after 5 delivered gives 105 to 107, while 9 held and
        // 9 delivered gives none.
        EXPECT_EQ(flights.kinds, kindsFrom(100 + c.delivered, 100 + c.held)) << "one flight a pack";
        EXPECT_LE(flights.most, 1) << "one after another";
        EXPECT_TRUE(questDone(140));
        EXPECT_TRUE(flag(zs::kLumseyMet));
        // This is also true in the rows where the Beam Unit was given earlier, because its flag
        // and quest are already set there.
        const bool rewarded = c.held >= 5;
        EXPECT_EQ(flag(zs::kBeamUnitGiven), rewarded);
        EXPECT_EQ(questDone(17), rewarded);
        // The setup of the later rows sets the flag and the quest but not the item, so item 118 is
        // there only if this talk gave it.
        EXPECT_EQ(steps::hasPickup(118), rewarded && !c.bladeDone);
        const bool sung = c.held == 10;
        EXPECT_EQ(flag(zs::kSongPerformed), sung);
        EXPECT_EQ(questDone(18), sung);
        EXPECT_EQ(friendMade(kLumseyCard), sung);
        EXPECT_EQ(steps::hasPickup(98), sung);
        // The comparison works both ways: the hero's three lines must show avatar 1, and no other
        // line may.
        for (const auto& l : said)
            EXPECT_EQ(l.avatar == 1, l.text == txtdeduver_ohareyoufamousimfromanothersystem ||
                                         l.text == txtdeduver_heyisearchedhighandlowforthesepooki ||
                                         l.text == txtdeduver_thankyouwhatisit)
                << l;
    }
}

TEST_F(Lumsey, AfterTheSongOnlyHerChartPlaceAndTheQuestsFollowTheStory) {
    meetHer([] {
        // The state after everything is done: all ten packs delivered, both rewards given and the
        // single, item 98, in hand.
        savedata::sav.zanduniaFlags = 1u << zs::kLumseyMet | 1u << zs::kBeamUnitGiven | 1u << zs::kSongPerformed;
        holdPooki(10, 10);
        setQuestDone({17, 18, 27});
        hold({98});
    });
    EXPECT_EQ(talk("runTalkToLumsey"), Events{line(txtlumsey_didyoulikemysongitsalreadynumber1)});
    // Met first here: the finding quests open; the Beam Unit opens the next
    // step of the jungle's blade when that one is done.
    meetHer([] {
        // Five packs without the met flag make her greet him and give the Beam Unit in the same
        // talk.
        holdPooki(5);
        setQuestDone({27});
    });
    talk("runTalkToLumsey");
    for (unsigned q : {7u, 8u, 9u, 11u, 13u, 14u, 28u}) EXPECT_TRUE(questActive(q)) << q;
    // Quest 10 waits for something else: in Whippy's test below it opens together with 15 and 16
    // when the blaster is upgraded.
    EXPECT_FALSE(questActive(10));
}

TEST_F(Lumsey, TheCountedLinesTakeTheirArabicForms) {
    // The form follows the number of packs new to this talk: 8 held after 5 is three and takes the
    // _3 text, 7 after 5 is two and takes _2. At the first delivery 2 packs take _2 and 4 take _3.
    // The int32_t braces give all the tuples one type, which the list needs.
    for (const auto& [held, delivered, id] :
         {std::tuple{8u, 5u, int32_t{txtlumsey_ohniceyoufounddmorepacksofpooki_3}},
          {7u, 5u, int32_t{txtlumsey_ohniceyoufounddmorepacksofpooki_2}},
          {2u, 0u, int32_t{txtlumsey_ohniceyoufounddpacksofpooki_2}},
          {4u, 0u, int32_t{txtlumsey_ohniceyoufounddpacksofpooki_3}}}) {
        SCOPED_TRACE(held);
        // The bindings are copied by name because, before C++20, a lambda may not capture
        // structured bindings directly.
        meetHer([&, held = held, delivered = delivered] {
            savedata::opts.language = kArabic;
            savedata::sav.zanduniaFlags = 1u << zs::kLumseyMet;
            // Rows with earlier deliveries are past the Beam Unit, so its flag and quest are set
            // to match.
            if (delivered) {
                savedata::sav.zanduniaFlags |= 1u << zs::kBeamUnitGiven;
                setQuestDone({17});
            }
            holdPooki(held, delivered);
        });
        const Events events = talk("runTalkToLumsey");
        // Only the presence of the counted line is checked; the lines around it differ from row to
        // row.
        EXPECT_NE(std::find(events.begin(), events.end(), line(id)), events.end());
    }
}

TEST_F(Lumsey, HerPoseChoosesHerFace) {
    namespace gfx = korri::graphics;
    for (const auto& [anim, avatar] : {std::pair{gfx::animNpcLumsey0, 18}, {gfx::animNpcLumsey1, 19},
                                       {gfx::animNpcLumsey2, 20}}) {
        meetHer([] { savedata::sav.zanduniaFlags = 1u << zs::kLumseyMet; });
        Actor* lumsey = steps::firstOfKind(&npcs::LumseyImpl);
        ASSERT_NE(lumsey, nullptr);
        // The pose is written straight into the actor after she has come in and just before the
        // talk, so her first line is spoken in it. Each pass meets her afresh, and no pose carries
        // over.
        systems::actors::dataOf<LumseyFields>(lumsey).anim.anim = &zudoAnimData[anim];
        talk("runTalkToLumsey");
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said[0].avatar, avatar) << anim;
    }
}

TEST_F(Lumsey, AFoundPackClosesItsQuestAndTheFifthAndTenthOpenTheDeliveries) {
    // Bit 4 is expected to be cleared when the delivery of five opens; the setup fills the whole
    // byte so that the clearing can be seen.
    constexpr uint8_t kPathPooki = 1u << 4;
    const std::string here = line(txtdeduver_ibetsuperstarlumseywouldlikeallthesepooki),
                      away = line(txtdeduver_ibetlumseyonzanduniawouldlikeallthesepooki),
                      every = line(txtdeduver_thatseveryflavourofpookilumseywillbeimpressed);
    struct Case {
        const char* name;
        int32_t point;  // where the pack was found
        bool met, bladeDone;
        unsigned held;
        Events said;
        bool deliverFive, deliverTen;
    };
    // The quests open whether or not she has been met, but the hero's remarks need the meeting.
    // The delivery of five opens from the fifth pack on unless quest 17 is done, and that of ten
    // at the tenth, so ten at once opens both and brings two remarks.
    const Case cases[] = {
        {"the fifth before meeting her", kShipPoint, false, false, 5, {}, true, false},
        {"the fifth on Zandunia", kShipPoint, true, false, 5, {here}, true, false},
        {"the fifth elsewhere", 341, true, false, 5, {away}, true, false},
        {"the fourth", kShipPoint, true, false, 4, {}, false, false},
        {"the sixth after the Beam Unit", kShipPoint, true, true, 6, {}, false, false},
        {"all ten at once", kShipPoint, true, false, 10, {here, every}, true, true},
        {"the tenth after the Beam Unit", 341, true, true, 10, {every}, false, true},
        {"the tenth before meeting her", kShipPoint, false, true, 10, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(c.point, [&] {
            if (c.met) setFlags({zs::kLumseyMet});
            if (c.bladeDone) setQuestDone({17});
            savedata::sav.questPathFlags = 0xFF;
            holdPooki(c.held);
        });
        EXPECT_EQ(talk("runGotSomePooki"), c.said);
        // Finding quests 7 to 16 close from the front, one a pack: with 4 held, 7 to 10 are done
        // and 11 to 16 are not.
        for (unsigned q = 7; q < 17; ++q) EXPECT_EQ(questDone(q), q < 7 + c.held) << q;
        EXPECT_EQ(questActive(17), c.deliverFive);
        EXPECT_EQ(questActive(18), c.deliverTen);
        EXPECT_EQ((savedata::sav.questPathFlags & kPathPooki) == 0, c.deliverFive);
    }
}

TEST_F(Lumsey, WithoutHerThePacksCountAsDeliveredAtOnce) {
    enterAt(kShipPoint, [] { holdPooki(3); });
    // Being static, it can be set by the script's lambda without a capture. It also keeps its
    // value between runs of the test in one process, so it is cleared by hand.
    static bool done;
    done = false;
    systems::cutscene::startScript([](drune::lib::lcoro::Coro&) {
        zs::deliverAllYourPooki();
        done = true;
    });
    Flights flights;
    // The result is the number of frames passed, so the call fixes the duration at exactly 11
    // frames even for three packs; the flights are watched along the way.
    EXPECT_EQ(framesUntil([&] {
                  flights.watch();
                  return done;
              }),
              11);
    EXPECT_TRUE(flights.kinds.empty());
    EXPECT_EQ(deliveredPooki(), 3);
}

// ---------------------------------------------------------------- Whippy

class Whippy : public Zandunia {
protected:
    void meetHim(const std::function<void()>& prepare) {
        enterAt(kShipPoint, prepare);
        ASSERT_TRUE(standBy(&npcs::WhippyImpl, 947, kHutFloor));
    }
    // With no such tile set it answers -1, which matches none of the expected frame lists.
    static int hatchFrame() {
        auto* set = drune::systems::animtiles::findAnimTileState(2);
        return set ? set->frame : -1;
    }
    // The sum over the hatch's two cells: 0 means both are open, and 2 is expected once it has
    // shut.
    static int hatchCells() {
        return systems::world::cellAt(58, 96) + systems::world::cellAt(59, 96);
    }
};

TEST_F(Whippy, HeGivesTheModThenForATibiaTheUpgradeAndTheDrop) {
    // The talks are sums of these pieces: the welcome belongs to the first meeting, the hungry
    // line comes in each row before the upgrade, and then either the wish for a Tibia or the whole
    // upgrade follows.
    const Events welcome = {line(txtwhippy_welcometowhippyssurfngunshutdude),
                            line(txtwhippy_ohdudeyourgunlookslikeitwasinashipcrash), "gift 5",
                            line(txtwhippy_nowyoucandomoreblastinglessreloading)};
    const std::string hungry = line(txtwhippy_ivegotkillermunchiessosickofexoskeletons),
                      noTibia = line(txtwhippy_itsbeensolongsinceihadanicetibiatochewon);
    const Events upgrade = {line(txtwhippy_dudeisthatatibiaismellthatsmyfavouritebone),
                            line(txtdeduver_wowthatsmyfavouritetoobutyoucanhavethisone),
                            "card 19",
                            line(txtwhippy_thanksstrangeyoukindalooklikemygreatgranny),
                            line(txtwhippy_isawherarchiveshewasfromafarawaysystem),
                            line(txtwhippy_thetechtotravelthatfarsbeenlostorlockeddown),
                            line(txtwhippy_icanupgradeyourblasterthoughthatmighthelp),
                            "gift 6",
                            line(txtwhippy_readytotestitout),
                            line(txtwhippy_holdtochargebutbewareoftherecoildude)};
    struct Case {
        const char* name;
        bool met, tibia, upgraded;
        Events said;
    };
    const Case cases[] = {
        {"first meeting", false, false, false, welcome + Events{hungry, noTibia}},
        {"met again, still hungry", true, false, false, {hungry, noTibia}},
        {"first meeting with the Tibia", false, true, false, welcome + Events{hungry} + upgrade},
        {"met, back with the Tibia", true, true, false, Events{hungry} + upgrade},
        {"after the upgrade", true, true, true,
         {line(txtwhippy_thanksagainforthetibia), line(txttogether_thebestkindofbone)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meetHim([&] {
            // Lumsey counts as met in each row, so the checks on the pooki quests 10, 15 and 16
            // run with her already known.
            setFlags({zs::kLumseyMet});
            if (c.met) setFlags({zs::kWhippyMet});
            if (c.tibia) {
                // The quest for finding the Tibia and the item itself, 120, are set together, as
                // the next test sets only the quest.
                setQuestDone({20});
                hold({120});
            }
            if (c.upgraded) setQuestDone({21});
        });
        const uint8_t bulletsBefore = savedata::sav.extraBullets;
        // The feet are the bottom of the body, brought from 1/256 pixel to whole pixels; y grows
        // downwards, so a fall makes the later value larger.
        const int32_t feetBefore = (player::state.body.y + player::state.body.h) >> 8;
        Flights flights;
        std::vector<int> frames;  // the hatch's frames as they came
        bool opened = false;
        const Events events = talk("runTalkToWhippy", [&] {
            flights.watch();
            // A frame is stored only when it differs from the last one, so the list shows the
            // order of the pictures and not how long each was held.
            if (frames.empty() || frames.back() != hatchFrame()) frames.push_back(hatchFrame());
            opened |= hatchCells() == 0;
        });
        EXPECT_EQ(events, c.said);
        EXPECT_TRUE(flag(zs::kWhippyMet));
        // The two bullets come with the welcome, so a hero who has met him before gets none,
        // whatever else happens in the talk.
        EXPECT_EQ(savedata::sav.extraBullets, bulletsBefore + (c.met ? 0 : 2)) << "the mod's two bullets";
        // True only for the talk that does the upgrade; the row where quest 21 is done beforehand
        // must bring neither a flight nor a drop.
        const bool upgradedNow = c.tibia && !c.upgraded;
        EXPECT_EQ(flights.kinds, upgradedNow ? std::vector<int>{120} : std::vector<int>{}) << "the Tibia flies to him";
        EXPECT_EQ(questDone(21), c.tibia);
        if (!upgradedNow) {
            // Without the upgrade the hatch must never leave frame 0. The checks after this branch
            // belong to the upgrade alone and are skipped.
            EXPECT_EQ(frames, std::vector<int>{0});
            continue;
        }
        EXPECT_TRUE(savedata::sav.upgradeBits & 1u);
        EXPECT_TRUE(steps::pickupUsed(120));
        EXPECT_TRUE(friendMade(19));
        EXPECT_TRUE(questActive(22) && questActive(23));
        EXPECT_TRUE(questActive(10) && questActive(15) && questActive(16)) << "the pooki behind charge-shot walls";
        // The tutorial's mode starts here; the test of its end sets the same 5 by hand and expects
        // 0 afterwards.
        EXPECT_EQ(player::state.returnToShipMode, 5);
        EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 2, 1, 0}));
        EXPECT_TRUE(opened);
        EXPECT_EQ(hatchCells(), 2) << "shut again";
        // He must end at least 64 pixels below where he stood, so an open hatch without a fall
        // would not pass.
        EXPECT_GE(((player::state.body.y + player::state.body.h) >> 8) - feetBefore, 64) << "down in the range";
    }
}

TEST_F(Whippy, TheTibiaCountsAsGivenEvenWhenHeIsAway) {
    // There is no standBy here, so the camera never brings Whippy in. Only quest 20 is set and
    // item 120 is not held, so the script itself has to mark it both held and used.
    enterAt(kShipPoint, [] {
        setFlags({zs::kWhippyMet});
        setQuestDone({20});
    });
    // Were he there after all, the talk would take the other path and prove nothing about this
    // one.
    ASSERT_EQ(steps::firstOfKind(&npcs::WhippyImpl), nullptr);
    Flights flights;
    talk("runTalkToWhippy", [&] { flights.watch(); });
    EXPECT_TRUE(flights.kinds.empty());
    EXPECT_TRUE(steps::hasPickup(120) && steps::pickupUsed(120));
    EXPECT_TRUE(questDone(21));
}

TEST_F(Whippy, TheSignpostAndTheEndOfTheTutorial) {
    const std::string sign = line(txtdeduver_thesignsaysholdtochargeupyourweapon);
    enterAt(kShipPoint);
    EXPECT_EQ(talk("runReadWhippySignpost"), Events{sign});
    setFlags({zs::kRangeBlockBroken});
    EXPECT_EQ(talk("runReadWhippySignpost"), (Events{sign, line(txtdeduver_whowouldneedasignpostlikethat)}));

    // The block broken: the tutorial ends, with the two lines only for a
    // hero still alive.
    for (const bool dead : {false, true}) {
        SCOPED_TRACE(dead);
        enterAt(kShipPoint);
        // The mode is set by hand to what the upgrade leaves, so this test does not depend on
        // playing Whippy's talk first.
        player::state.returnToShipMode = 5;
        said.clear();
        start("runWhippyChargeShotTutorialComplete");
        // The script waits 80 frames before it takes the input, and the lock is seen on the frame
        // after, the 81st.
        EXPECT_EQ(framesUntil([] { return inputLock() > 0; }, 200), 81) << "after 80 frames";
        // The death comes only after the wait, so a check made when the script starts would miss
        // it. The fixture's talk is not used because it leaves no gap for this between the start
        // and the confirming.
        if (dead) player::state.mode = player::pmDead;
        confirmLines();
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
        // Dead or alive, the mode has to be cleared and the input given back; only the two lines
        // depend on him living.
        EXPECT_EQ(player::state.returnToShipMode, 0);
        EXPECT_EQ(ids(), (dead ? Ids{} : Ids{txtdeduver_woahwoofsopowerful, txtwhippy_withgreatpowercomesgreatuhhdamage}));
    }
}

// ---------------------------------------------------------------- Brannoc and Tutu

TEST_F(Zandunia, BrannocBefriendsAndGivesTheGlovesOnlyAsTheirFirstGiver) {
    const Events first = {line(txtbrannoc_sowhatdoyouthinkofvegetablepancakes), line(txtdeduver_soundstasty)};
    const Events befriend = {line(txtbrannoc_correctletsbefriends), "card 15"};
    const Events gloves = {line(txtbrannoc_sinceweresuchgoodfriendstakethisgift), "gift 23",
                           line(txtbrannoc_totellthetruththeydontsuitmeatall)};
    struct Case {
        const char* name;
        unsigned givenBy;  // questDone of an earlier giver, or 0
        bool friends, met;
        Events said;
    };
    // Quests 4, 5 and 6 stand for the three possible givers of the same gloves. Friendship and
    // gift are independent: a friend already made still receives the gloves, and an earlier giver
    // does not prevent the card.
    const Case cases[] = {
        {"the first giver", 0, false, false, first + befriend + gloves},
        {"after Mordecai", 4, false, false, first + befriend},
        {"after Squirm", 5, false, false, first + befriend},
        {"a friend already", 0, true, false, first + gloves},
        {"met", 0, true, true, {line(txtbrannoc_vegetablepancakegang)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kShipPoint, [&] {
            if (c.givenBy) setQuestDone({c.givenBy});
            if (c.friends) makeFriend(15);
            if (c.met) setFlags({zs::kBrannocMet});
            // All three givers' quests are open beforehand, so that closing the others can be
            // observed.
            setQuestActive({4, 5, 6});
        });
        ASSERT_TRUE(standBy(&npcs::BrannocImpl, 1180, kVillageFloor));
        EXPECT_EQ(talk("runTalkToBrannoc"), c.said);
        // Once he has been met he gives nothing, even if nobody else has given the gloves.
        const bool gave = !c.givenBy && !c.met;
        EXPECT_EQ(questDone(6), gave);
        EXPECT_EQ(steps::hasPickup(23), gave);
        EXPECT_EQ(questActive(19), gave);
        // After the gift neither of the two may be open; without it at least one must still be.
        EXPECT_EQ(questActive(4) || questActive(5), !gave) << "the other givers' quests close";
        EXPECT_TRUE(friendMade(15));
        EXPECT_TRUE(flag(zs::kBrannocMet) && questDone(154));
        // Put down at 1180, the hero must have been brought into this stretch for the talk, with a
        // few pixels allowed for where he comes to a stop.
        const int32_t x = steps::playerCentre().x;
        EXPECT_TRUE(x >= 1143 && x <= 1161) << x;
        EXPECT_TRUE(player::state.hflip) << "facing him";
    }
    // In the mansion's kitchen he is too busy to talk.
    EXPECT_EQ(talk("runTalkToBrannocInside"), Events{});
}

TEST_F(Zandunia, TutuIsTalkedToFromHerRight) {
    const Events first = {line(txttutu_ohiveneverseenanyonelikeyoubefore),
                          line(txttutu_andiescapedfromechelonprime),
                          line(txtdeduver_whatsthere),
                          line(txttutu_allkindsbutdontevergotheyimprisonoutsiders),
                          line(txtdeduver_ohheckimlostfarfrommyhomeincanismajor),
                          line(txttutu_bettertobefreeevenifsoveryfarfromhome),
                          "card 20"};
    const Events again = {line(txttutu_thanksforlisteningtoanoldwomanstale),
                          line(txtdeduver_ohididntrealiseyouwereawomanorold),
                          line(txttutu_notveryobservantincanismajoreh)};
    struct Case {
        const char* name;
        int32_t from;  // the hero's centre x, from her centre
        bool met;
        int32_t at;    // where he stands to talk (-1: from 30 to 34)
        Events said;
    };
    // From her left he has to go round her, and from 80 he has to come closer; both end 30 to 34
    // pixels to her right. At 38 he is near enough and must not move at all.
    const Case cases[] = {
        {"from her left", -40, false, -1, first},
        {"from far right", 80, false, -1, first},
        {"close on her right", 38, true, 38, again},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kShipPoint, [&] {
            if (c.met) {
                setFlags({zs::kTutuMet});
                makeFriend(20);
            }
        });
        // 1296 only has to be close enough for the camera to bring her in; the exact distance is
        // set below from where she really stands.
        ASSERT_TRUE(standBy(&npcs::TutuImpl, 1296 + c.from, kVillageFloor));
        const int32_t tx = steps::centreOf(steps::firstOfKind(&npcs::TutuImpl)).x;
        // Placed again from her measured centre, because the last row compares the distance to the
        // pixel.
        placeCentre(tx + c.from, steps::playerCentre().y);
        frame();
        EXPECT_EQ(talk("runTalkToTutu"), c.said);
        ASSERT_TRUE(settleScripts());
        // A further 60 frames let any remaining movement run out, so the distance is taken from a
        // hero at rest and a late drift would show.
        for (int n = 0; n < 60; ++n) frame();
        const int32_t d = steps::playerCentre().x - tx;
        if (c.at < 0)
            EXPECT_TRUE(d >= 30 && d <= 34) << d;
        else
            EXPECT_EQ(d, c.at);
        // He stands on her right in each row, so the flipped picture is the one that looks left,
        // towards her.
        EXPECT_TRUE(player::state.hflip) << "facing her";
        EXPECT_TRUE(friendMade(20) && flag(zs::kTutuMet) && questDone(157) && questDone(158));
    }
}

}  // namespace
