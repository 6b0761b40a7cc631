#include "actors/npcs/mrplaceholder.h"

#include "korri/graphics/gfxnames.h"
#include "scriptstarters.h"

namespace actors::npcs {

namespace {

namespace gfx = korri::graphics;

constexpr NpcKind kFigure = {.impl = &MrPlaceholderImpl, .name = "MrPlaceholder", .graphic = gfx::gfxNpcPlaceholder,
                             .anim = gfx::animNpcPlaceholder, .bodyW = 32, .bodyH = 64, .bodyX = -16,
                             .bodyY = -32, .spriteX = 0, .spriteY = 0, .arrowX = 12, .arrowY = -8};

struct Figure : Npc {
    static constexpr const ActorImpl* kind = &MrPlaceholderImpl;
    Starter script = nullptr;
};

using P = NpcProcs<Figure, kFigure>;

// The entity's procedure runs once, here. A figure made without one (by a
// script, or from an entity with no procedure) keeps no script.
void create(Actor* a, uint32_t param) {
    Figure& f = systems::actors::startData<Figure>(a);
    createNpc(a, f, kFigure, param);
    if (const ScriptGetter getter = prop::entityProc<ScriptGetter>(a)) f.script = getter();
}

void interact(Actor* a) {
    const Starter script = P::of(a).script;
    startScript(script ? script : starters::runMrPlaceholderNoScript);
}

}  // namespace

constexpr ActorImpl MrPlaceholderImpl = {
    .getName = P::getName,
    .create = create,
    .destroy = P::destroy,
    .update = P::update,
    .draw = P::draw,
    .suspend = P::suspend,
    .resume = P::resume,
    .interact = interact,
};

void MrPlaceholderNoScript(drune::lib::lcoro::Coro&) {}

}  // namespace actors::npcs
