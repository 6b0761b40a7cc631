/*
 * Draws a two-part figure whose body shows where the whole was before its last move. update saves
 * the old centre in councilNpcState and then adds vel; draw places the body sprite by that saved
 * centre and the head by the present one. The saved centres are indexed by member, so two live
 * figures with the same index would share one trail. Graphics are taken in create and resume and
 * given back in destroy and suspend.
 */
#include "actors/npcs/councilnpc.h"

#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "systems/hitinfo.h"

namespace actors::npcs {

CouncilNpcState councilNpcState;

namespace {

namespace gfx = korri::graphics;
namespace actorsys = systems::actors;
namespace figure = actors::councilfigure;

constexpr uint32_t kFlags = actorsys::afShootable | actorsys::afSlashable | actorsys::afNeverDespawn |
                            actorsys::afArmoured;
constexpr uint32_t kDeflected = 4;

CouncilMember& of(Actor* a) { return actorsys::dataOf<CouncilMember>(a); }

drune::types::Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }

uint16_t picture(const CouncilMember& m) { return prop::graphicFrame(m.anim); }

const char* getName() { return "CouncilNpc"; }

void create(Actor* a, uint32_t param) {
    CouncilMember& m = actorsys::startData<CouncilMember>(a);
    a->body.x -= 22 * 256;
    a->body.y -= 34 * 256;
    a->body.w = 44;
    a->body.h = 36;
    a->flags = kFlags;
    // Three bits keep the index within the eight saved centres: a param of 13 gives member 3, and
    // its bit 0 goes to figureWords.
    m.member = static_cast<uint8_t>((param >> 2) & 7);
    m.home = centreOf(a);
    prop::startAnim(m.anim, gfx::animCouncilIdle);
    m.figure = figure::figureWords(param & 1);
    figure::take(m.figure, m.member);
    // Starts the trail at the figure itself; otherwise the first draw could use a centre left by
    // an earlier one.
    councilNpcState.prevCenters[m.member] = m.home;
}

void destroy(Actor* a) { figure::give(of(a).figure, of(a).member); }

void update(Actor* a) {
    CouncilMember& m = of(a);
    // Must come before the move. With a vel.x of 512 the body is then drawn 2 pixels behind the
    // head.
    councilNpcState.prevCenters[m.member] = centreOf(a);
    a->body.x += m.vel.x;
    a->body.y += m.vel.y;
    drune::anims::update(m.anim);
}

bool onScreen(int32_t x, int32_t y) { return x >= -64 && x <= 319 && y >= -64 && y <= 179; }

// The body lags a frame behind the head and takes its entry first, under it.
void draw(Actor* a) {
    CouncilMember& m = of(a);
    const auto& camera = drune::systems::camera::cameraOffset;
    const figure::Offset o = figure::bodyOffset(picture(m), figure::flipped(m.figure));
    const drune::types::Vec2f trail = councilNpcState.prevCenters[m.member];
    const int32_t bx = (trail.x >> 8) - camera.x + o.dx - 32, by = (trail.y >> 8) - camera.y + o.dy - 34;
    if (m.figure.bodyTiles && onScreen(bx, by)) prop::putSprite(m.figure.body, bx, by);
    const drune::types::Vec2f c = centreOf(a);
    const int32_t hx = (c.x >> 8) - camera.x - 32, hy = (c.y >> 8) - camera.y - 34;
    if (m.figure.headTiles && onScreen(hx, hy)) prop::putSprite(m.figure.head, hx, hy);
    if (drune::anims::frameStarts(m.anim)) figure::copyPictures(m.figure, picture(m));
}

void suspend(Actor* a) { destroy(a); }

void resume(Actor* a) {
    CouncilMember& m = of(a);
    figure::take(m.figure, m.member);
    // draw copies pictures only when a frame starts, so the newly taken tiles are filled here at
    // once.
    figure::copyPictures(m.figure, picture(m));
}

uint32_t hit(Actor*, const systems::actors::HitInfo*) { return kDeflected; }

// The world moves the body across the wrap; the trailing centre goes with it.
void wrap(Actor* a, int64_t dx, int64_t dy) {
    // dx and dy are whole pixels, the trail is 24.8. Left behind, the body would be drawn away
    // from the head by the whole shift.
    drune::types::Vec2f& trail = councilNpcState.prevCenters[of(a).member];
    trail.x += static_cast<int32_t>(dx * 256);
    trail.y += static_cast<int32_t>(dy * 256);
}

}  // namespace

constexpr ActorImpl CouncilNpcImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .wrap = wrap,
};

CouncilMember& councilMemberOf(Actor* a) { return of(a); }

namespace {
void moduleInit() { councilNpcState = {}; }
}  // namespace
WENDLE_MODULE(573, actors_npcs_councilnpc, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_councilnpc, councilNpcState)

}  // namespace actors::npcs
