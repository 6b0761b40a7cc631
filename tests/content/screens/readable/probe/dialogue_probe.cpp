// The reading check's dialogue lines (readableDialogue, probe_words.h): the
// lines the characters say, one after another, in the dialogue box over the
// string check's plain backdrop, with the portrait and the key icons it draws, each said as the string check says it (a
// sample value where it takes one) and shown whole at once, as a player's
// skip shows it, then waiting for the advance key; and, on request, a line
// drawn again in the box with a fault planted in it.
#include <cstdint>
#include <cstring>
#include <string>

#include "drune/fonts.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "korri/kit/pal_manager.h"
#include "korri/tte/writer.h"
#include "main.h"
#include "savedata.h"
#include "scenes/iecutscene.h"
#include "scenes/stringcheck.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/overlay/dialogue.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/uibuttons.h"
#include "tests/content/screens/readable/probe_words.h"
#include "wendle/utils.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace ie = scenes::iecutscene;
namespace box = systems::overlay::dialogue;
namespace oc = systems::overlay::overlaycommon;
namespace tr = drune::translations;

constexpr uint16_t kBackdrop = 0x2108;  // the string check's
constexpr uint16_t kSprites = 0x1000;   // the display control's sprite layer
constexpr int32_t kFadeSpeed = 8;

struct Run {
    bool up = false;       // the scene is up, its lines said in turn
    int32_t first = 0;     // the first line's place among the dialogue lines
    int32_t count = 0;
    int32_t line = -1;     // the text id said now
    int32_t plant = readable::kDialoguePlantNone;
    bool planted = false;  // the plant is drawn
};
Run gRun;
Run gNext;  // the run the scene's next showing takes up

// The text id of the dialogue line at a place in the string check's order
// (-1 past the last).
int32_t lineAt(int32_t place) {
    for (const int category : scenes::stringcheck::kDialogueCategories) {
        const tr::TextCategory c = tr::textCategories[category];
        const int32_t n = c.last - c.first + 1;
        if (place < n) return c.first + place;
        place -= n;
    }
    return -1;
}

int32_t lineCount() {
    int32_t n = 0;
    for (const int category : scenes::stringcheck::kDialogueCategories)
        n += tr::textCategories[category].last - tr::textCategories[category].first + 1;
    return n;
}

// The planted lines: an Arabic line whose letters join none ("Ah..."), an
// Arabic line with a number (the sample's 10, on its second row), any line.
constexpr int32_t kUnjoinedLine = txtdeduver_sigh;
constexpr int32_t kNumberLine = txtastronomer_yourshipstillneedsdmoreparts;
// A line with a key token; a line whose second row runs the box's width in
// Arabic.
constexpr int32_t kKeyLine = txtdeduver_jumpwaituntilifallthenpressgkjumpagain;
constexpr int32_t kLongRowLine = txtwitch_yourefromanothersystemhyperdriveblahblahblah;

void sayLines(drune::lib::lcoro::Coro&) {
    ie::fadeIn(kFadeSpeed);
    for (int32_t place = gRun.first; place < gRun.first + gRun.count; ++place) {
        gRun.line = lineAt(place);
        if (gRun.line < 0) break;
        scripts::steps::sayWithSamples(scripts::steps::kDeduver, static_cast<uint16_t>(gRun.line));
    }
    gRun.line = -1;
    ie::closeDialogue();
}

// A line said too long for the box: the first dialogue line's rows, then
// the same rows again.
void sayTooLong(drune::lib::lcoro::Coro&) {
    ie::fadeIn(kFadeSpeed);
    gRun.line = lineAt(0);
    std::string rows = scripts::steps::withSamples(tr::getText(static_cast<uint16_t>(gRun.line), getLanguage()));
    while (!rows.empty() && rows.back() == '\n') rows.pop_back();
    scripts::steps::sayFixed(scripts::steps::kDeduver, (rows + "\n" + rows).c_str());
    gRun.line = -1;
    ie::closeDialogue();
}

void sayPlanted(drune::lib::lcoro::Coro&) {
    ie::fadeIn(kFadeSpeed);
    switch (gRun.plant) {
        case readable::kDialogueNumberTurned: gRun.line = kNumberLine; break;
        case readable::kDialogueIconOverLetter: gRun.line = kKeyLine; break;
        case readable::kDialogueAdvanceOverRow: gRun.line = kLongRowLine; break;
        default: gRun.line = kUnjoinedLine; break;
    }
    scripts::steps::sayWithSamples(scripts::steps::kDeduver, static_cast<uint16_t>(gRun.line));
    gRun.line = -1;
    ie::closeDialogue();
}

void show() {
    gRun = gNext;
    // The dialogue box and what it draws over its text: the overlay shows its
    // own layer; the sprites are the portrait, the keys' icons and the
    // advance key's icon.
    ie::setDisplay(kSprites);
    korri::kit::pal_manager::colorBuf[0] = kBackdrop;
    switch (gRun.plant) {
        case readable::kDialogueCut: ie::startScript(sayTooLong); break;
        case readable::kDialogueLeftToRight:
        case readable::kDialogueNumberTurned:
        case readable::kDialogueIconOverLetter:
        case readable::kDialogueAdvanceOverRow: ie::startScript(sayPlanted); break;
        default: ie::startScript(sayLines); break;
    }
}
void hide() {
    gRun = {};
    ie::finish();
}
void nothing() {}

constexpr drune::scenes::SceneObj DialogueLines = {.show = show, .hide = hide, .update = nothing, .draw = nothing};

// The line stands whole in the box and the script waits for the advance
// key.
bool lineWhole() {
    return gRun.up && gRun.line >= 0 && box::state.dialogueState == box::bsShown && !box::state.isRevealing &&
           (systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance);
}

// The line in the box drawn again, laid down left to right where the box's
// right-to-left writer laid it: the whole line, or (with `turned`) its row
// that holds a number, turned whole for a left-to-right writer, its
// number's digits too.
void drawAgainLeftToRight(bool turned) {
    std::string text = utils::commonTextBuffer;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (turned) {
        size_t begin = 0;
        while (begin < text.size() && text.find_first_of("0123456789", begin) > text.find('\n', begin))
            begin = text.find('\n', begin) + 1;
        const size_t end = text.find('\n', begin);
        const std::string row = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        char copy[utils::kCommonTextBufferSize];
        drune::tte_rtl::copyStringReversed(copy, sizeof copy, row.c_str());
        text = copy;
    }
    box::clear();
    TTC* previous = tte_get_context();
    tte_set_context(&oc::tcMain);
    const int width = tte_get_text_size(text.c_str()).x;
    tte_set_pos(oc::tcMain.cursorX - width, oc::tcMain.cursorY);
    tte_write(text.c_str());
    tte_set_context(previous);
}

}  // namespace

// Puts the dialogue lines up (readable::DialogueStep).
PROBE_EXPORT int32_t readableDialogue(int32_t what, int32_t a, int32_t b) {
    int32_t done = 0;
    wendle::guarded([&] {
        gNext = {};
        if (what == readable::kDialogueSay) {
            gNext.first = a;
            gNext.count = b;
        } else if (what == readable::kDialoguePlant) {
            gNext.plant = a;
        } else {
            return;
        }
        gNext.up = true;
        gRun.up = false;  // (the lines up now are no longer read)
        drune::scenes::setScene(&DialogueLines);
        done = 1;
    });
    return done;
}

// Before the game's frame: a line being revealed is shown whole at once.
void dialogueBeforeFrame() {
    if (gRun.up && box::state.isRevealing) box::state.instantReveal = true;
}

// After the game's frame: the plant drawn into the line standing whole.
void dialogueAfterFrame() {
    if (!lineWhole() || gRun.planted) return;
    if (gRun.plant == readable::kDialogueLeftToRight || gRun.plant == readable::kDialogueNumberTurned)
        drawAgainLeftToRight(gRun.plant == readable::kDialogueNumberTurned);
    if (gRun.plant == readable::kDialogueIconOverLetter)
        for (auto& k : systems::uibuttons::gamekeysToDraw)
            k.x -= systems::uibuttons::keySpacerWidth(&DialogueFont) / 2 + 4;
    if (gRun.plant == readable::kDialogueAdvanceOverRow)
        oc::showButton(shared::langs::isRightToLeft(getLanguage()) ? 46 : 259, 160, 0);
    gRun.planted = true;
}

// The text id of the line standing whole in the box, waiting (with its
// plant drawn), or -1.
int32_t dialogueLineWhole() {
    return lineWhole() && (gRun.plant == readable::kDialoguePlantNone || gRun.planted) ? gRun.line : -1;
}

int32_t dialogueLines() { return lineCount(); }
