// How a module joins the game's start-up. One line beside the module's
// initialiser declares it; the build collects every declaration of the game's
// sources into one generated list (tools/registry), sorted by order key and
// then by id, and refuses two declarations of one id. Nothing here runs before
// korriCoreMain: the list is constant data, not a static constructor.
//
//     namespace drune::systems::camera {
//     void moduleInit() { state = {}; }
//     WENDLE_MODULE(260, drune_systems_camera, moduleInit)
//     WENDLE_MODULE_STATE(drune_systems_camera, state)
//     }
//
// Order keys: platform 100-199, engine 200-499, the game's own modules
// 500-599, hand-written scenes 600-699, area visuals 700-799, generated level
// modules 900 (one key for all of them, so they run in the order of their ids);
// the story scripts 800-899.
#pragma once

#include <cstddef>
#include <span>

namespace korri::modules {

struct ModuleEntry {
    const char* id;
    int order;
    void (*init)();
    // True when the module's state equals a fresh one; none for modules that
    // declare no state.
    bool (*atDefaults)();
};

// Every declared module, in start-up order (generated).
std::span<const ModuleEntry> modules();

// Runs every module's initialiser once, in start-up order.
void runAll();

}  // namespace korri::modules

// The id is a C identifier, as a rule the module's dotted name with
// underscores; `init` is the module's initialiser (named in its namespace).
#define WENDLE_MODULE(order, id, init) \
    extern "C" void wendle_module_init_##id() { init(); }

namespace korri::modules {
// True when every state equals a fresh one of its type.
template <class... State>
bool atDefaults(const State&... state) {
    return ((state == State{}) && ...);
}
}  // namespace korri::modules

// Lets the tests compare the module's state with a fresh one after its
// initialiser. Each state needs == (a defaulted operator== on its struct); a
// module whose state lives in two files names both.
#define WENDLE_MODULE_STATE(id, ...) \
    extern "C" bool wendle_module_defaults_##id() { return korri::modules::atDefaults(__VA_ARGS__); }
