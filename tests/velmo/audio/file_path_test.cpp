// Music file paths: normalising and extensions.
#include <gtest/gtest.h>

#include "velmo/audio/file_path.h"

namespace velmo::audio {
namespace {

// Checks normalisePath and fileExtension against tables of paths and expected results. A ..
// removes the component before it and stays when none is left: in a/../../b.xm the first ..
// cancels a, the second remains, giving ../b.xm.
TEST(MusicPath, NormalisedLikeAJoin) {
    const std::pair<const char*, const char*> cases[] = {
        {"./modules/xm/song.xm", "modules/xm/song.xm"},
        {"modules//hq/./song.ogg", "modules/hq/song.ogg"},
        {"modules/xm/../hq/song.ogg", "modules/hq/song.ogg"},
        {"modules\\hq\\song.ogg", "modules/hq/song.ogg"},
        {"/abs/./dir/../song.it", "/abs/song.it"},
        {"../up/song.mod", "../up/song.mod"},
        {"a/../../b.xm", "../b.xm"},
        {".", "."},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(normalisePath(in), out) << in;
}

// The result includes the dot and keeps the letter case; a dot in a directory name does not count,
// so dir.d/song gives an empty extension.
TEST(MusicPath, ExtensionIsTheLastDotOfTheLastComponentAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"modules/xm/song.xm", ".xm"},
        {"song.tar.OGG", ".OGG"},
        {"dir.d/song", ""},
        {"song.", "."},
        {"modules/hq/.ogg", ".ogg"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(fileExtension(in), out) << in;
}

}  // namespace
}  // namespace velmo::audio
