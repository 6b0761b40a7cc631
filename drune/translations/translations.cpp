/*
 * Finds texts in one flat table with a block of kTextIdCount entries per language: with 100 ids,
 * language 2 and id 5 give entry 205. Ids are checked first, so a bad one never indexes.
 */
#include "drune/translations/translations.h"

#include "savedata.h"

namespace drune::translations {

const char* name(uint16_t id) { return id < kTextIdCount ? textNames[id] : ""; }

const char* getText(uint16_t id, uint8_t language) {
    if (id >= kTextIdCount) return "";
    if (language >= kLanguageCount) language = 0;
    return translationTable[language * kTextIdCount + id];
}

const char* getText(uint16_t id) { return getText(id, getLanguage()); }

const CountedLine* countedForms(uint16_t line) {
    for (int i = 0; i < kCountedLineCount; ++i)
        if (kCountedLines[i].line == line) return &kCountedLines[i];
    return nullptr;
}

}  // namespace drune::translations
