// The dialogue box: its build and slides, the letter-by-letter reveal per
// language, talk sounds, skips, markup, key tokens, the rebuild on resume and
// the speakers' data.
#include <cstring>
#include <string>
#include <vector>

#include "drune/anims.h"
#include "drune/fonts.h"
#include "drune/scenes.h"
#include "drune/translations/translations.h"
#include "korri/graphics/gfxdata.h"
#include "korri/tte/chr4c.h"
#include "korri/tte/writer.h"
#include "korri/utils.h"
#include "overlay_fixture.h"
#include "systems/overlay/overlaycommon.h"

namespace overlaytest {
namespace {

namespace oc = systems::overlay::overlaycommon;

// The shared generator's next state, from its definition.
uint32_t xorshift(uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// Frames from the opening of the box to its first reveal step: five build
// steps, the frame that puts it on screen, six frames of sliding, then the
// 20-frame start delay counted down in the shown state.
constexpr int kFirstRevealStep = 5 + 1 + 6 + 20;

class Box : public OverlayTest {
protected:
    // Opens the box and starts the line in the same frame, as a say step does.
    void say(const std::string& line, uint8_t speaker = 1) {
        ov::setOverlayImpl(ov::okDialogue);
        box::show();
        box::setAvatar(speaker);
        box::clear();
        std::memset(utils::commonTextBuffer, 0, utils::kCommonTextBufferSize);
        std::memcpy(utils::commonTextBuffer, line.data(), std::min<size_t>(line.size(), utils::kCommonTextBufferSize));
        box::doReveal();
        audio->take();
    }
    // The frames (counted from the say) on which the reveal moved on, until
    // it ends; each with the position reached.
    struct Step {
        int frame;
        int pos;
        bool operator==(const Step&) const = default;
    };
    std::vector<Step> revealSteps(int limit = 200) {
        std::vector<Step> steps;
        int pos = 0;
        for (int n = 1; n <= limit && box::state.isRevealing; ++n) {
            frame();
            if (box::state.revealPos != pos) {
                pos = box::state.revealPos;
                steps.push_back({n, pos});
            }
        }
        return steps;
    }
    int framesUntil(uint8_t state, int limit = 60) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (box::state.dialogueState == state) return n;
        }
        return -1;
    }
    // Talk sounds started and cancelled while running frames.
    struct Sounds {
        std::vector<int> started;
        int cancelled = 0;
    };
    Sounds soundsUntilRevealed(int limit = 200) {
        Sounds s;
        for (int n = 0; n < limit && box::state.isRevealing; ++n) {
            frame();
            for (const auto& c : audio->take()) {
                if (c.what == "createSample")
                    s.started.push_back(static_cast<int>(audio->sampleInfos[static_cast<size_t>(c.source - 1)] -
                                                         drune::audio::sampleInfos));
                if (c.what == "cancel") ++s.cancelled;
            }
        }
        return s;
    }
};

TEST_F(Box, BuildsSlidesInWaitsAndSlidesOutWithSounds) {
    say("Hi");
    EXPECT_EQ(effectsStarted(), std::vector<int>{});  // 169 was taken with the say
    EXPECT_EQ(framesUntil(box::bsHidden), 5);
    EXPECT_EQ(framesUntil(box::bsSlidingIn), 1);
    EXPECT_EQ(box::state.popupY, 180);
    EXPECT_TRUE(box::portraitVisible());
    EXPECT_EQ(framesUntil(box::bsShown), 6);
    EXPECT_EQ(box::state.popupY, 132);
    EXPECT_EQ(box::state.portraitAttr[0] >> 16, 135u);
    EXPECT_NE(drune::scenes::display & 0x100, 0);
    const uint64_t banks = uint64_t{1} << 13 | uint64_t{1} << 14 | uint64_t{1} << (16 + box::state.portraitBank);
    EXPECT_EQ(drune::systems::fader::fadeExclusions & banks, banks);
    revealSteps();
    EXPECT_NE(oc::buttonObj.attr0 & 0x300, ATTR0_HIDE);  // the advance button
    audio->take();

    static int hidden;
    hidden = 0;
    box::hide([] { ++hidden; });
    EXPECT_EQ(oc::buttonObj.attr0 & 0x300, ATTR0_HIDE);
    frame();
    EXPECT_EQ(box::state.dialogueState, box::bsSlidingOut);
    EXPECT_EQ(effectsStarted(), std::vector<int>{167});
    EXPECT_EQ(framesUntil(box::bsHidden), 7);  // six frames of sliding, then the hide
    EXPECT_EQ(box::state.popupY, 180);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(box::portraitVisible());
    EXPECT_EQ(drune::scenes::display & 0x100, 0);
    EXPECT_EQ(drune::systems::fader::fadeExclusions & banks, 0u);
    frame(20);
    EXPECT_EQ(hidden, 1);
}

TEST_F(Box, ANextLineInTheSameFrameAsTheHideKeepsTheBoxUp) {
    say("One.");
    revealSteps();
    static int hidden;
    hidden = 0;
    box::hide([] { ++hidden; });
    say("Two.", 2);  // the next say step in the same frame
    for (int n = 0; n < 40; ++n) {
        frame();
        EXPECT_EQ(box::state.dialogueState, box::bsShown);
    }
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(box::state.speaker, 2);
}

TEST_F(Box, RevealTimingPerLanguage) {
    // "ab.c\n": every piece on its interval; "." and the newline hold the
    // next piece for the long pause.
    struct Case {
        uint8_t language;
        std::vector<Step> steps;
    };
    constexpr int s = kFirstRevealStep;
    const Case cases[] = {
        {0, {{s + 1, 1}, {s + 3, 2}, {s + 5, 3}, {s + 9, 4}, {s + 11, 5}}},
        {1, {{s + 1, 1}, {s + 3, 2}, {s + 5, 3}, {s + 9, 4}, {s + 11, 5}}},
        {2, {{s + 1, 1}, {s + 3, 2}, {s + 5, 3}, {s + 9, 4}, {s + 11, 5}}},
        {3, {{s + 4, 1}, {s + 9, 2}, {s + 14, 3}, {s + 21, 4}, {s + 26, 5}}},
        {4, {{s + 4, 1}, {s + 9, 2}, {s + 14, 3}, {s + 21, 4}, {s + 26, 5}}},
        {5, {{s + 1, 1}, {s + 3, 2}, {s + 5, 3}, {s + 9, 4}, {s + 11, 5}}},
        {6, {{s + 1, 1}, {s + 3, 2}, {s + 5, 3}, {s + 9, 4}, {s + 11, 5}}},
        {7, {{s + 1, 1}, {s + 3, 2}, {s + 5, 3}, {s + 9, 4}, {s + 11, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << int(c.language));
        TearDown();
        SetUp();
        setLanguage(c.language);
        say("ab.c\n");
        EXPECT_EQ(revealSteps(), c.steps);
        EXPECT_FALSE(box::state.isRevealing);
    }
}

TEST_F(Box, LongPausesFollowTheirPunctuationAndPlainOnesDoNot) {
    struct Case {
        const char* mark;
        int gap;  // frames from the mark to the next character
    };
    const Case cases[] = {
        {"?", 4}, {".", 4}, {"!", 4}, {"\n", 4},
        {"\xDF\x85", 4}, {"\xC7\xA3", 4}, {"\xC8\xA1", 4}, {"\xCD\x8F", 4},  // 1989, 483, 545, 847
        {",", 2}, {" ", 2}, {"-", 2}, {":", 2}, {"a", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        TearDown();
        SetUp();
        say(std::string("a") + c.mark + "b");
        const auto steps = revealSteps();
        ASSERT_EQ(steps.size(), 3u);
        EXPECT_EQ(steps[2].frame - steps[1].frame, c.gap);
    }
}

TEST_F(Box, TalkSoundsStopAfterPunctuationAndRestartPerCharacterWhereTheLanguageAsks) {
    struct Case {
        uint8_t language;
        const char* line;
        size_t started;
        int cancelled;
    };
    const Case cases[] = {
        {0, "abc", 1, 0},                // one sound for the whole word
        {0, "a b", 2, 1},                // the space stops it; b starts a new one
        {0, "a-b", 2, 1},
        {0, "a\xC2\xAD" "b", 1, 0},      // a silent code point changes nothing
        {0, "a`b", 2, 1},                // a backtick restarts the sound and is not shown
        {3, "abc", 3, 2},                // Japanese: every character restarts
        {4, "abc", 3, 2},
        {3, "a b", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.language) << " " << c.line);
        TearDown();
        SetUp();
        setLanguage(c.language);
        say(c.line);
        const Sounds s = soundsUntilRevealed();
        EXPECT_EQ(s.started.size(), c.started);
        EXPECT_EQ(s.cancelled, c.cancelled);
        for (int id : s.started) EXPECT_TRUE(id >= 146 && id <= 148) << id;  // speaker 1's voice
    }
    TearDown();
    SetUp();
    say("a`b");
    revealSteps();
    EXPECT_EQ(box::state.revealPos, 3);
}

TEST_F(Box, ATalkSoundDrawsRateThenInflectionThenSound) {
    const auto& a = box::avatarList[0];
    for (uint32_t seed : {1u, 0x12345678u, 0xCAFEBABEu}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        say("a", 0);
        korri::utils::prngState = seed;
        const uint32_t r1 = xorshift(seed), r2 = xorshift(r1), r3 = xorshift(r2);
        auto pick = [](uint32_t r, uint64_t n) { return static_cast<size_t>(((r & 0x7FFF) * n) >> 15); };
        const int rate = 1024 + a.rateOffsets[pick(r1, a.rateOffsetCount)];
        const int inflection = a.inflections[pick(r2, a.inflectionCount)];
        const int sound = a.talkSounds[pick(r3, a.talkSoundCount)];
        const Sounds s = soundsUntilRevealed();
        EXPECT_EQ(s.started, std::vector<int>{sound});
        EXPECT_EQ(box::state.rate, rate);
        EXPECT_EQ(box::state.inflection, inflection);
        EXPECT_EQ(korri::utils::prngState, r3);
    }
}

TEST_F(Box, ThePitchGlidesByTheInflectionEveryFrame) {
    say("abcdef");
    frame(kFirstRevealStep + 1);  // the first character starts the sound
    ASSERT_NE(box::state.talkSound, 0u);
    box::state.inflection = 7;
    const int start = box::state.rate;
    audio->take();
    frame(5);
    std::vector<float> rates;
    for (const auto& c : audio->take())
        if (c.what == "rate") rates.push_back(c.value);
    ASSERT_EQ(rates.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(rates[k], static_cast<float>(start + 7 * (k + 1)) / 1024.0f);
}

TEST_F(Box, ASkipDuringTheDelayOrTheSlideWritesTheLineInOneFrameWithoutSounds) {
    for (int skipAt : {3, 8, 20, kFirstRevealStep - 1}) {
        SCOPED_TRACE(skipAt);
        TearDown();
        SetUp();
        say("Every word at once.");
        frame(skipAt - 1);
        box::skip();
        EXPECT_EQ(effectsStarted(), std::vector<int>{168});
        const auto steps = revealSteps();
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0], (Step{kFirstRevealStep - (skipAt - 1), 19}));
        EXPECT_FALSE(box::state.instantReveal);
        EXPECT_EQ(box::state.talkSound, 0u);
        EXPECT_TRUE(effectsStarted().empty());
        EXPECT_NE(oc::buttonObj.attr0 & 0x300, ATTR0_HIDE);
    }
}

TEST_F(Box, MarkupIsWrittenWithTheNextCharacterAndEndsTheRevealAtTheTextsEnd) {
    say("a#{ci:6;cs:2}b#{ci:1;cs:2}");
    const auto steps = revealSteps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].pos, 14);  // the markup and b in one piece
    EXPECT_EQ(steps[2].pos, 26);  // the closing markup alone ends it
    EXPECT_EQ(steps[2].frame - steps[1].frame, 2);
    EXPECT_FALSE(box::state.isRevealing);
    EXPECT_EQ(oc::tcMain.cattr[0], 1);  // ink back to 1
}

// A key token takes a room as wide as its icon and a pixel either side, on
// the row that holds it whole; its icon stands in the room's middle, as tall
// as a row, clear of the row's band; the advance key's icon stands above the
// box, clear of the rows.
TEST_F(Box, AKeyTokenTakesARoomAsWideAsItsIconAndTheIconStandsInIt) {
    struct Case {
        const char* name;
        int language;
        std::string before;  // the text before the token
        int row;             // the row the room stands on
        int screenLeft;      // the text surface's left on the screen
        unsigned advanceX;
    };
    const Case cases[] = {
        {"left to right", 0, "Press ", 0, 88, 260},
        {"left to right, no room left on the row", 0, std::string(31, 'm'), 1, 88, 260},
        {"right to left", 6, "Press ", 0, 40, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        setLanguage(static_cast<uint8_t>(c.language));
        say(c.before + "\xC4\xA2 now");
        revealSteps(600);
        ASSERT_EQ(systems::uibuttons::gamekeysToDraw.size(), 1u);
        const auto k = systems::uibuttons::gamekeysToDraw[0];
        EXPECT_EQ(k.key, gameinput::gkConfirm);
        tte_set_context(&oc::tcMain);
        const int room = systems::uibuttons::keySpacerWidth(oc::tcMain.font);
        EXPECT_GE(room, systems::uibuttons::kIconSize + 2);
        EXPECT_EQ(k.y - oc::tcMain.marginTop - (c.language == 6 ? 1 : 0), c.row * tte_line_advance(&oc::tcMain));
        // The room lies inside the row's margins.
        EXPECT_GE(k.x, oc::tcMain.marginLeft);
        EXPECT_LE(k.x + room, oc::tcMain.marginRight);
        if (c.language == 0 && c.row == 0) {
            EXPECT_EQ(k.x, tte_get_text_size(c.before.c_str()).x);
        }
        systems::uibuttons::iconCount = 0;
        box::draw();
        ASSERT_EQ(systems::uibuttons::iconCount, 2);
        const auto& advance = systems::uibuttons::iconObjs[0];
        EXPECT_EQ(static_cast<uint16_t>(advance.attr1 >> 16), c.advanceX);
        EXPECT_EQ(static_cast<int16_t>(advance.attr0 >> 16) + systems::uibuttons::kIconSize, 132 - 5 + 16);
        const auto& icon = systems::uibuttons::iconObjs[1];
        const int x = static_cast<int16_t>(icon.attr1 >> 16), y = static_cast<int16_t>(icon.attr0 >> 16);
        EXPECT_EQ(x, c.screenLeft + k.x + (room - systems::uibuttons::kIconSize) / 2);
        // Inside the room with a pixel clear either side, inside the row's band.
        EXPECT_GE(x, c.screenLeft + k.x + 1);
        EXPECT_LE(x + systems::uibuttons::kIconSize, c.screenLeft + k.x + room - 1);
        const int rowTop = 132 + 14 + c.row * tte_line_advance(&oc::tcMain);
        EXPECT_GE(y, rowTop);
        EXPECT_LE(y + systems::uibuttons::kIconRowHeight, rowTop + tte_line_advance(&oc::tcMain));
        EXPECT_TRUE(icon.flags & systems::uibuttons::kIconInRow);
    }
}

TEST_F(Box, AnUnknownSpeakerShowsSpeakerZeroAndIsLogged) {
    say("x", 104);
    EXPECT_EQ(box::state.speaker, 0);
    EXPECT_EQ(box::state.nameTagText, box::avatarExtras[0]);
    EXPECT_TRUE(host.loggedContaining("no speaker 104"));
    box::setAvatar(255);
    EXPECT_EQ(box::state.speaker, 0);
    box::setAvatar(103);
    EXPECT_EQ(box::state.speaker, 103);
}

TEST_F(Box, TheRevealNeverReadsOrWritesPastItsTextOrPiece) {
    struct Case {
        const char* name;
        std::string line;
        int end;  // where the reveal stops
    };
    const Case cases[] = {
        {"markup without its brace", "ab#{ci:6;cs", 11},
        {"markup longer than the piece", "a#{ci:1;" + std::string(40, 'x') + "}b", 50},
        {"a character cut by the end", "a\xE3\x81", 3},
        {"a lead byte at the end", "ab\xF0", 3},
        {"a full buffer", std::string(utils::kCommonTextBufferSize, 'a'), utils::kCommonTextBufferSize - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        say(c.line);
        revealSteps(600);
        EXPECT_FALSE(box::state.isRevealing);
        EXPECT_EQ(box::state.revealPos, c.end);
        EXPECT_LT(std::strlen(box::state.piece), static_cast<size_t>(box::kPieceSize));
    }
}

TEST_F(Box, ArabicMirrorsTheLayoutAndKeepsTheLineAsItIs) {
    setLanguage(6);
    say("a 123 b");
    EXPECT_STREQ(utils::commonTextBuffer, "a 123 b");  // the writer lays the number down in reading order
    frame(12);
    EXPECT_EQ(box::state.portraitAttr[1] >> 16, 236u);
    revealSteps();
    EXPECT_EQ(oc::buttonObj.attr1 >> 16, 44u);
    // Written leftwards from the right margin, two pixels short of the
    // portrait's frame (x 194 of the box).
    EXPECT_EQ(oc::tcMain.marginRight, 192);
    EXPECT_LT(oc::tcMain.cursorX, 192);
}

// Every line of the dialogue categories, in every language, written by the
// box itself: no pixel of it falls off the text area (a third row would).
// Formatted lines are left to the build's fit check, which fills their
// values at their widest.
TEST_F(Box, EveryLineShowsWholeInEveryLanguage) {
    std::vector<uint16_t> lines;
    const auto& categories = drune::translations::textCategories;
    for (int c = 22; c < drune::translations::kCategoryCount; ++c) {
        // Interface categories and the arcade title; the last, an interface
        // category appended after the dialogue.
        if ((c > 22 && c < 36) || c == drune::translations::kCategoryCount - 1) continue;
        for (int id = categories[c].first; id <= categories[c].last; ++id) {
            const std::string name = drune::translations::name(static_cast<uint16_t>(id));
            if (name.rfind("txtsuffix_", 0) != 0) lines.push_back(static_cast<uint16_t>(id));
        }
    }
    ASSERT_GT(lines.size(), 1700u);
    for (uint8_t language = 0; language < 8; ++language) {
        setLanguage(language);
        ov::setOverlayImpl(ov::okNone);  // built again in the language's layout
        say("x");
        revealSteps();
        int shown = 0;
        for (uint16_t id : lines) {
            const char* text = drune::translations::getText(id, language);
            if (std::strchr(text, '%')) continue;
            box::clear();
            std::memset(utils::commonTextBuffer, 0, utils::kCommonTextBufferSize);
            std::strncpy(utils::commonTextBuffer, text, utils::kCommonTextBufferSize - 1);
            chr4c_lost_pixels = 0;
            box::doReveal();
            box::skip();
            for (int n = 0; n < 3 && box::state.isRevealing; ++n) frame();
            ASSERT_FALSE(box::state.isRevealing) << id;
            EXPECT_EQ(chr4c_lost_pixels, 0u) << "language " << int{language} << ": " << drune::translations::name(id);
            ++shown;
        }
        EXPECT_GT(shown, 1650) << int{language};
    }
}

TEST_F(Box, ResumeRebuildsABoxThatWasUpWithinTheFrame) {
    struct Case {
        int frames;   // after the say
        uint8_t state;
    };
    const Case cases[] = {{2, 3}, {5, box::bsHidden}, {8, box::bsSlidingIn}, {40, box::bsShown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        TearDown();
        SetUp();
        say("Still here.");
        frame(c.frames);
        ASSERT_EQ(box::state.dialogueState, c.state);
        ov::state.overlaySys->flags |= drune::systems::sfSuspendable;  // as a script does before a video
        drune::systems::suspendSystems();
        std::memset(host.mem().vram, 0, sizeof host.mem().vram);  // the subscene used the video memory
        drune::systems::resumeSystems();
        EXPECT_EQ(box::state.dialogueState, c.state);
        if (c.state == box::bsShown) {
            EXPECT_EQ(box::state.popupY, 132);
        }
        const auto* map = reinterpret_cast<const uint16_t*>(host.mem().vram + 0x30000 + 4 * 0x800);
        EXPECT_EQ(map[32 * 10] & 0x3FF, 304u);  // filled again below the box
        EXPECT_EQ(map[0] & 0x3FF, 304u);        // its clear corner
    }
    // Sliding out and slid out are left as they are.
    box::hide(nullptr);
    frame();
    ASSERT_EQ(box::state.dialogueState, box::bsSlidingOut);
    const int64_t y = box::state.popupY;
    drune::systems::suspendSystems();
    drune::systems::resumeSystems();
    EXPECT_EQ(box::state.dialogueState, box::bsSlidingOut);
    EXPECT_EQ(box::state.popupY, y);
}

TEST_F(Box, EverySpeakerHasAPortraitAnAnimationAndANameThatFitsItsTag) {
    for (int s = 0; s < box::kSpeakerCount; ++s) {
        SCOPED_TRACE(s);
        const auto& a = box::avatarList[s];
        ASSERT_LT(a.graphic, korri::graphics::staticGfxCount);
        const auto& g = korri::graphics::staticGfxData[a.graphic];
        EXPECT_EQ(g.width, 32);
        EXPECT_EQ(g.height, 32);
        EXPECT_EQ(g.bitsPerPixel, 4);
        const auto& anim = zudoAnimData[a.animation];
        ASSERT_GT(anim.count, 0);
        for (int64_t e = 0; e < anim.count; ++e) EXPECT_LT(drune::anims::frameNumber(anim.frames[e]), g.frameCount);
        EXPECT_GT(a.talkSoundCount, 0u);
        EXPECT_GT(a.inflectionCount, 0u);
        EXPECT_GT(a.rateOffsetCount, 0u);
        for (uint64_t i = 0; i < a.talkSoundCount; ++i) EXPECT_TRUE(a.talkSounds[i] >= 140 && a.talkSounds[i] <= 154);
    }
    // Characters with more than one speaker id share one graphic; every other
    // speaker has a graphic of its own.
    EXPECT_EQ(box::avatarList[1].graphic, box::avatarList[4].graphic);
    EXPECT_NE(box::avatarList[1].animation, box::avatarList[4].animation);
    EXPECT_NE(box::avatarList[11].graphic, box::avatarList[21].graphic);
    EXPECT_EQ(box::avatarExtras[0], txtNone);
    EXPECT_EQ(box::avatarExtras[1], 532);
    // The names fit: the stretched tag holds 119 pixels, the right-to-left one 128.
    tte_set_context(&oc::tcSmall);
    tte_init_base(&SmallFont, nullptr, nullptr);
    for (uint8_t lang = 0; lang < 8; ++lang) {
        for (int s = 0; s < box::kSpeakerCount; ++s) {
            const char* name = drune::translations::getText(box::avatarExtras[s], lang);
            EXPECT_LE(tte_get_text_size(name).x, lang == 6 ? 128 : 119) << int(lang) << " speaker " << s;
        }
    }
}

}  // namespace
}  // namespace overlaytest
