// The game's languages: ids, codes and the order of the language menus.
#pragma once

#include <array>
#include <cstdint>

namespace shared::langs {

enum Language : uint8_t {
    langEnglish = 0,
    langFrench = 1,
    langSpanish = 2,
    langJapanese = 3,
    langChineseSimplified = 4,
    langPortugueseBrazil = 5,
    langArabic = 6,
    langGerman = 7,
};

inline constexpr int kLanguageCount = 8;

// The languages in menu order.
inline constexpr std::array<uint8_t, kLanguageCount> availableLanguages = {
    langEnglish, langFrench, langGerman, langSpanish, langPortugueseBrazil,
    langJapanese, langChineseSimplified, langArabic};

// The language's code ("en", "pt-br" ...); empty for an unknown id.
const char* code(uint8_t language);

// Arabic is drawn right to left.
constexpr bool isRightToLeft(uint8_t language) { return language == langArabic; }

}  // namespace shared::langs
