// The game's frame and boot: korriUpdate advances the game once per step,
// onVBlank draws what the last completed update produced, boot starts it all.
#pragma once

#include <cstdint>
#include <string_view>

// One game frame (the body of korriAppUpdate).
void korriUpdate();

namespace wendle {

struct MainState {
    // Extra vertical-blank work and the palette copier, set and cleared by the
    // scenes and systems that need them.
    void (*customVBlank)() = nullptr;
    void (*customPaletteCopier)() = nullptr;
    bool inVBlank = false;
    // The boot's outcome, kept for the log and for tests.
    bool wasSoftReset = false;
    bool unknownLanguage = false;
    bool operator==(const MainState&) const = default;
};
extern MainState state;

inline constexpr auto& inVBlank = state.inVBlank;

// The interrupt-0 handler.
void onVBlank();
// The game's start: registers, standing systems, save and options, first
// scene, audio, vertical-blank handler.
void boot();
// Every module initialiser of the game, each once, in their fixed order.
void runModuleInitialisers();
// Language id for a storefront language name, or -1 when it names none.
int storefrontLanguageId(std::string_view name);
// Turns a failure that escaped start-up or a frame into the fatal panic.
[[noreturn]] void reportFatal(std::string_view message);
// Runs fn; an exception escaping it ends the game through reportFatal.
template <class Fn>
void guarded(Fn&& fn);

inline constexpr auto& wasSoftReset = state.wasSoftReset;
inline constexpr auto& unknownLanguage = state.unknownLanguage;

void moduleInit();

}  // namespace wendle

inline constexpr auto& customVBlank = wendle::state.customVBlank;
inline constexpr auto& customPaletteCopier = wendle::state.customPaletteCopier;

#include <exception>

template <class Fn>
void wendle::guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        reportFatal(e.what());
    } catch (...) {
        reportFatal("unknown exception");
    }
}
