/*
 * Plays a key script through a session and, at each frame callback, compares the picture with the
 * goldens due at that frame. A mismatch adds a message and the run goes on, so one pass can report
 * several; an empty list means no comparison failed.
 */
#include "tests/harness/storyboard.h"

#include <cstdlib>
#include <filesystem>

#include "tests/harness/golden.h"

namespace harness {

std::vector<std::string> runStoryboard(Session& session, int frames, const std::vector<KeyStep>& keys, std::span<const Shot> shots,
                   const std::string& goldenDir, const std::string& failureDir, const char* dumpVariable,
                   const std::string& prefix, const std::function<void(int frame)>& afterFrame) {
    std::vector<std::string> failures;
    const char* dump = std::getenv(dumpVariable);
    if (dump) std::filesystem::create_directories(dump);
    session.run(frames, keys, [&](int frame) {
        // Taken once per frame, so the dump and the comparisons see the same pixels.
        const Picture now = session.picture();
        if (dump) writePng(std::string(dump) + "/" + prefix + std::to_string(frame) + ".png", now);
        for (const Shot& s : shots)
            if (s.frame == frame) {
                const auto r = compareWithGolden(now, goldenDir + "/" + s.name + ".png", failureDir, s.name);
                if (!r.ok) failures.push_back(r.message);
            }
        if (afterFrame) afterFrame(frame);
    });
    return failures;
}

}  // namespace harness
