/*
 * Passes one fixed speaker and line to the step helpers, ignoring its coroutine.
 */
#include "scripts/testscripts.h"

#include "drune/translations/translations.h"
#include "scripts/steps.h"

namespace scripts::testscripts {

void Breezy(drune::lib::lcoro::Coro&) { steps::sayFixed(steps::kDeduver, kDialogueTestLine); }

}  // namespace scripts::testscripts
