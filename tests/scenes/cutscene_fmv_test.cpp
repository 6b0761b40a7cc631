// The video scenes in-process through the game's own frame: what each show
// opens and plays, the dogfight's and the others' cues, the flashing
// guards, muting, the sprite layer behind Mamacuda's video, the Xenolith's
// colours, and how a video ends with and without a story script.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "drune/audio.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/utils.h"
#include "fake_audio.h"
#include "game_test.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "savedata.h"
#include "scenes/cutscene_fmv.h"
#include "output/scenes/switches.h"
#include "scenes/newtitle.h"
#include "systems/cutscene.h"
#include "systems/fmv.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

namespace fmv = systems::fmv;
namespace fader = drune::systems::fader;
namespace audio = drune::audio;
namespace sc = scenes::cutscene_fmv;
using drune::scenes::SceneObj;

class VideoScene : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        wendle::boot();
        frame();
        sounds.take();
    }
    void frame() {
        korriAppUpdate();
        korriAppHandleIrq(0);
    }
    void enter(const SceneObj& scene) {
        drune::scenes::setScene(&scene);
        frame();
    }
    // The effects started since the last call, as (effect, rate).
    std::vector<std::pair<int, float>> effects() {
        std::vector<std::pair<int, float>> out;
        for (const sfxtest::Call& c : sounds.take()) {
            if (c.what == "createSample")
                out.push_back({static_cast<int>(sounds.sampleInfos[static_cast<size_t>(c.source - 1)] - audio::sampleInfos), 1.0f});
            if (c.what == "rate" && !out.empty()) out.back().second = c.value;
        }
        return out;
    }
    // The frame of the video on screen now.
    static int64_t shownFrame() { return std::max<int64_t>(0, fmv::fmvSys->frameIndex - 1); }
    const drune::systems::rumbler::Rumble& quick() { return drune::systems::rumbler::rumblerSys->quick[0]; }

    sfxtest::FakeAudio sounds{host};
};

struct Opening {
    const char* name;
    const SceneObj* scene;
    const fmv::VideoData* video;
    int64_t startDelay, endDelay, fadeOutAt;
    int32_t fadeIn, fadeOut;
    bool loop;
};

TEST_F(VideoScene, EachShowOpensItsVideoWithItsTimings) {
    const Opening table[] = {
        {"BeastDie", &sc::Cutscene_FMV_BeastDie, &fmv::fmvCorebeastdie, 2, 2, 36, 128, 8, false},
        {"Appear", &sc::Cutscene_FMV_Appear, &fmv::fmvAppear, 5, 2, 112, 32, 16, false},
        {"SeeDrill", &sc::Cutscene_FMV_SeeDrill, &fmv::fmvSeeDrill, 5, 2, 18, 16, 8, false},
        {"Jailbreak", &sc::Cutscene_FMV_Jailbreak, &fmv::fmvJailbreak, 5, 2, 21, 16, 8, true},
        {"Space_Dogfight", &sc::Cutscene_FMV_Space_Dogfight, &fmv::fmvSpaceDogfight, 5, 2, 34, 32, 64, false},
        {"IntroMechanic", &sc::Cutscene_FMV_IntroMechanic, &fmv::fmvIntroMechanic, 15, 4, 28, 10, 64, false},
        {"Ensis", &sc::Cutscene_FMV_Ensis, &fmv::fmvEnsis, 5, 2, 23, 32, 32, false},
        {"BearsFull", &sc::Cutscene_FMV_BearsFull, &fmv::fmvBearsFull, 5, 0, 111, 32, 256, false},
        {"Mamacuda_Exit", &sc::Cutscene_FMV_Mamacuda_Exit, &fmv::fmvMamacudaExit, 5, 2, 79, 32, 32, false},
        {"Xeno", &sc::Cutscene_FMV_Xeno, &fmv::fmvXeno, 5, 32, 24, 32, 8, false},
        {"bearship_appear", &sc::Cutscene_FMV_bearship_appear, &fmv::fmvBearshipAppear, 10, 10, 35, 16, 16, false},
    };
    for (const Opening& o : table) {
        SCOPED_TRACE(o.name);
        enter(*o.scene);
        ASSERT_NE(fmv::fmvSys, nullptr);
        const fmv::FmvSys& s = *fmv::fmvSys;
        EXPECT_EQ(s.video, o.video);
        EXPECT_EQ(s.startDelay, o.startDelay - 1);  // the first update has passed
        EXPECT_EQ(s.endDelay, o.endDelay);
        EXPECT_EQ(s.fadeOutAt, o.fadeOutAt);
        EXPECT_EQ(s.fadeOutSpeed, static_cast<uint32_t>(o.fadeOut));
        EXPECT_EQ(fader::fadeSpeed, o.fadeIn);
        EXPECT_EQ(s.loop, o.loop);
        const bool opening = o.scene == &sc::Cutscene_FMV_bearship_appear;
        EXPECT_EQ(s.callback, opening ? nextSceneAfterFmvBearshipAppear : drune::utils::doSoftReset);
        EXPECT_TRUE(drune::scenes::getSceneByName(o.name == std::string("bearship_appear")
                                                      ? "Cutscene_FMV_bearship_appear"
                                                      : std::string("Cutscene_FMV_") + o.name) == o.scene);
    }
}

TEST_F(VideoScene, MusicOfEachScene) {
    struct Music {
        const SceneObj* scene;
        audio::Music jingle;  // bgmNone: none
        audio::Music song;
    };
    const Music table[] = {
        {&sc::Cutscene_FMV_BeastDie, audio::bgmFmvBeastdie, audio::bgmNone},
        {&sc::Cutscene_FMV_Appear, audio::bgmPlanck, audio::bgmNone},
        {&sc::Cutscene_FMV_SeeDrill, audio::bgmNone, audio::bgmDrillFight},
        {&sc::Cutscene_FMV_Jailbreak, audio::bgmFmvJailbreak, audio::bgmNone},
        {&sc::Cutscene_FMV_IntroMechanic, audio::bgmFmvMechanic, audio::bgmNone},
        {&sc::Cutscene_FMV_Ensis, audio::bgmEnsisFlee, audio::bgmNone},
        {&sc::Cutscene_FMV_BearsFull, audio::bgmFmvBearcave, audio::bgmNone},
        {&sc::Cutscene_FMV_Mamacuda_Exit, audio::bgmFmvMamacudaExit, audio::bgmNone},
        {&sc::Cutscene_FMV_Xeno, audio::bgmFmvXeno, audio::bgmXenolith},
    };
    for (const Music& m : table) {
        audio::stopJingle();
        audio::currentJingleId = 0;
        sounds.take();
        enter(*m.scene);
        if (m.jingle != audio::bgmNone) {
            EXPECT_EQ(audio::currentJingleId, audio::getData(m.jingle, audio::musicStyleId).module);
            bool inEffects = false;  // jingles play in the sound effects' group
            for (const sfxtest::Call& c : sounds.calls)
                if (c.what == "group" && c.number == 1) inEffects = true;
            EXPECT_TRUE(inEffects);
        }
        if (m.song != audio::bgmNone) {
            EXPECT_EQ(audio::getCurrentMusic(), m.song);
        }
    }
}

TEST_F(VideoScene, TheDogfightsShotsAndHitsComeOnTheirFrames) {
    enter(sc::Cutscene_FMV_Space_Dogfight);
    // Sound 93 as it opens; then the cue table, counted in updates from show.
    std::map<int, std::vector<std::pair<int, float>>> heard;
    heard[1] = effects();
    struct Felt {
        int32_t strength, decay, floor;
        bool operator==(const Felt&) const = default;
    };
    std::map<int, Felt> felt;
    int64_t holdBefore = 0;
    for (int u = 2; u <= 60; ++u) {
        korriAppUpdate();
        const auto e = effects();
        if (!e.empty()) heard[u] = e;
        // A new rumble: its hold starts again (or it is one without hold).
        if (quick().strength > 0 && (quick().hold >= holdBefore || quick().hold == 0) && !e.empty())
            felt[u] = {quick().strength, quick().decay, quick().floor};
        holdBefore = quick().hold;
        korriAppHandleIrq(0);
    }
    const std::map<int, std::vector<std::pair<int, float>>> want = {
        {1, {{93, 1.0f}}},           {21, {{84, 1432 / 1024.0f}}}, {31, {{84, 1840 / 1024.0f}}},
        {41, {{84, 920 / 1024.0f}}}, {46, {{59, 1228 / 1024.0f}}}, {56, {{84, 1840 / 1024.0f}}},
    };
    EXPECT_EQ(heard, want);
    // The rumbles start with their cues (the rumbler has run once since:
    // a rumble without hold has lost one step of decay).
    const std::map<int, Felt> rumbles = {
        {21, {179, 51, 0}}, {31, {204, 51, 0}}, {41, {256, 25, 0}}, {56, {230 - 51, 51, 0}}};
    EXPECT_EQ(felt, rumbles);
}

TEST_F(VideoScene, SeeDrillAndTheBearshipTimeTheirSoundsFromShow) {
    enter(sc::Cutscene_FMV_SeeDrill);
    std::map<int, std::vector<std::pair<int, float>>> heard;
    for (int u = 2; u <= 210; ++u) {
        frame();
        const auto e = effects();
        if (!e.empty()) heard[u] = e;
    }
    const std::map<int, std::vector<std::pair<int, float>>> drill = {{100, {{87, 1.0f}}}, {200, {{102, 1.5f}}}};
    EXPECT_EQ(heard, drill);

    enter(sc::Cutscene_FMV_bearship_appear);
    heard.clear();
    for (int u = 2; u <= 30; ++u) {
        frame();
        const auto e = effects();
        if (!e.empty()) heard[u] = e;
    }
    const std::map<int, std::vector<std::pair<int, float>>> ship = {{18, {{157, 1.0f}, {125, 0.5f}}}};
    EXPECT_EQ(heard, ship);
    // Leaving it rumbles once more, softly.
    drune::scenes::setScene(&scenes::newtitle::NewTitle);
    korriAppUpdate();
    EXPECT_EQ(quick().strength, 128 - 25);  // the rumbler has run once since
    EXPECT_EQ(quick().decay, 25);
}

TEST_F(VideoScene, MutedScenesMakeNoSoundNorRumbleButShowTheirPictures) {
    fmv::muteFMV = true;
    enter(sc::Cutscene_FMV_Space_Dogfight);
    for (int u = 0; u < 70; ++u) frame();
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(quick().strength, 0);
    enter(sc::Cutscene_FMV_Mamacuda_Exit);
    EXPECT_EQ(audio::jingleSource, nullptr);
    EXPECT_TRUE(sc::state.layer.shown);
    EXPECT_GT(korri::graphics::palUsers(korri::graphics::palUsages[sc::kLayerPaletteId]), 0);
}

// The fader value at every vertical blank, by the video frame on screen.
std::map<int64_t, std::vector<int32_t>> fadeByFrame(int blanks) {
    std::map<int64_t, std::vector<int32_t>> out;
    for (int b = 0; b < blanks; ++b) {
        korriAppUpdate();
        korriAppHandleIrq(0);
        out[std::max<int64_t>(0, fmv::fmvSys->frameIndex - 1)].push_back(fader::fadeValue);
    }
    return out;
}

TEST_F(VideoScene, WithFlashingOffTheGuardsHoldTheBrightFramesDown) {
    savedata::opts.flashing = 0;
    enter(sc::Cutscene_FMV_BeastDie);
    auto beast = fadeByFrame(40);
    // Frames 0-2 are the drill's white flash: held at 192 on every blank.
    for (int64_t k = 0; k < 3; ++k)
        for (int32_t v : beast[k]) EXPECT_EQ(v, 192) << "frame " << k;
    EXPECT_EQ(beast[3].back(), 0);

    enter(sc::Cutscene_FMV_Space_Dogfight);
    auto dogfight = fadeByFrame(80);
    // The dogfight's guard works from the position it saw in the previous
    // draw: it holds the flash frame (20) down but for its last blank, from
    // the last blank of the frame before it.
    EXPECT_EQ(dogfight[19], (std::vector<int32_t>{0, 0, 192}));
    EXPECT_EQ(dogfight[20], (std::vector<int32_t>{192, 192, 0}));
    for (const auto& [k, values] : dogfight) {
        if (k == 19 || k == 20) continue;
        for (int32_t v : values) {
            EXPECT_NE(v, 192) << "frame " << k;
        }
    }

    savedata::opts.flashing = 1;
    enter(sc::Cutscene_FMV_BeastDie);
    for (const auto& [k, values] : fadeByFrame(40))
        for (int32_t v : values) {
            EXPECT_NE(v, 192) << "frame " << k;
        }
}

TEST_F(VideoScene, XenoTakesItsGlowColoursFromTheSpritePaletteData) {
    enter(sc::Cutscene_FMV_Xeno);
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[23], korriGfxPalData[12]);
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[24], korriGfxPalData[13]);
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[22], fmv::fmvXeno.palette[22]);
}

TEST_F(VideoScene, MamacudasLayerTilesAMirroredPatternBehindTheVideo) {
    enter(sc::Cutscene_FMV_Mamacuda_Exit);
    for (int u = 0; u < 9; ++u) frame();
    // Ten updates: x = -120 px, y = 5 px, plus the wobble.
    const sc::SpriteLayer& l = sc::state.layer;
    EXPECT_EQ(l.x, -120 * 256);
    EXPECT_EQ(l.y, 10 * 128);
    EXPECT_EQ(drune::scenes::display & 0x1040, 0x1040);
    const auto& g = korri::graphics::staticGfxData[sc::kLayerGraphic];
    EXPECT_EQ(0, std::memcmp(korriGetTileMem() + 0x20000 + sc::kLayerFirstTile * 32,
                             korri::graphics::frameWords(g, 0), g.frameSize * 4u));
    // Count this frame's entries of the layer and check their places.
    const OBJ_ATTR* oam = korri::kit::oamMem();
    const int32_t x0 = l.x / 256, y0 = (l.y + l.wobble) / 256;
    int found = 0;
    for (int e = 0; e < 256; ++e) {
        if ((oam[e].attr2 & 0x7FF) != sc::kLayerFirstTile) continue;
        ++found;
        EXPECT_EQ(oam[e].attr2 >> 11 & 3, 3u);  // behind the video
    }
    EXPECT_EQ(found, 32);
    const OBJ_ATTR& first = oam[255];  // row 0, column 0: unflipped
    EXPECT_EQ(static_cast<int16_t>(first.attr1 >> 16), ((x0 + 64) % 512 + 512) % 512 - 64);
    EXPECT_EQ(static_cast<int16_t>(first.attr0 >> 16), ((y0 + 64) % 256 + 256) % 256 - 64);
    EXPECT_EQ(first.attr1 & 0x3000, 0u);
    EXPECT_EQ(oam[254].attr1 & 0x3000, 0x1000u);  // column 1: flipped across
    EXPECT_EQ(oam[247].attr1 & 0x3000, 0x2000u);  // row 1, column 0: flipped down
    // Leaving releases the palette.
    drune::scenes::setScene(&scenes::newtitle::NewTitle);
    frame();
    EXPECT_EQ(korri::graphics::palUsers(korri::graphics::palUsages[sc::kLayerPaletteId]), 0);
}

TEST_F(VideoScene, WithoutAScriptTheVideoEndsInASoftReset) {
    enter(sc::Cutscene_FMV_Jailbreak);
    int n = 0;
    while (!host.mem().softResetRequest && n < 2000) frame(), ++n;
    EXPECT_EQ(host.mem().softResetRequest, 1);
    // 21 changes of 13 blanks each before the fade starts, then the fade at
    // speed 8 (32 frames) and the end delay.
    EXPECT_GE(n, 21 * 13 + 32);
    EXPECT_LE(n, 21 * 13 + 32 + 12);
}

// A level stand-in whose story script starts a video as a subscene the way
// the story scripts do, then waits for it.
int gResumed = 0;
void levelShow() { openCutsceneSys(); }
void levelResume() { ++gResumed; }
void nothing() {}
constexpr SceneObj kLevel = {.show = levelShow, .hide = nothing, .resume = levelResume, .update = nothing,
                             .draw = nothing};
bool gScriptDone = false;
void startsTheVideo(drune::lib::lcoro::Coro&) {
    drune::scenes::beginSubscene(&sc::Cutscene_FMV_Ensis);
    systems::cutscene::yieldSafe();
    fmv::setCallback(drune::scenes::endSubscene);
    systems::cutscene::yieldSafe();
    gScriptDone = true;
}

TEST_F(VideoScene, AScriptsEndProcedureEndsTheSubsceneAndTheLevelResumes) {
    gResumed = 0;
    gScriptDone = false;
    enter(kLevel);
    systems::cutscene::startScript(startsTheVideo);
    int n = 0;
    while (drune::scenes::currentScene != &sc::Cutscene_FMV_Ensis && n < 10) frame(), ++n;
    ASSERT_EQ(drune::scenes::currentScene, &sc::Cutscene_FMV_Ensis);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(fmv::fmvSys->callback, drune::scenes::endSubscene);
    n = 0;
    while (drune::scenes::currentScene != &kLevel && n < 400) frame(), ++n;
    EXPECT_EQ(drune::scenes::currentScene, &kLevel);
    EXPECT_EQ(gResumed, 1);
    EXPECT_EQ(fmv::fmvSys, nullptr);
    EXPECT_EQ(host.mem().softResetRequest, 0);
    frame();
    EXPECT_TRUE(gScriptDone);
}

}  // namespace
