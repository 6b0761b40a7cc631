#include "tests/content/talks/census.h"

#include <climits>
#include <cstring>
#include <map>
#include <optional>

#include "actors/interactable.h"
#include "actors/multiplayer/mplayer.h"
#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/transition.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/playerinput.h"
#include "systems/spawners.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"
#include "tests/content/levels/tour_travel.h"
#include "tools/levels/reach/level_checks.h"

namespace talks {

namespace {

namespace ac = systems::actors;
namespace cam = drune::systems::camera;
namespace cs = systems::cutscene;
namespace lv = systems::levels;
namespace pl = systems::player;
namespace sp = systems::spawners;
namespace w = systems::world;
using drune::types::Vec2i;

int32_t confirmKey() { return gameinput::getKeycode(gameinput::gkConfirm, 0); }

// The hero the talk is held with: player one, in either mode.
pl::State& hero() {
    return w::isMultiplayerMode() ? static_cast<pl::State&>(actors::multiplayer::mplayer::mplayers[0]) : pl::state;
}
int32_t heroX() { return static_cast<int32_t>((hero().body.x >> 8) + hero().body.w / 2); }
int32_t heroFeet() { return static_cast<int32_t>((hero().body.y >> 8) + hero().body.h); }

// The hero set down centred on x with his feet on y, still, and the camera on him.
void putHero(int32_t x, int32_t feet) {
    pl::State& h = hero();
    h.body.x = x * 256 - h.body.w * 128;
    h.body.y = feet * 256 - h.body.h * 256;
    h.oldPos = {h.body.x, h.body.y};
    h.vel = {};
    h.knockbackVel = {};
    h.interactor = {};
    if (!w::isMultiplayerMode()) pl::resetCamera();
    cam::instantLookAt(x, feet - 16);
    cam::stopLooking(0);
}

// The top of the first floor (solid or one-way) in column x from y0 down to y1.
std::optional<int32_t> floorUnder(int32_t x, int32_t y0, int32_t y1) {
    const w::ColumnHit hit = w::intersectWorldVertical(x, y0, y1, w::cfSolid | w::cfOneWay);
    if (!(hit.flags & (w::cfSolid | w::cfOneWay))) return std::nullopt;
    return static_cast<int32_t>(hit.y);
}

// How far round a thing the census clears the creatures before the hero
// stands at it: as far as it looks for a floor to stand on.
constexpr int32_t kClearing = 64;

// The creatures (the kinds a warp bolt captures) whose records stand within
// kClearing px of the thing's body, or whose bodies come as near, removed,
// and their records kept from making them again; the thing (its record
// `own`) is left.
void clearCreaturesAt(const ac::Actor* thing, const lv::SpawnInfo* own) {
    const auto px = [](int32_t v) { return v >> 8; };
    const int32_t left = px(thing->body.x) - kClearing, right = px(thing->body.x) + thing->body.w + kClearing;
    const int32_t top = px(thing->body.y) - kClearing, bottom = px(thing->body.y) + thing->body.h + kClearing;
    const auto near = [&](int32_t l, int32_t t, int32_t w, int32_t h) {
        return l < right && l + w > left && t < bottom && t + h > top;
    };
    for (int64_t i = 0; i < sp::state.count; ++i) {
        sp::Spawner& s = sp::spawners[i];
        if (!s.impl || !s.impl->capture || !s.spawnInfo || s.spawnInfo == own || s.actor == thing) continue;
        if (!near(static_cast<int32_t>(s.spawnInfo->x), static_cast<int32_t>(s.spawnInfo->y), 1, 1)) continue;
        ++s.disabledCount;
        if (s.actor) ac::destroyActor(s.actor);
    }
    for (ac::Actor* a = ac::firstActor(); a;) {
        ac::Actor* next = ac::nextActor(a);
        if (a != thing && a->impl && a->impl->capture && near(px(a->body.x), px(a->body.y), a->body.w, a->body.h))
            ac::destroyActor(a);
        a = next;
    }
}

std::string where(int level, int entity, const Finding& f) {
    const levelchecks::LevelCheck& c = levelchecks::levelChecks[level];
    const std::string at = f.kind + " (" + std::to_string(f.x) + ", " + std::to_string(f.y) + ")";
    if (entity < 0) return std::string(c.scene) + ": planted " + at;
    return std::string(c.file) + ":" + std::to_string(f.line) + " " + c.scene + " #" + std::to_string(entity) + " " + at;
}

// What the hero and the camera do while a talk plays, frame by frame.
struct Watch {
    int32_t width = 0, height = 0;  // the level, pixels
    bool wrapX = false, wrapY = false;  // the level wraps that way round (the camera is not pinned)
    std::string faults;
    std::optional<std::pair<int64_t, int64_t>> walk;  // the forced run under way
    int32_t stuckAt = INT32_MIN, stuckFrames = 0;
    bool airborne = false;
    Vec2i leftFloor{};
    std::optional<Vec2i> shown;  // the last place the camera was sent to

    void fault(const std::string& what) {
        if (faults.find(what) == std::string::npos) faults += (faults.empty() ? "" : "; ") + what;
    }
    static std::string point(Vec2i p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
    static std::string range(const std::pair<int64_t, int64_t>& r) {
        return "x [" + std::to_string(r.first) + ", " + std::to_string(r.second) + "]";
    }

    // A point of the world as the level holds it: on a way it wraps, taken
    // round to the level's span.
    Vec2i round(Vec2i p) const {
        const auto wrap = [](int32_t v, int32_t span) { return ((v % span) + span) % span; };
        return {wrapX ? wrap(p.x, width) : p.x, wrapY ? wrap(p.y, height) : p.y};
    }
    bool inside(Vec2i p) const { return p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height; }

    // After each frame: true while the talk may go on.
    bool look() {
        const pl::State& h = hero();
        const Vec2i raw{heroX(), heroFeet()}, at = round(raw);
        if (!inside(at)) {
            fault("the hero leaves the level at " + point(at));
            return false;
        }
        if (h.mode == pl::pmDead) {
            fault("the hero dies at " + point(at));
            return false;
        }
        // Falls.
        if (!h.onFloor && !airborne) airborne = true, leftFloor = at;
        if (h.onFloor && airborne) {
            airborne = false;
            if (at.y - leftFloor.y > kDrop)
                fault("the hero falls " + std::to_string(at.y - leftFloor.y) + " px from " + point(leftFloor) + " to " +
                      point(at));
        }
        // Walks.
        const auto& s = pl::scripted;
        if (!w::isMultiplayerMode()) {
            if (s.forceRunToEnabled) {
                walk = {s.forceRunTo[0], s.forceRunTo[1]};
                stuckFrames = raw.x == stuckAt ? stuckFrames + 1 : 0;
                stuckAt = raw.x;
                if (stuckFrames >= 60) {
                    fault("the hero, sent to " + range(*walk) + ", is stopped at " + point(at));
                    return false;
                }
            } else if (walk) {
                if (raw.x < walk->first || raw.x > walk->second)
                    fault("the hero, sent to " + range(*walk) + ", stops short at " + point(at));
                walk.reset();
                stuckFrames = 0;
            }
        }
        // The camera.
        const auto placeOf = [](const drune::types::Vec2f& f) {
            return Vec2i{static_cast<int32_t>(f.x >> 8), static_cast<int32_t>(f.y >> 8)};
        };
        std::optional<Vec2i> place;
        if (cam::secondaryMixTarget > 0) place = placeOf(cam::secondaryFocus);
        if (cam::customMix.x > 0 || cam::customMix.y > 0) place = placeOf(cam::customFocus);
        if (place && (!shown || shown->x != place->x || shown->y != place->y)) {
            shown = place;
            if (!inside(round(*place)))
                fault("the camera is sent to " + point(*place) + ", outside the level");
        }
        return true;
    }

    // The hero has stopped where the walk took him (a line is read then).
    bool still() const { return !walk && hero().onFloor && hero().vel.x == 0; }
};

}  // namespace

bool Census::enterAfresh(int level, const std::string& condition, Asked* asked, const savedata::SaveRecord* base) {
    // The game started afresh: nothing of the last talk is left behind.
    restartModules();
    test::keyboard::now.clear();
    test::keyboard::before.clear();
    wendle::boot();
    frame();
    savedata::activeSavFileIndex = 0;
    savedata::reset(false);
    levels_tour::openAsOnASecondArrival();
    if (base) savedata::sav = *base;
    const Asked made = makeHold(condition, savedata::sav);
    if (asked) *asked = made;
    levels_tour::travelTo(level);
    for (int n = 0; n < 900; ++n) {
        const bool standing = levels_tour::arrived(level) && drune::scenes::status == drune::scenes::ssIdle &&
                              !drune::systems::transition::transitionSys && hero().onFloor;
        // ... and the player has the controls (a lift that brings him in
        // gives them back as it stops).
        if (standing && !cs::scriptInProgress() && systems::playerinput::inputLock == 0) return true;
        // A level that opens with a talk of its own: its lines are read.
        if (cs::bools & cs::cbWaitingForAdvance)
            confirm();
        else if (cs::bools & cs::kPopupMask && n % 30 == 0)
            confirm();
        else
            frame();
    }
    return false;
}

Finding Census::measure(int level, int entity, const lv::SpawnInfo& info) {
    Finding f;
    f.level = level;
    f.entity = entity;
    f.x = static_cast<int32_t>(info.x);
    f.y = static_cast<int32_t>(info.y);
    const levelchecks::LevelCheck& check = levelchecks::levelChecks[level];
    if (entity >= 0 && entity < check.entityCount) f.line = check.entityLines[entity];
    const ac::ActorImpl* impl = systems::spawnkinds::implOf(info.kind, w::isMultiplayerMode());
    f.kind = impl ? impl->getName() : "?";
    const auto fail = [&](const std::string& what) {
        f.ok = false;
        f.what = where(level, entity, f) + (f.script.empty() ? "" : " runs " + f.script) + ": " + what;
        return f;
    };

    // Its actor, made where its record puts it, whatever its guard says. A
    // record its guard keeps away now is the character at another time of
    // the story: the others of its kind, where the story has them now, go.
    if (impl && impl->canSpawn && !impl->canSpawn(&info))
        for (ac::Actor* a = ac::firstActor(); a;) {
            ac::Actor* next = ac::nextActor(a);
            if (a->impl == impl) ac::destroyActor(a);
            a = next;
        }
    ac::Actor* actor = nullptr;
    for (int64_t i = 0; i < sp::state.count && !actor; ++i) {
        sp::Spawner& s = sp::spawners[i];
        if (s.spawnInfo != &info) continue;
        if (!s.actor) sp::place(&info, s.impl, {0, 0}, &s.actor);
        actor = s.actor;
    }
    if (!actor && entity < 0) actor = sp::place(&info, impl, {0, 0}, nullptr);
    // A kind the level makes at once, without a record (the zookeeper): its
    // actor nearest the entity point.
    if (!actor && entity >= 0) actor = scripts::steps::nearestOfKind(impl, {f.x, f.y});
    if (!actor) return fail("its actor could not be made");
    const ac::ActorRef held(actor);
    // A creature at it is cleared first, as a player clears it with his gun
    // before he stands there (in two-player mode one touch kills him).
    clearCreaturesAt(actor, &info);

    // The hero on the floor under it, at its middle or as near it as he is
    // let talk; Up held until its talk starts.
    bool claimed = false;
    // Where he stood as the thing offered its talk, and the world's wrap
    // then: a level that wraps shifts the world by its span as the hero is
    // set down past its edge, and he is set down again where he stood in
    // the world as it is now.
    Vec2i stood{}, wrapThen{};
    const auto stoodInLevel = [&] {
        const auto span = [](int32_t v, int64_t cells) {
            const int32_t n = static_cast<int32_t>(cells * 16);
            return ((v % n) + n) % n;
        };
        return Watch::point({span(stood.x, w::state.width), span(stood.y, w::state.height)});
    };
    const auto standAgain = [&] {
        const Vec2i wrap = cam::cameraAccumulatedWrap;
        putHero(stood.x - (wrap.x - wrapThen.x), stood.y - (wrap.y - wrapThen.y));
    };
    const auto tryClaim = [&] {
        for (int32_t dx : {0, -16, 16, -32, 32, -48, 48, -64, 64}) {
            const ac::Actor* a = held.get();
            if (!a) return;
            const int32_t cx = static_cast<int32_t>((a->body.x >> 8) + a->body.w / 2);
            const int32_t top = static_cast<int32_t>(a->body.y >> 8) + a->body.h / 2;
            const int32_t bottom = static_cast<int32_t>(a->body.y >> 8) + a->body.h;
            const std::optional<int32_t> floor = floorUnder(cx + dx, top, bottom + 64);
            if (!floor) continue;
            wrapThen = cam::cameraAccumulatedWrap;
            putHero(cx + dx, *floor);
            // It offers itself within a few frames of the hero's arrival (a
            // door made as he comes waits a moment before it does).
            for (int n = 0; n < kOfferFrames && held.get() && !cs::scriptInProgress(); ++n) {
                frame();
                // Held, and taking Up (a thing may show its arrow and not take it yet).
                if (held.get() && hero().interactor.get() == held.get() && !(held.get()->flags & ac::afNoInteract)) {
                    claimed = true;
                    stood = {cx + dx, *floor};
                    return;
                }
            }
        }
    };
    // A talk a trigger there starts as the hero is set down is played out
    // first: the census holds Up once it has ended. The save it leaves is
    // kept: a thing its place's talk takes away is met again after it.
    const auto playOutPlaceTalk = [&] {
        if (!cs::scriptInProgress()) return;
        for (int n = 0; n < kTalkFrames && cs::scriptInProgress(); ++n) {
            const bool wait = cs::bools & (cs::cbWaitingForAdvance | cs::kPopupMask);
            frame(0, wait && n % 2 == 0);
        }
        afterPlaceTalk_ = savedata::sav;
    };
    afterPlaceTalk_.reset();
    tryClaim();
    if (!claimed && cs::scriptInProgress()) {
        playOutPlaceTalk();
        tryClaim();
    }
    const auto notJudged = [&](const std::string& why) {
        f.judged = false;
        f.what = where(level, entity, f) + ": " + why;
        return f;
    };
    if (!claimed)
        return notJudged(!held.get() ? "gone after the talk its place started" : "offers no talk");
    playOutPlaceTalk();
    if (!held.get()) return notJudged("gone after the talk its place started");
    // Set down again, he may set the trigger off once more as he lands:
    // what it starts is its own, played out before Up is held. Up talks once
    // he stands and nothing else runs.
    for (int round = 0; round < 3; ++round) {
        standAgain();
        for (int n = 0; n < kOfferFrames && !cs::scriptInProgress(); ++n) frame();
        if (!cs::scriptInProgress()) break;
        playOutPlaceTalk();
    }
    if (!held.get()) return notJudged("gone after the talk its place started");
    standAgain();
    frame();
    for (int n = 0; n < kOfferFrames && held.get() && hero().interactor.get() != held.get(); ++n) frame();
    if (hero().mode == pl::pmDead) return notJudged("the hero dies where he stands at it");
    cs::currentScript.proc = nullptr;
    const auto entering = [] { return hero().mode == pl::pmEnteringDoor; };
    const auto holdUp = [&] {
        for (int n = 0; n < kHoldFrames && !cs::currentScript.proc && !entering(); ++n)
            frame(0, false, gameinput::gkUp);
    };
    holdUp();
    if (!cs::currentScript.proc && !entering() && held.get()) {
        // Once more as he is set down (a floor he does not stay on once the
        // place has settled, a stump's edge): Up at once.
        standAgain();
        frame();
        holdUp();
    }
    const starters::Starter* started = starters::starterOfScript(cs::currentScript.proc);
    if (!cs::currentScript.proc && entering()) {
        // A door: the hero walks in, and the way leads on to another scene.
        f.what = where(level, entity, f) + " lets the hero in from " + stoodInLevel();
        return f;
    }
    if (!cs::currentScript.proc) return notJudged("starts nothing");
    if (!started) return fail("starts a script the starters' table does not hold");
    f.script = started->name;

    // Its script is one the level runs: its own record names it (an
    // interactable's offer), or the story runs its module on the planet.
    const bool offered = impl == &actors::interactable::InteractableImpl && held.get() &&
                         actors::interactable::offeredScript(held.get()) == cs::currentScript.proc;
    if (!offered && storyModule(started->module)) {
        // Its script's module runs on this planet (a module no record or
        // step names runs where its talks' records are), and a talk the
        // records of one level alone name is that level's. A character's own
        // talk is named by its records (the character is its kind); an
        // interactable only runs the script its record offers.
        const bool character = impl && impl != &actors::interactable::InteractableImpl;
        const std::map<int, std::string> levels = hosts.levelsOf(started->name, character ? f.kind.c_str() : nullptr);
        if (levels.size() == 1 && levels.begin()->first != level)
            return fail(std::string("a talk of ") + levelchecks::levelChecks[levels.begin()->first].scene +
                        ", whose records alone name it (" + levels.begin()->second + "), not of this level");
        if (!hosts.runs(started->module, level) && (levels.size() != 1 || hosts.planets.count(started->module)))
            return fail(std::string("a script of ") + started->module + ", which the story runs on " +
                        hosts.planetsOf(started->module) + ", not on this one");
    }

    // Played on: the hero kept in the level's walkable room, the camera in the level.
    Watch watch;
    watch.width = static_cast<int32_t>(w::state.width * 16);
    watch.height = static_cast<int32_t>(w::state.height * 16);
    watch.wrapX = cam::cameraBounds.left == cam::cameraBounds.right;
    watch.wrapY = cam::cameraBounds.top == cam::cameraBounds.bottom;
    pl::state.invincibilityLock = 1;
    int n = 0;
    for (; n < kTalkFrames && cs::scriptInProgress(); ++n) {
        if (drune::scenes::status != drune::scenes::ssIdle) break;  // it leads on to another scene
        // A line is read once the hero has stopped where the talk took him;
        // a popup is closed once it is up.
        const bool line = (cs::bools & cs::cbWaitingForAdvance) && watch.still();
        const bool popup = (cs::bools & cs::kPopupMask) && n % 30 == 0;
        frame(0, (line || popup) && !test::keyboard::isDown(confirmKey()));
        if (!watch.look()) break;
    }
    if (n == kTalkFrames) watch.fault("still runs after " + std::to_string(kTalkFrames) + " frames");
    if (!watch.faults.empty())
        return fail("from " + stoodInLevel() + ", " + watch.faults);
    f.what = where(level, entity, f) + " runs " + f.script + " from " + stoodInLevel();
    return f;
}

std::vector<Finding> Census::censusOfLevel(int level, const Planted* planted) {
    std::vector<Finding> found;
    const lv::LevelData* data = lv::levelList[level];
    const auto talks = [](const lv::SpawnInfo& info, bool twoPlayers) {
        const ac::ActorImpl* impl = systems::spawnkinds::implOf(info.kind, twoPlayers);
        return impl && impl->interact;
    };
    if (planted) {
        if (!enterAfresh(level)) return {Finding{.level = level, .ok = false, .what = "the level does not open"}};
        lv::SpawnInfo info{};
        info.x = planted->x;
        info.y = planted->y;
        info.spawnParam = planted->param;
        for (int k = 0; k < 256 && !info.kind; ++k) {
            const ac::ActorImpl* impl = systems::spawnkinds::implOf(static_cast<lv::SpawnKind>(k), false);
            if (impl && std::strcmp(impl->getName(), planted->kind) == 0) info.kind = static_cast<lv::SpawnKind>(k);
        }
        found.push_back(measure(level, -1, info));
        return found;
    }
    const bool twoPlayers = levelchecks::levelChecks[level].players == 2;
    const levelchecks::LevelCheck& check = levelchecks::levelChecks[level];
    for (int64_t i = 0; i < data->spawnCount; ++i) {
        if (!talks(data->spawns[i], twoPlayers)) continue;
        const std::string condition = i < check.entityCount ? check.entityConds[i] : "";
        Asked asked;
        if (!enterAfresh(level, condition, &asked))
            return {Finding{.level = level, .ok = false, .what = "the level does not open"}};
        Finding f = measure(level, static_cast<int>(i), data->spawns[i]);
        savedata::SaveRecord after{};
        if (afterPlaceTalk_) after = *afterPlaceTalk_;
        savedata::SaveRecord tried = after;
        const Asked still = makeHold(condition, tried);
        if (!f.judged && afterPlaceTalk_ && still.ok && still.set.empty()) {
            // Met again as the player comes back after the talk its place
            // starts, when what its record asks still holds then (a talk
            // that moves the story past it has taken it away).
            if (!enterAfresh(level, condition, &asked, &after))
                return {Finding{.level = level, .ok = false, .what = "the level does not open"}};
            f = measure(level, static_cast<int>(i), data->spawns[i]);
            f.what += " (met after the talk its place starts)";
        }
        f.asked = asked.set;
        if (!asked.ok) {
            // Met as a new game has it: its record asks what the save cannot say.
            f.asked = "its record asks " + condition + ": " + asked.error;
        }
        if (!f.asked.empty()) f.what += " [" + f.asked + "]";
        found.push_back(f);
    }
    return found;
}

}  // namespace talks
