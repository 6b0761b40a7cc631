// A scripted run of both players through the two players' hazard hall,
// through the headless harness, each on its own keys (the probe's script):
// both ride the platform east; the hero goes through the door while the
// robot runs back west off the screen, its badge at the edge; at the hall's
// west end they run apart until both are out of view, the badges count down
// and both die, and the level starts again; the robot dies on the spikes;
// the hero jumps the spikes and drowns in the acid. Golden pictures at
// chosen frames, and the deaths in the game's log.
//
// The same run again in the runner's own input path, both players on
// virtual pads: the same pictures come out.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/actors/two_pads.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

const storyboard::Shot kShots[] = {
    {200, "twoplayerhazards_both_ride"},          // both on the platform on its way east
    {470, "twoplayerhazards_door_and_badge"},     // the hero going in; the robot off the screen, its badge at the west edge
    {570, "twoplayerhazards_through_the_door"},   // both at the hall's west end, where the door leads
    {720, "twoplayerhazards_both_out"},           // both off the screen: both badges, their faces
    {885, "twoplayerhazards_countdown_nine"},     // the countdown's first digit
    {1430, "twoplayerhazards_countdown_zero"},    // its last
    {1480, "twoplayerhazards_both_dead"},         // both knocked out on their badges
    {1620, "twoplayerhazards_started_again"},     // the level from its start for both
    {1924, "twoplayerhazards_shield_wears"},      // the robot on the spikes, its shield wearing out
    {1968, "twoplayerhazards_on_the_spikes"},     // its shield gone, still on them
    {2020, "twoplayerhazards_spike_death"},       // thrown up, its gun flying off
    {2438, "twoplayerhazards_leap"},              // the hero over the spikes
    {2502, "twoplayerhazards_sinking"},           // the hero sinking in the acid
};
constexpr int kFrames = 2600;

// The run's deaths as the log has them, with their frames.
std::vector<storyboard::Log::Line> deaths(const storyboard::Log& log) {
    std::vector<storyboard::Log::Line> found;
    for (const storyboard::Log::Line& l : log.lines)
        if (l.text.starts_with("Player ") && (l.text.ends_with(" died.") || l.text.find(" fell in.") != std::string::npos))
            found.push_back(l);
    return found;
}

// The countdown kills both at once, the spikes the robot, the acid the hero.
void expectTheDeaths(const storyboard::Log& log) {
    const auto d = deaths(log);
    std::vector<std::string> texts;
    for (const auto& l : d) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Player 0 died.", "Player 1 died.", "Player 1 died.",
                                               "Player 0 fell in. Polyline = -1", "Player 0 died."}));
    if (d.size() != 5) return;
    EXPECT_EQ(d[0].frame, d[1].frame) << "the countdown's end kills both";
    EXPECT_GT(d[0].frame, 1430);
    EXPECT_LT(d[0].frame, 1480);
    EXPECT_GT(d[2].frame, 1924);
    EXPECT_LT(d[2].frame, 2020);
    EXPECT_EQ(d[3].frame, d[4].frame);
}

TEST(TwoPlayerHazardsStoryboard, RideDoorBadgesCountdownSpikesAndAcid) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log("TWOPLAYERHAZARDS_STORYBOARD_DUMP");
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, {}, [&](int frame) {
        log.frame = frame;
        storyboard::dumpEvery(session.picture(), frame, 10, "TWOPLAYERHAZARDS_STORYBOARD_DUMP");
        compared += storyboard::takeShots(session.picture(), frame, kShots, "TWOPLAYERHAZARDS_STORYBOARD_DUMP_ALL", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
    expectTheDeaths(log);
}

TEST(TwoPlayerHazardsStoryboard, TheSameRunOnTwoPadsThroughTheRunner) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log;
    harness::Session session(PADS_PROBE_MODULE);
    int compared = 0;
    test::playOnTwoPads(session, PADS_PROBE_MODULE, kFrames, [&](int frame) {
        log.frame = frame;
        compared += storyboard::takeShots(session.picture(), frame, kShots, "TWOPLAYERHAZARDS_PADS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
    expectTheDeaths(log);
}

}  // namespace
