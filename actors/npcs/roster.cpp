/*
 * Holds characters that need little more than a row of data and a talk rule. Each kind constant
 * gives the art, body, sprite and talk-arrow numbers plus a script rule, a function that looks at
 * the Npc or the game's state and returns the Starter for the talk, or null for none. A few kinds
 * add a chooseAnim or an extraStep. npcTable turns each constant into an ActorImpl table, so
 * control comes in through the tables and reaches the rules through the function pointers in the
 * kind.
 */
#include "actors/npcs/roster.h"

#include "actors/chargeshot.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/world.h"
#include "wendle/savedata.h"

namespace actors::npcs {

// Has external linkage, unlike the rules and kinds below. moduleInit puts it back to its default
// values, and it is registered as module state at the end.
RosterState rosterState;

namespace {

namespace gfx = korri::graphics;
namespace st = starters;
using savedata::sav;

constexpr int kUpperEchelonLevel = 17;
constexpr int kLunarPenPlanet = 10;
constexpr int kHyperbeamQuest = 80;  // Sbooch has asked for the hyperbeam

bool twoPlayers() { return systems::world::isMultiplayerMode(); }
bool missionMode() { return (sav.modeFlags & 1) != 0; }
// One bit per quest, eight to a byte: quest 80 is byte 10, bit 0. The shift binds tighter than the
// &, so the bit is moved down before it is masked.
bool questDone(int q) { return (sav.questDone[q >> 3] >> (q & 7) & 1) != 0; }

// ---- script rules

template <Starter S>
Starter always(const Npc&) {
    // The starter is a template argument, so each character gets a function of the plain form the
    // script field takes, with no data to carry.
    return S;
}

// Place 0 and place 1 talk differently; other places say nothing.
template <Starter S0, Starter S1>
Starter byPlace(const Npc& n) {
    // For Rezid, variant 0 gives runTalkToRezid, 1 gives runTalkToRezidInside, and 2 gives a null
    // Starter.
    return n.variant == 0 ? S0 : n.variant == 1 ? S1 : nullptr;
}

// The two-player talk in two-player play, else the kind's own rule.
template <Starter Mp, Starter (*Solo)(const Npc&)>
Starter twoPlayerOr(const Npc& n) {
    // The solo rule is a function passed as a template argument, so rules can be nested. The mode
    // is read on each call rather than fixed beforehand.
    return twoPlayers() ? Mp : Solo(n);
}

Starter tuvekTalk(const Npc&) {
    // Two-player play is tested first, so it wins even when the mission bit is set.
    if (twoPlayers()) return st::runMpTuvek;
    return missionMode() ? st::runRudodirTalkToTuvek : st::runTalkToTuvek;
}

Starter mamacudaTalk(const Npc&) {
    // The level is compared when the rule is asked, so one kind serves both settings.
    return systems::world::state.currentLevelId == kUpperEchelonLevel ? st::runUpperEchelon_TalkToMamacuda
                                                                        : st::runTalkToMamacudaOutside;
}

Starter xexTalk(const Npc&) {
    // On any other planet the result is null and he has no talk.
    return systems::world::state.currentPlanet == kLunarPenPlanet ? st::runLunarPen_TalkToXex : nullptr;
}

// The info point keeps only bits 2-3 of its parameter: three pages and a
// fourth place that shows and says nothing.
int infoPage(const Npc& n) { return n.variant & 3; }

Starter infoTalk(const Npc& n) {
    // The mask in infoPage keeps the index within 0 to 3, so the table needs exactly four entries;
    // variant 6 reads page 2.
    constexpr Starter talks[] = {st::runTalkToInfoPoint1, st::runTalkToInfoPoint2, st::runTalkToInfoPoint3, nullptr};
    return talks[infoPage(n)];
}

// ---- steps of their own

uint16_t infoAnim(const Npc& n) {
    // Uses the same index as infoTalk, so the picture and the talk belong to the same page; the
    // fourth place gets 0 here and a null talk there.
    constexpr uint16_t anims[] = {gfx::animNpcInfoPoint0, gfx::animNpcInfoPoint1, gfx::animNpcInfoPoint2, 0};
    return anims[infoPage(n)];
}

// Lumsey plays one of her three acts, drawn when she appears.
uint16_t lumseyAct(const Npc&) {
    // randomBelow(3) yields 0, 1 or 2; a new act needs both another entry and a larger bound.
    constexpr uint16_t acts[] = {gfx::animNpcLumsey0, gfx::animNpcLumsey1, gfx::animNpcLumsey2};
    return acts[korri::utils::randomBelow(3)];
}

void rezidFacing(Actor*, Npc& n) {
    // Only sets the flip bit and does not clear it, so this step will not turn him back when the
    // switch goes off. Places other than 0 are left alone.
    if (n.variant == 0 && rezidForceFaceRight) n.obj.attr1 |= prop::kHFlip;
}

// Sbooch notices a hyperbeam once in his life, after he asked for one.
void sboochSeesHyperbeam(Actor*, Npc& n) {
    // Each refusal leaves n.flag unset, so a shot during a running script or before the quest is
    // not used up, and a later one can still start the talk.
    if (n.flag || systems::cutscene::scriptInProgress() || !questDone(kHyperbeamQuest) ||
        !actors::chargeshot::isFiringHyperbeam())
        return;
    startScript(st::runSboochDidNotSeeTheHyperbeam);
    // From here on the first test above ends the step at once, which keeps the talk from starting
    // again while he keeps these fields.
    n.flag = 1;
}

// ---- the kinds

constexpr NpcKind kApo = {.impl = &ApoImpl, .name = "Apo", .graphic = gfx::gfxNpcApo, .anim = gfx::animNpcApo,
                          .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16, .spriteX = 0, .spriteY = 1,
                          .arrowX = 12, .arrowY = -12, .script = always<st::runTalkToApo>};
// The 32 x 32 body is offset by half its size both ways, a layout many kinds here share. Rules of
// the always form ignore the Npc, so the variant makes no difference to the talk.
constexpr NpcKind kRivev = {.impl = &RivevImpl, .name = "Rivev", .graphic = gfx::gfxNpcRivev,
                            .anim = gfx::animNpcRivev, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                            .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -11,
                            .script = always<st::runTalkToRivev>};
// Where the common layout has bodyY -16 and spriteY 1, this one has 0 and -31: the body offset is
// 16 more and the sprite offset 32 less, so treat the pair as one setting.
constexpr NpcKind kRezid = {.impl = &RezidImpl, .name = "Rezid", .graphic = gfx::gfxNpcRezid,
                            .anim = gfx::animNpcRezid, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = 0,
                            .spriteX = 0, .spriteY = -31, .arrowX = 12, .arrowY = -24, .marginRight = 2,
                            .script = byPlace<st::runTalkToRezid, st::runTalkToRezidInside>,
                            .extraStep = rezidFacing};
constexpr NpcKind kChip = {.impl = &ChipImpl, .name = "Chip", .graphic = gfx::gfxNpcChip, .anim = gfx::animNpcChip,
                           .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16, .spriteX = 0, .spriteY = 1,
                           .arrowX = 15, .arrowY = -4, .script = always<st::runTalkToChip>};
// The talk depends on the mode and not on the place, so his variant plays no part in it.
constexpr NpcKind kTuvek = {.impl = &TuvekImpl, .name = "Tuvek", .graphic = gfx::gfxNpcTuvek,
                            .anim = gfx::animNpcTuvek, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                            .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -11, .script = tuvekTalk};
// A body 64 high needs bodyY -32 to stay offset by half its height, so change the two together.
// The margins help shape the zone the talk is offered in.
constexpr NpcKind kGee = {.impl = &GeeImpl, .name = "Gee", .graphic = gfx::gfxNpcGee, .anim = gfx::animNpcGee,
                          .bodyW = 32, .bodyH = 64, .bodyX = -16, .bodyY = -32, .spriteX = 0, .spriteY = 3,
                          .arrowX = 13, .arrowY = -2, .marginLeft = 15, .marginRight = 15,
                          .script = always<st::runTalkToGee>};
constexpr NpcKind kGirl = {.impl = &GirlImpl, .name = "Girl", .graphic = gfx::gfxNpcGirl, .anim = gfx::animNpcGirl,
                           .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16, .spriteX = 0, .spriteY = 1,
                           .arrowX = 12, .arrowY = -12, .script = always<st::runTalkToGirl>};
constexpr NpcKind kGramma = {.impl = &GrammaImpl, .name = "Gramma", .graphic = gfx::gfxNpcGramma,
                             .anim = gfx::animNpcGramma, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                             .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12,
                             .script = always<st::runTalkToGramma>};
// anim is 0 because infoAnim picks the animation. Both function fields go through infoPage, so a
// fifth page would need a wider mask and longer tables in both.
constexpr NpcKind kInfoPoint = {.impl = &InfoPointImpl, .name = "InfoPoint", .graphic = gfx::gfxNpcInfoPoint,
                                .anim = 0, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16, .spriteX = 0,
                                .spriteY = 0, .arrowX = 12, .arrowY = -8, .marginLeft = 0, .marginRight = 0,
                                .script = infoTalk, .chooseAnim = infoAnim};
// Two players get runMpJeeko; otherwise the nested always rule answers.
constexpr NpcKind kJeeko = {.impl = &JeekoImpl, .name = "Jeeko", .graphic = gfx::gfxNpcJeeko,
                            .anim = gfx::animNpcJeeko, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                            .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -11,
                            .script = twoPlayerOr<st::runMpJeeko, always<st::runTalkToJeeko>>};
constexpr NpcKind kCaspen = {.impl = &CaspenImpl, .name = "Caspen", .graphic = gfx::gfxNpcCaspen,
                             .anim = gfx::animNpcCaspen, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                             .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12,
                             .script = always<st::runTalkToCaspen>};
// Only variants 0 and 1 have a talk. placeOf reports the same variant, so scripts and this rule
// agree on which spot he is in.
constexpr NpcKind kKarl = {.impl = &KarlImpl, .name = "Karl", .graphic = gfx::gfxNpcKarl, .anim = gfx::animNpcKarl,
                           .bodyW = 32, .bodyH = 64, .bodyX = -16, .bodyY = -32, .spriteX = 0, .spriteY = 1,
                           .arrowX = 12, .arrowY = 14, .script = byPlace<st::runTalkToKarl, st::runTalkToKarl_Bottom>};
constexpr NpcKind kKitpan = {.impl = &KitpanImpl, .name = "Kitpan", .graphic = gfx::gfxNpcKitpan,
                             .anim = gfx::animNpcKitpan, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                             .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12,
                             .script = always<st::runTalkToKitpan>};
// mamacudaTalk checks the level, not the variant, so this one kind also answers in the Upper
// Echelon despite its name.
constexpr NpcKind kMamacudaOutside = {.impl = &MamacudaOutsideImpl, .name = "MamacudaOutside",
                                      .graphic = gfx::gfxNpcMamacudaOutside, .anim = gfx::animNpcMamacudaOutside,
                                      .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16, .spriteX = 0,
                                      .spriteY = 1, .arrowX = 12, .arrowY = -13, .marginRight = 2,
                                      .script = mamacudaTalk};
constexpr NpcKind kMordecai = {.impl = &MordecaiImpl, .name = "Mordecai", .graphic = gfx::gfxNpcMordecai,
                               .anim = gfx::animNpcMordecai, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = 0,
                               .spriteX = 0, .spriteY = -32, .arrowX = 12, .arrowY = -17,
                               .script = always<st::runTalkToMordecai>};
// Shares the byPlace rule with Karl and is the other kind that placeOf reports on.
constexpr NpcKind kCorvel = {.impl = &CorvelImpl, .name = "Corvel", .graphic = gfx::gfxNpcCorvel,
                             .anim = gfx::animNpcCorvel, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                             .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12,
                             .script = byPlace<st::runTalkToCorvel, st::runTalkToCorvel_Bottom>};
constexpr NpcKind kPerchi = {.impl = &PerchiImpl, .name = "Perchi", .graphic = gfx::gfxNpcPerchi,
                             .anim = gfx::animNpcPerchi, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                             .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12,
                             .script = always<st::runTalkToPerchi>};
constexpr NpcKind kPlestro = {.impl = &PlestroImpl, .name = "Plestro", .graphic = gfx::gfxNpcPlestro,
                              .anim = gfx::animNpcPlestro, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                              .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -11,
                              .script = always<st::runTalkToPlestro>};
// Same offsets and margin as Rezid, but with one talk whatever the variant and no extra step.
constexpr NpcKind kRachael = {.impl = &RachaelImpl, .name = "Rachael", .graphic = gfx::gfxNpcRachael,
                              .anim = gfx::animNpcRachael, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = 0,
                              .spriteX = 0, .spriteY = -31, .arrowX = 12, .arrowY = -24, .marginRight = 2,
                              .script = always<st::runTalkToRachael>};
// The mode is asked before the place: alone, variant 2 has no talk, yet in two-player play the
// same Brannoc gets runMpBrannoc.
constexpr NpcKind kBrannoc = {
    .impl = &BrannocImpl, .name = "Brannoc", .graphic = gfx::gfxNpcBrannoc, .anim = gfx::animNpcBrannoc,
    .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = 0, .spriteX = 0, .spriteY = -32, .arrowX = 12, .arrowY = -16,
    .script = twoPlayerOr<st::runMpBrannoc, byPlace<st::runTalkToBrannoc, st::runTalkToBrannocInside>>};
// There are two ways into a talk here: the script rule returns runTalkToSbooch, while the extra
// step starts its own script without going through that rule.
constexpr NpcKind kSbooch = {.impl = &SboochImpl, .name = "Sbooch", .graphic = gfx::gfxNpcSbooch,
                             .anim = gfx::animNpcSbooch, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                             .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12, .marginLeft = 15,
                             .marginRight = 15, .script = always<st::runTalkToSbooch>,
                             .extraStep = sboochSeesHyperbeam};
// Karl's body, sprite and arrow numbers, with a single talk.
constexpr NpcKind kSquirm = {.impl = &SquirmImpl, .name = "Squirm", .graphic = gfx::gfxNpcSquirm,
                             .anim = gfx::animNpcSquirm, .bodyW = 32, .bodyH = 64, .bodyX = -16, .bodyY = -32,
                             .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = 14,
                             .script = always<st::runTalkToSquirm>};
constexpr NpcKind kSurban = {.impl = &SurbanImpl, .name = "Surban", .graphic = gfx::gfxNpcSurban,
                             .anim = gfx::animNpcSurban, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = 0,
                             .spriteX = 0, .spriteY = -31, .arrowX = 12, .arrowY = -24, .marginRight = 2,
                             .script = twoPlayerOr<st::runMpSurban, always<st::runTalkToSurban>>};
constexpr NpcKind kTommy = {.impl = &TommyImpl, .name = "Tommy", .graphic = gfx::gfxNpcTommy,
                            .anim = gfx::animNpcTommy, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = 0,
                            .spriteX = 0, .spriteY = -31, .arrowX = 12, .arrowY = -24, .marginRight = 2,
                            .script = always<st::runTalkToTommy>};
constexpr NpcKind kTutu = {.impl = &TutuImpl, .name = "Tutu", .graphic = gfx::gfxNpcTutu, .anim = gfx::animNpcTutu,
                           .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16, .spriteX = 0, .spriteY = 1,
                           .arrowX = 12, .arrowY = -11, .script = always<st::runTalkToTutu>};
constexpr NpcKind kWhippy = {.impl = &WhippyImpl, .name = "Whippy", .graphic = gfx::gfxNpcWhippy,
                             .anim = gfx::animNpcWhippy, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                             .spriteX = 0, .spriteY = 0, .arrowX = 12, .arrowY = -12,
                             .script = always<st::runTalkToWhippy>};
// Keeps animation 0 and has no chooser. Unlike DavoSign it leaves copy and mirrorable at their
// defaults.
constexpr NpcKind kWhippysign = {.impl = &WhippysignImpl, .name = "Whippysign", .graphic = gfx::gfxNpcWhippySign,
                                 .anim = 0, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16, .spriteX = 0,
                                 .spriteY = 0, .arrowX = 12, .arrowY = -12, .marginLeft = 8, .marginRight = 8,
                                 .script = always<st::runReadWhippySignpost>};
constexpr NpcKind kWolfin = {.impl = &WolfinImpl, .name = "Wolfin", .graphic = gfx::gfxNpcWolfin,
                             .anim = gfx::animNpcWolfin, .bodyW = 32, .bodyH = 64, .bodyX = -16, .bodyY = -32,
                             .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = 13,
                             .script = always<st::runTalkToWolfin>};
// The signpost has one picture: copied once after create and after resume,
// on screen or not, and never mirrored.
constexpr NpcKind kDavoSign = {.impl = &DavoSignImpl, .name = "DavoSign", .graphic = gfx::gfxNpcDavoSign,
                               .anim = 0, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16, .spriteX = 0,
                               .spriteY = 1, .arrowX = 12, .arrowY = -11, .copy = FrameCopy::once,
                               .mirrorable = false, .script = always<st::runReadWurmsign>};
// The rule can return null, so he may stand on another planet with his wide margins and still say
// nothing.
constexpr NpcKind kXex = {.impl = &XexImpl, .name = "Xex", .graphic = gfx::gfxNpcXex, .anim = gfx::animNpcXex,
                          .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16, .spriteX = 0, .spriteY = 1,
                          .arrowX = 12, .arrowY = -11, .marginLeft = 20, .marginRight = 20, .script = xexTalk};
constexpr NpcKind kTamsk = {.impl = &TamskImpl, .name = "Tamsk", .graphic = gfx::gfxNpcTamsk,
                            .anim = gfx::animNpcTamsk, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                            .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12,
                            .script = always<st::runTalkToTamsk>};

// At 64 x 64 the half-size offset becomes -32 both ways, and arrowX goes from the common 12 to 28:
// 16 more, half of the 32 added to the width.
constexpr NpcKind kBanban = {.impl = &BanbanImpl, .name = "Banban", .graphic = gfx::gfxNpcBanban,
                             .anim = gfx::animNpcBanban, .bodyW = 64, .bodyH = 64, .bodyX = -32, .bodyY = -32,
                             .spriteX = 0, .spriteY = 1, .arrowX = 28, .arrowY = -4,
                             .script = always<st::runTalkToBanban>};
constexpr NpcKind kBollybrain = {.impl = &BollybrainImpl, .name = "Bollybrain", .graphic = gfx::gfxNpcBollybrain,
                                 .anim = gfx::animNpcBollybrain, .bodyW = 64, .bodyH = 64, .bodyX = -32,
                                 .bodyY = -32, .spriteX = 0, .spriteY = 1, .arrowX = 28, .arrowY = -4,
                                 .script = always<st::runTalkToBollybrain>};
constexpr NpcKind kVelsa = {.impl = &VelsaImpl, .name = "Velsa", .graphic = gfx::gfxNpcVelsa,
                            .anim = gfx::animNpcVelsa, .bodyW = 64, .bodyH = 64, .bodyX = -32, .bodyY = -32,
                            .spriteX = 0, .spriteY = 1, .arrowX = 28, .arrowY = 12,
                            .script = always<st::runTalkToVelsa>};
// A spriteX of -16 moves the picture half a body width left of where kinds with 0 have it.
constexpr NpcKind kPellow = {.impl = &PellowImpl, .name = "Pellow", .graphic = gfx::gfxNpcPellow,
                             .anim = gfx::animNpcPellow, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = 0,
                             .spriteX = -16, .spriteY = -31, .arrowX = 12, .arrowY = -24,
                             .script = always<st::runTalkToPellow>};
constexpr NpcKind kJuicy = {.impl = &JuicyImpl, .name = "Juicy", .graphic = gfx::gfxNpcJuicy,
                            .anim = gfx::animNpcJuicy, .bodyW = 64, .bodyH = 64, .bodyX = -32, .bodyY = -32,
                            .spriteX = 0, .spriteY = 1, .arrowX = 28, .arrowY = 16,
                            .script = always<st::runTalkToJuicy>};
constexpr NpcKind kPetrias = {.impl = &PetriasImpl, .name = "Petrias", .graphic = gfx::gfxNpcPetrias,
                              .anim = gfx::animNpcPetrias, .bodyW = 64, .bodyH = 64, .bodyX = -32, .bodyY = -32,
                              .spriteX = 0, .spriteY = 1, .arrowX = 28, .arrowY = 4, .marginLeft = 15,
                              .marginRight = 15, .script = always<st::runTalkToPetrias>};
constexpr NpcKind kPlug = {.impl = &PlugImpl, .name = "Plug", .graphic = gfx::gfxNpcPlug, .anim = gfx::animNpcPlug,
                           .bodyW = 64, .bodyH = 64, .bodyX = -32, .bodyY = -32, .spriteX = 0, .spriteY = 0,
                           .arrowX = 29, .arrowY = 6, .script = always<st::runTalkToPlug>};
// anim stays 0 as lumseyAct chooses. The body is 48 high with bodyY -15, so it runs from 15 above
// to 33 below the point the offset counts from, not centred like the square bodies with half-size
// offsets.
constexpr NpcKind kLumsey = {.impl = &LumseyImpl, .name = "Lumsey", .graphic = gfx::gfxNpcLumsey, .anim = 0,
                             .bodyW = 32, .bodyH = 48, .bodyX = -16, .bodyY = -15, .spriteX = -16, .spriteY = -16,
                             .arrowX = 12, .arrowY = -8, .script = always<st::runTalkToLumsey>,
                             .chooseAnim = lumseyAct};
// Rezid's body and sprite offsets, but the arrow sits 8 further right and 9 higher: 20 and -33
// against 12 and -24.
constexpr NpcKind kWitch = {.impl = &WitchImpl, .name = "Witch", .graphic = gfx::gfxNpcWitch,
                            .anim = gfx::animNpcWitch, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = 0,
                            .spriteX = 0, .spriteY = -31, .arrowX = 20, .arrowY = -33, .marginRight = 2,
                            .script = always<st::runTalkToWitch>};
// A body wider than it is high: 64 x 32 gives offsets of -32 and -16, each half its side.
constexpr NpcKind kLandlord = {.impl = &LandlordImpl, .name = "Landlord", .graphic = gfx::gfxNpcLandlord,
                               .anim = gfx::animNpcLandlord, .bodyW = 64, .bodyH = 32, .bodyX = -32, .bodyY = -16,
                               .spriteX = 0, .spriteY = 1, .arrowX = 28, .arrowY = -4,
                               .script = twoPlayerOr<st::runMpLandlord, always<st::runTalkToLandlord>>};

}  // namespace

// Each kind points at its table through .impl, while the table is built from the kind. Earlier
// extern declarations break that circle and also give these constexpr objects external linkage, so
// other code can name them.
constexpr ActorImpl BanbanImpl = npcTable<kBanban>();
constexpr ActorImpl BollybrainImpl = npcTable<kBollybrain>();
constexpr ActorImpl VelsaImpl = npcTable<kVelsa>();
constexpr ActorImpl PellowImpl = npcTable<kPellow>();
constexpr ActorImpl JuicyImpl = npcTable<kJuicy>();
constexpr ActorImpl PetriasImpl = npcTable<kPetrias>();
constexpr ActorImpl PlugImpl = npcTable<kPlug>();
constexpr ActorImpl LumseyImpl = npcTable<kLumsey>();
constexpr ActorImpl WitchImpl = npcTable<kWitch>();
constexpr ActorImpl LandlordImpl = npcTable<kLandlord>();
// The kind given here must be the one whose .impl names this table, or an actor would carry one
// character's identity with another's art.
constexpr ActorImpl ApoImpl = npcTable<kApo>();
constexpr ActorImpl RivevImpl = npcTable<kRivev>();
constexpr ActorImpl RezidImpl = npcTable<kRezid>();
constexpr ActorImpl ChipImpl = npcTable<kChip>();
constexpr ActorImpl TuvekImpl = npcTable<kTuvek>();
constexpr ActorImpl GeeImpl = npcTable<kGee>();
constexpr ActorImpl GirlImpl = npcTable<kGirl>();
constexpr ActorImpl GrammaImpl = npcTable<kGramma>();
constexpr ActorImpl InfoPointImpl = npcTable<kInfoPoint>();
constexpr ActorImpl JeekoImpl = npcTable<kJeeko>();
constexpr ActorImpl CaspenImpl = npcTable<kCaspen>();
// The address of this table is what placeOf compares with, as it does with CorvelImpl's.
constexpr ActorImpl KarlImpl = npcTable<kKarl>();
constexpr ActorImpl KitpanImpl = npcTable<kKitpan>();
constexpr ActorImpl MamacudaOutsideImpl = npcTable<kMamacudaOutside>();
constexpr ActorImpl MordecaiImpl = npcTable<kMordecai>();
constexpr ActorImpl CorvelImpl = npcTable<kCorvel>();
constexpr ActorImpl PerchiImpl = npcTable<kPerchi>();
constexpr ActorImpl PlestroImpl = npcTable<kPlestro>();
constexpr ActorImpl RachaelImpl = npcTable<kRachael>();
constexpr ActorImpl BrannocImpl = npcTable<kBrannoc>();
constexpr ActorImpl SboochImpl = npcTable<kSbooch>();
constexpr ActorImpl SquirmImpl = npcTable<kSquirm>();
constexpr ActorImpl SurbanImpl = npcTable<kSurban>();
constexpr ActorImpl TommyImpl = npcTable<kTommy>();
constexpr ActorImpl TutuImpl = npcTable<kTutu>();
constexpr ActorImpl WhippyImpl = npcTable<kWhippy>();
constexpr ActorImpl WhippysignImpl = npcTable<kWhippysign>();
constexpr ActorImpl WolfinImpl = npcTable<kWolfin>();
constexpr ActorImpl DavoSignImpl = npcTable<kDavoSign>();
constexpr ActorImpl XexImpl = npcTable<kXex>();
constexpr ActorImpl TamskImpl = npcTable<kTamsk>();

// Checks the kind first and gives -1 for any character but Karl and Corvel. The variant comes back
// as it is, not limited to the 0 and 1 that have talks. The actor must not be null, as its impl is
// read at once.
int64_t placeOf(const Actor* actor) {
    if (actor->impl != &KarlImpl && actor->impl != &CorvelImpl) return -1;
    return npcFieldsOf(actor).variant;
}

namespace {
// Assigning {} writes default members over the whole state, so nothing set before the call carries
// over.
void moduleInit() { rosterState = {}; }
}  // namespace
// Hands moduleInit and rosterState to the module system, since nothing else here calls the reset.
WENDLE_MODULE(571, actors_npcs_roster, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_roster, rosterState)

}  // namespace actors::npcs
