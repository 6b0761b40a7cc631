// The reading check (readable.h): the frame captured, taken apart
// (screen.h) and read by each rule in turn (rules.h).
#include "tests/content/screens/readable/readable.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "renderer/scanline_renderer.h"
#include "tests/content/screens/readable/probe_words.h"
#include "tests/content/screens/readable/rules.h"
#include "tests/content/screens/readable/screen.h"
#include "velmo/video/video.h"

namespace readable {

void Box::add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x + 1);
    y1 = std::max(y1, y + 1);
}

void Box::add(const Box& b) {
    if (b.empty()) return;
    add(b.x0, b.y0);
    add(b.x1 - 1, b.y1 - 1);
}

bool Probe::bind(const char* modulePath) {
    void* handle = dlopen(modulePath, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    auto find = [handle](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        return fn != nullptr;
    };
    const bool ok = find(story, "readableStory") & find(fill, "readableFill") & find(language, "readableLanguage") &
                    find(app, "readableApp") & find(word, "readableWord") & find(texts, "readableTexts") &
                    find(show, "readableShow");
    find(glyph, "readableGlyph");
    find(front, "readableFront");
    find(plant, "readablePlant");
    find(frontWord, "readableFrontWord");
    find(element, "readableElement");
    find(dialogue, "readableDialogue");
    find(meant, "readableMeant");
    dlclose(handle);
    return ok;
}

namespace {
// The sprite tables the last frame's lines met, each with its first line.
std::vector<std::pair<int, std::vector<uint8_t>>> gLineOam;

void recordLine(int line, const hw::SharedHardwareBlock& block) {
    if (line == 0) gLineOam.clear();
    if (!gLineOam.empty() && std::memcmp(gLineOam.back().second.data(), block.oam, sizeof block.oam) == 0) return;
    gLineOam.emplace_back(line, std::vector<uint8_t>(block.oam, block.oam + sizeof block.oam));
}
}  // namespace

void follow() { velmo::video::setLineHook(recordLine); }

Frame capture(harness::Session& session, const Probe& probe) {
    Frame f;
    f.picture = session.picture();
    const hw::SharedHardwareBlock& block = session.block();
    f.vram.assign(block.vram, block.vram + sizeof block.vram);
    f.oam = gLineOam;
    if (f.oam.empty()) f.oam.emplace_back(0, std::vector<uint8_t>(block.oam, block.oam + sizeof block.oam));
    f.renderer = std::make_shared<ruvo::ScanlineRenderer>(velmo::video::renderer());
    std::vector<TextRecord> texts(64);
    std::vector<InkPixel> pixels(1 << 16);
    for (;;) {
        const int32_t n = probe.texts(texts.data(), static_cast<int32_t>(texts.size()), pixels.data(),
                                      static_cast<int32_t>(pixels.size()));
        const size_t used = n > 0 && n <= static_cast<int32_t>(texts.size())
                                ? texts[n - 1].firstPixel + texts[n - 1].pixels
                                : pixels.size() + 1;
        if (n <= static_cast<int32_t>(texts.size()) && used <= pixels.size()) {
            texts.resize(std::max(0, n));
            pixels.resize(n > 0 ? used : 0);
            break;
        }
        texts.resize(std::max<size_t>(texts.size(), static_cast<size_t>(n)) * 2);
        pixels.resize(pixels.size() * 4);
    }
    f.texts = std::move(texts);
    f.pixels = std::move(pixels);
    for (int k = 0; k < kKeyIcons; ++k) f.keyIconTiles.push_back(static_cast<uint32_t>(probe.word(wKeyIconTiles + k)));
    f.cornerLabelTile = probe.word(wCornerLabelTile);
    f.language = probe.word(wLanguage);
    if (probe.element)
        for (int e = 0; e < kElements; ++e) {
            std::vector<uint32_t> ranges(2 * static_cast<size_t>(std::max(0, probe.element(e, nullptr, 0))));
            const int32_t n = probe.element(e, ranges.data(), static_cast<int32_t>(ranges.size() / 2));
            auto& out = f.elements.emplace_back();
            for (int32_t i = 0; i < n && 2 * static_cast<size_t>(i) < ranges.size(); ++i)
                out.emplace_back(ranges[2 * i], ranges[2 * i + 1]);
        }
    if (probe.glyph)
        for (const TextRecord& r : f.texts) {
            if (r.font == kOtherFont) continue;
            for (const std::u32string& line : linesOf(r.text))
                for (const char32_t c : line) {
                    auto [at, added] = f.glyphs.try_emplace({r.font, c});
                    if (!added) continue;
                    uint8_t cell[16 * 16];
                    int32_t height = 0;
                    reading::Glyph& g = at->second;
                    g.ch = c;
                    g.width = probe.glyph(r.font, c, cell, &height);
                    g.height = height;
                    // (A glyph wider than its cell draws its cell: the
                    // columns past it stay clear.)
                    for (int y = 0; y < g.height; ++y)
                        for (int x = 0; x < g.width; ++x) g.pixels.push_back(x < 16 ? cell[y * 16 + x] : 0);
                }
        }
    return f;
}

std::vector<Fault> inspect(const Frame& f, const std::vector<Allowance>& allowances, std::vector<Unread>* unread,
                           const std::vector<Meant>& meant, Excused* excused) {
    using Rule = void (*)(const Screen&, Findings&);
    // (The unread lines' rule after the rule that reads them.)
    constexpr Rule kRules[] = {overlaps, inkShown, orderAndJoins, panels, edges, meantShown, unreadNamed};
    Findings found;
    Screen screen{f, allowances, meant};
    if (!takeApart(screen, found.faults)) return found.faults;
    for (const Rule rule : kRules) rule(screen, found);
    if (excused) {
        screen.excused.resize(allowances.size());
        *excused = screen.excused;
    }
    if (unread)
        for (const Findings::UnreadLine& u : found.unread) unread->push_back(u.unread);
    return found.faults;
}

void writeReport(const std::string& path, const Frame& frame, const std::vector<Fault>& faults) {
    constexpr int kScale = 3;
    harness::Picture p;
    p.width = kW * kScale;
    p.height = kH * kScale;
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.pixels[y * p.width + x] = frame.picture.at(x / kScale, y / kScale);
    constexpr uint32_t kColours[] = {0x0000FF, 0x00FFFF, 0xFF00FF, 0x00FF00, 0xFFFF00, 0xFF8000};
    int n = 0;
    for (const Fault& fault : faults) {
        const uint32_t c = kColours[n++ % std::size(kColours)];
        for (const Box& b : fault.boxes) {
            if (b.empty()) continue;
            const int x0 = b.x0 * kScale - 1, y0 = b.y0 * kScale - 1, x1 = b.x1 * kScale, y1 = b.y1 * kScale;
            auto put = [&](int x, int y) {
                if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.pixels[y * p.width + x] = c;
            };
            for (int x = x0; x <= x1; ++x) {
                put(x, y0);
                put(x, y1);
            }
            for (int y = y0; y <= y1; ++y) {
                put(x0, y);
                put(x1, y);
            }
        }
    }
    harness::writePng(path, p);
}

}  // namespace readable

namespace readable {

bool Allowance::forScreen(const std::string& name) const {
    if (screens.empty()) return true;
    for (const std::string& s : screens)
        if (name.find(s) != std::string::npos) return true;
    return false;
}

}  // namespace readable
