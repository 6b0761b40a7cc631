/*
 * Looks up a language's code by id, so kCodes must follow the Language enum's order.
 */
#include "drune/shared/langs.h"

namespace shared::langs {

const char* code(uint8_t language) {
    static constexpr const char* kCodes[kLanguageCount] = {"en", "fr", "es", "ja", "zh", "pt-br", "ar", "de"};
    return language < kLanguageCount ? kCodes[language] : "";
}

}  // namespace shared::langs
