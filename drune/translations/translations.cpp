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

}  // namespace drune::translations
