// The renderer's category log.
#include <gtest/gtest.h>

#include <string>

#include "renderer/renderer_log.h"

namespace {

// Covers the log's category table and its printed form. Categories live for the whole process,
// with numbers counting up from 0 in order of registration, so the last test leaves the table full
// for whatever runs after it.
TEST(RendererLog, CategoriesRegisteredAtStartUp) {
    EXPECT_STREQ(ruvo::rendererLogCategoryName(0), "Video backend");
    EXPECT_STREQ(ruvo::rendererLogCategoryName(1), "GBA Video");
    EXPECT_STREQ(ruvo::rendererLogCategoryName(2), "Status");
    EXPECT_EQ(ruvo::gbaVideoLogCategory, 1);
}

TEST(RendererLog, ReportsPrintOneLineWhateverTheLevel) {
    ::testing::internal::CaptureStdout();
    ruvo::rendererLog(ruvo::gbaVideoLogCategory, 0x40, "Invalid video register: 0x%03X", 0x3FFu);
    // Levels 0x40 and 1 print the same line, so the level filters nothing here.
    ruvo::rendererLog(ruvo::gbaVideoLogCategory, 1, "Invalid video register: 0x%03X", 0x3FFu);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "GBA Video: Invalid video register: 0x3FF\nGBA Video: Invalid video register: 0x3FF\n");
}

TEST(RendererLog, ASixtyFifthCategoryGetsANumberButNoName) {
    while (ruvo::rendererLogCategoryCount() < 64) ruvo::rendererLogRegisterCategory("Filler", "filler");
    // Numbers 0 to 63 have names; the next is still handed out, but looking it up gives null.
    EXPECT_EQ(ruvo::rendererLogRegisterCategory("Extra", "extra"), 64);
    EXPECT_EQ(ruvo::rendererLogCategoryName(64), nullptr);
    EXPECT_STREQ(ruvo::rendererLogCategoryName(1), "GBA Video");
    EXPECT_STREQ(ruvo::rendererLogCategoryName(63), "Filler");
}

}  // namespace
