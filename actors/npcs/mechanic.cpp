/*
 * Gives the mechanic his own movement, drawing and talk on top of the shared NPC procedures. Each
 * frame update() advances the animation, claims the talk zone for players and then moves him by
 * gravity and belt. Interacting starts the script chosen in kMechanic, which in single play is
 * meant to lead to TalkToMechanic, where the player is positioned before the lines are said.
 */
#include "actors/npcs/mechanic.h"

#include "actors/npcs/storynpc.h"
#include "drune/systems/camera.h"
#include "drune/translations/translations.h"
#include "korri/graphics/gfxnames.h"
#include "scriptstarters.h"
#include "scripts/steps.h"
#include "systems/world.h"
#include "wendle/savedata.h"

namespace actors::npcs {

namespace {

namespace gfx = korri::graphics;

constexpr int32_t kGravity = 51;  // 24.8 per frame, each frame
constexpr int kReach = 20, kLean = 10;  // the zone: 20 px each side, moved 10 px the way he faces

constexpr NpcKind kMechanic = {.impl = &MechanicImpl, .name = "Mechanic", .graphic = gfx::gfxNpcMechanic,
                               .anim = gfx::animNpcMechanic, .bodyW = 16, .bodyH = 40, .bodyX = -8, .bodyY = -16,
                               .spriteX = 0, .spriteY = 0, .arrowX = 0, .arrowY = 0,
                               .script = [](const Npc&) -> Starter {
                                   return systems::world::isMultiplayerMode() ? starters::runMpMechanic
                                                                               : starters::runTalkToMechanic;
                               }};

using P = NpcProcs<MechanicFields, kMechanic>;

// Speakers and lines of his talk.
constexpr uint8_t kClunkee = 35, kDeduver = scripts::steps::kDeduver;
// His five lines follow each other from the first.
constexpr uint16_t kBlastedDown = txtmechanic_youwereblasteddownbyabigshipisawit;
constexpr uint16_t kCardLine = txtmechanic_grabmyfriendshipcardyoushouldcollectthem;
// One speaker per line, and the length of this array is also the number of lines said. An added
// entry would use the next text id, so the texts must stay consecutive.
constexpr uint8_t kSpeakers[] = {kClunkee, kDeduver, kClunkee, kDeduver, kClunkee};
constexpr unsigned kTalkedTo = 145;  // questDone
constexpr uint8_t kFriendId = 1;
constexpr int32_t kInFront = 32, kSlack = 9;  // the player ends 30 to 34 px in front of him

void update(Actor* a) {
    MechanicFields& m = P::of(a);
    drune::anims::update(m.anim);
    claimZone(a, mechanic::talkZone(a), kMechanic.talkers);
    // He stands on the floor and rides the belts; walls stop him.
    m.vy += kGravity;
    // The push is in whole pixels and is added to this frame's move without going into vx, so he
    // stops as soon as he is off the belt. Gravity is added first, even when he stands, so vy
    // points down when the belt is looked up.
    const systems::world::ConveyorPush push = systems::world::getConveyorVel(a->body, m.vy);
    if (systems::world::moveX(a->body, push.push * 256 + m.vx, 1) & 1) m.vx = 0;
    if (systems::world::moveY(a->body, m.vy, 3) & 3) m.vy = 0;
}

void draw(Actor* a) {
    MechanicFields& m = P::of(a);
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t cx = static_cast<int32_t>((a->body.x + a->body.w * 128) >> 8) - cam.x;
    const int32_t cy = static_cast<int32_t>((a->body.y + a->body.h * 128) >> 8) - cam.y;
    // His feet are 20 pixels below cy, so under -21 even they are above the screen.
    if (cx < -16 || cx > 335 || cy < -21 || cy > 222) return;
    copyCurrentFrame(m, kMechanic.graphic);
    if (m.hasTiles) prop::putSprite(m.obj, cx - 16, cy - 43);
    if (heldBy(a, kMechanic.talkers)) prop::drawTalkArrow(cx - 4, cy - 30, 0);
}

}  // namespace

constexpr ActorImpl MechanicImpl = {
    .getName = P::getName,
    .create = P::create,
    .destroy = P::destroy,
    .update = update,
    .draw = draw,
    .suspend = P::suspend,
    .resume = P::resume,
    .interact = P::interact,
    .canSpawn = prop::canSpawnByGuard,
};

namespace mechanic {

MechanicFields& fieldsOf(Actor* mechanic) { return P::of(mechanic); }

Zone talkZone(const Actor* mechanic) {
    // Mirrored means facing right. The margins are then 20 - 10 = 10 on the left and 20 + 10 = 30
    // on the right; otherwise they swap.
    const int lean = mirrored(npcFieldsOf(mechanic)) ? kLean : -kLean;
    return zoneOf(mechanic, kReach - lean, kReach + lean);
}

void TalkToMechanic(drune::lib::lcoro::Coro&) {
    namespace steps = scripts::steps;
    // Set before the first line, so the talk counts from its start.
    steps::setQuestDone(kTalkedTo);
    // If no mechanic is found the player stays where he is and the lines are still said.
    if (Actor* m = steps::nearestOfKind(&MechanicImpl, steps::playerCentre()))
        steps::approachInFront(m, !mirrored(npcFieldsOf(m)), kInFront, kSlack);
    for (uint16_t i = 0; i < sizeof kSpeakers; ++i) steps::say(kSpeakers[i], static_cast<uint16_t>(kBlastedDown + i));
    // Once the friend bit is set, later talks end after the five lines, without the card.
    if (savedata::testBit(savedata::sav.friendBits, kFriendId)) return;
    steps::say(kClunkee, kCardLine);
    steps::friendCard(kFriendId);
}

}  // namespace mechanic

}  // namespace actors::npcs
