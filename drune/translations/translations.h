// Text ids, their names and categories, and the translation table.
#pragma once

#include <cstdint>

#include "textids.h"  // generated: enum TextId, kTextIdCount, kLanguageCount, kCountedLines

// language x kTextIdCount + id; every entry is a valid C string.
extern const char* const translationTable[];

namespace drune::translations {

struct TextCategory {
    uint16_t first;
    uint16_t last;
};

inline constexpr int kCategoryCount = 56;

extern const char* const textNames[];
extern const TextCategory textCategories[kCategoryCount];

// The id's name as written to logs; empty for ids past the last.
const char* name(uint16_t id);

// The id's text in the current language (a language byte past the last one
// reads English); empty for ids past the last.
const char* getText(uint16_t id);
// The same for a given language.
const char* getText(uint16_t id, uint8_t language);

// The forms _1, _2 and _3 of a counted line; none for a line without forms.
const CountedLine* countedForms(uint16_t line);

}  // namespace drune::translations
