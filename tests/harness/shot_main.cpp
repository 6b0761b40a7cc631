// velmo-shot: runs a game module headless for N frames and writes PNGs.
//   velmo-shot <module> [--frames N] [--out file.png] [--every K]
//              [--keys FRAME:HEX[,FRAME:HEX...]]
// --every K also writes frame-<n>.png beside --out every K frames.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "tests/harness/harness.h"

namespace {
// Returns the exit code so that main can end with `return usage()`. Bad arguments give 2, while a
// run or final write that fails gives 1.
int usage() {
    std::fprintf(stderr,
                 "usage: velmo-shot <module> [--frames N] [--out file.png] [--every K] [--keys FRAME:HEX,...]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string module = argv[1];
    int frames = 1, every = 0;
    std::string out = "shot.png";
    std::vector<harness::KeyStep> keys;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // Options come in pairs, name then value, so a name at the very end has nothing to read
        // and ends in the usage text.
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        // atoi yields 0 for text that is not a number: the `frames < 1` check below rejects that
        // here, and for --every it means no extra pictures.
        if (arg == "--frames") frames = std::atoi(value.c_str());
        else if (arg == "--out") out = value;
        else if (arg == "--every") every = std::atoi(value.c_str());
        else if (arg == "--keys") {
            // Splits the list at commas: "3:40,10:0" becomes {3, 0x40} and {10, 0}. The keys are
            // hexadecimal, the frame decimal.
            size_t pos = 0;
            while (pos < value.size()) {
                size_t comma = value.find(',', pos);
                // The last item has no comma after it. Taking the end of the string instead lets
                // it through the same path, and pos then passes the size and ends the loop.
                if (comma == std::string::npos) comma = value.size();
                const std::string item = value.substr(pos, comma - pos);
                const size_t colon = item.find(':');
                if (colon == std::string::npos) return usage();
                keys.push_back({std::atoi(item.substr(0, colon).c_str()),
                                static_cast<uint16_t>(std::strtoul(item.substr(colon + 1).c_str(), nullptr, 16))});
                pos = comma + 1;
            }
        } else return usage();
    }
    if (frames < 1) return usage();
    try {
        harness::Session session(module);
        // A bare file name has an empty parent, so the extra pictures then go to the working
        // directory.
        const auto dir = std::filesystem::path(out).parent_path();
        session.run(frames, keys, [&](int frame) {
            // The + 1 numbers the pictures from one: with --every 10, callback frame 9 writes
            // frame-10.png.
            if (every > 0 && (frame + 1) % every == 0) {
                const auto path = dir / ("frame-" + std::to_string(frame + 1) + ".png");
                harness::writePng(path.string(), session.picture());
            }
        });
        if (!harness::writePng(out, session.picture())) {
            std::fprintf(stderr, "cannot write %s\n", out.c_str());
            return 1;
        }
        std::printf("%d frames, picture written to %s\n", frames, out.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
