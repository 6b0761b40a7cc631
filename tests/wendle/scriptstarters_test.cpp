// The script starters: the whole family by name, a script running to its
// first wait inside the call, and a starter abandoning a suspended script (which
// is unwound: its locals are destroyed and its later steps never run).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "drune/lib/lcoro.h"
#include "game_test.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/playerinput.h"

namespace {

namespace cs = systems::cutscene;
namespace lcoro = drune::lib::lcoro;

class ScriptStarters : public test::GameTest {};

bool isIdentifier(const char* s) {
    if (!*s || std::isdigit(static_cast<unsigned char>(*s))) return false;
    for (; *s; ++s)
        if (!std::isalnum(static_cast<unsigned char>(*s)) && *s != '_') return false;
    return true;
}

TEST_F(ScriptStarters, EveryStarterIsFoundByItsName) {
    std::set<std::string> names;
    for (const starters::Starter& s : starters::starterTable) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(std::strncmp(s.name, "run", 3), 0);
        EXPECT_TRUE(isIdentifier(s.name + 3));
        EXPECT_TRUE(names.insert(s.name).second) << "given twice";
        EXPECT_EQ(starters::findStarter(s.name), s.start);
    }
    EXPECT_EQ(names.size(), 528u);
    EXPECT_EQ(starters::findStarter("runNoSuchScript"), nullptr);
    EXPECT_EQ(starters::findStarter("TalkToAlby"), nullptr) << "the starter's name, not the script's";
    EXPECT_EQ(starters::findStarter(nullptr), nullptr);
}

// The passage's vertical way in locks the input and waits 4 frames: inside
// the starter's call it has reached that wait.
TEST_F(ScriptStarters, AWrittenScriptRunsToItsFirstWaitInsideTheCall) {
    starters::runEnterPassageVertical();
    EXPECT_TRUE(cs::scriptInProgress());
    EXPECT_EQ(systems::playerinput::inputLock, 1);
    EXPECT_EQ(cs::waitTimer, 4);
}

int gUnwound = 0;
int gLaterSteps = 0;
struct Guard {
    ~Guard() { ++gUnwound; }
};
void holdsAGuard(lcoro::Coro&) {
    Guard g;
    cs::wait(10);
    ++gLaterSteps;
}

// A second starter takes the coroutine over: the suspended script is unwound
// (its guard destroyed, so it leaks nothing) and its later steps never run.
TEST_F(ScriptStarters, ASecondStarterAbandonsASuspendedScript) {
    gUnwound = gLaterSteps = 0;
    cs::startScript(holdsAGuard);
    ASSERT_TRUE(cs::scriptInProgress());
    starters::runKilledEverythingInTheMall();  // ends at once: no mall job is known
    EXPECT_EQ(gUnwound, 1);
    EXPECT_FALSE(cs::scriptInProgress());
    EXPECT_EQ(gLaterSteps, 0);

    starters::runEnterPassageVertical();
    starters::runEnterPassageVertical();
    EXPECT_TRUE(cs::scriptInProgress()) << "the second runs";
    EXPECT_EQ(systems::playerinput::inputLock, 2) << "the first's unlock never comes";
}

}  // namespace
