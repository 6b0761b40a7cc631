#include "tests/scripts/chain/onstage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include "renderer/scanline_renderer.h"
#include "tests/harness/harness.h"
#include "tests/harness/picture.h"

namespace chain {

namespace {

constexpr int kScreenW = 320, kScreenH = 180;
constexpr uint16_t kModeAndMapping = 0x0047;  // DISPCNT: the mode and the sprite tile mapping
constexpr uint16_t kBg0On = 0x0100;           // DISPCNT: the first background layer shown

// The first screen row the dialogue box paints in each column of the
// screen (kScreenH where it paints none): the dialogue overlay's layer (the
// first background, which systems/overlay/dialogue.cpp sets up: its control,
// its offsets, its map and tiles) painted alone, as the runner's renderer
// paints it from the block, over two backdrops (a pixel that keeps its
// colour is the box's).
std::vector<int> boxTops(const hw::SharedHardwareBlock& block) {
    std::vector<int> tops(kScreenW, kScreenH);
    if (!(block.reg16(hw::reg::DISPCNT) & kBg0On)) return tops;
    std::vector<uint32_t> pictures[2];
    for (int k = 0; k < 2; ++k) {
        ruvo::ScanlineRenderer r{};
        ruvo::rendererCreate(&r);
        uint16_t palette[768];
        std::memcpy(palette, block.bgPalMem, sizeof palette);
        palette[0] = k ? 0x7FFF : 0x0000;
        std::vector<uint32_t>& out = pictures[k];
        out.assign(static_cast<size_t>(kScreenW) * kScreenH, 0);
        r.paletteMemory = palette;
        r.videoMemory = block.vram;
        r.spriteMemory = block.oam;
        r.outputPixels = out.data();
        r.outputStride = kScreenW;
        r.ops.init(&r);
        ruvo::markAllLinesDirty(&r);
        const uint16_t dispcnt = static_cast<uint16_t>((block.reg16(hw::reg::DISPCNT) & kModeAndMapping) | kBg0On);
        for (int y = 0; y < kScreenH; ++y) {
            r.ops.writeVideoRegister(&r, hw::reg::DISPCNT, dispcnt);
            for (const uint32_t reg : {hw::reg::BG0CNT, hw::reg::BG0HOFS, hw::reg::BG0VOFS})
                r.ops.writeVideoRegister(&r, reg, block.reg16(reg));
            r.ops.drawScanline(&r, y);
        }
        r.ops.finishFrame(&r);
    }
    for (int x = 0; x < kScreenW; ++x)
        for (int y = 0; y < kScreenH; ++y) {
            const size_t i = static_cast<size_t>(y) * kScreenW + x;
            if ((pictures[0][i] & 0xFFFFFF) != (pictures[1][i] & 0xFFFFFF)) continue;
            tops[static_cast<size_t>(x)] = y;
            break;
        }
    return tops;
}

// The character a name tag's text names: "txtFrJeekoShortName" Jeeko,
// "txtInfoPointName" InfoPoint, "txtFrWhippyAndMax" WhippyAndMax.
std::string namedBy(std::string tag) {
    auto cut = [&tag](const char* prefix) {
        const size_t n = std::strlen(prefix);
        if (tag.size() > n && tag.compare(0, n, prefix) == 0 && std::isupper(static_cast<unsigned char>(tag[n]))) tag.erase(0, n);
    };
    if (tag.rfind("txt", 0) == 0) tag.erase(0, 3);
    cut("Fr");
    for (const char* suffix : {"ShortName", "Name"})
        if (const size_t at = tag.find(suffix); at != std::string::npos && at > 0) {
            tag.erase(at);
            break;
        }
    return tag;
}

bool sameLetters(const std::string& a, const std::string& b, size_t n) {
    if (a.size() < n || b.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The kind is the character named: the same name (letter case aside), or
// one of them the other's first word ("Whippy" of "WhippyAndMax", "Council"
// of "CouncilMember").
bool kindOf(const std::string& kind, const std::string& name) {
    if (kind.size() == name.size()) return sameLetters(kind, name, kind.size());
    const std::string& shorter = kind.size() < name.size() ? kind : name;
    const std::string& longer = kind.size() < name.size() ? name : kind;
    return sameLetters(shorter, longer, shorter.size()) && std::isupper(static_cast<unsigned char>(longer[shorter.size()]));
}

std::string quoted(const std::string& line) {
    std::string out = line.substr(0, 60);
    std::replace(out.begin(), out.end(), '\n', ' ');
    return "\"" + out + (line.size() > 60 ? "...\"" : "\"");
}

}  // namespace

Onstage::Onstage(harness::Session& session, const char* pictures)
    : session_(session), pictures_(pictures), painter_(std::make_unique<feet::Painter>()) {
    bound_ = played_.bind(PROBE_MODULE);
    if (!bound_) ADD_FAILURE() << "the chain's probe has not the played probe's functions (tests/content/feet/probe/played_probe.h)";
    places_ = feet::scriptPlaceExcuses(FEET_PROBE_MODULE);
    if (places_.empty()) ADD_FAILURE() << "no script place of the feet census's list (" << FEET_PROBE_MODULE << ") has an excuse";
    if (pictures_) std::filesystem::create_directories(pictures_);
}

Onstage::~Onstage() = default;

void Onstage::leg(const char* chapter, const char* leg) {
    chapter_ = chapter;
    leg_ = leg;
}

std::string Onstage::at(int frame) const { return std::string(chapter_) + ", " + leg_ + ", frame " + std::to_string(frame); }

void Onstage::fail(const std::string& message) {
    ADD_FAILURE() << message;
    if (pictures_)
        harness::writePng(std::string(pictures_) + "/onstage-" + std::to_string(++failures_) + ".png", session_.picture());
}

void Onstage::atLine(const std::string& line, int level, int frame) {
    if (!bound_) return;
    const std::string where = at(frame);
    ++lines_;
    int32_t avatar = 0;
    const char *tag = nullptr, *heroTag = nullptr;
    const bool up = played_.speaker(&avatar, &tag, &heroTag);
    const std::vector<int> tops = up ? boxTops(session_.block()) : std::vector<int>(kScreenW, kScreenH);
    const std::string name = namedBy(tag ? tag : "");
    const bool hero = tag && heroTag && std::strcmp(tag, heroTag) == 0;
    const std::vector<feet::OnScreen> actors = feet::onScreen(played_, level, places_);
    // The speaker's pictures on screen, and whether one shows its head above the box.
    int seen = 0;
    bool shown = false;
    std::ostringstream hidden;
    auto look = [&](int32_t slot, const std::string& who) {
        const feet::Painted p = feet::painted(session_, played_, *painter_, slot);
        if (!p.any) return;
        ++seen;
        // The box's top row over the columns it is drawn in.
        int boxTop = kScreenH;
        for (int x = 0; x < kScreenW; ++x)
            for (int y = p.top; y <= p.bottom; ++y)
                if (p.at(x, y)) {
                    boxTop = std::min(boxTop, tops[static_cast<size_t>(x)]);
                    break;
                }
        const int head = p.top + (p.bottom - p.top) / 3;
        if (head < boxTop) {
            shown = true;
            return;
        }
        hidden << (hidden.tellp() > 0 ? "; " : "") << who << ": drawn on the screen's rows " << p.top << ".." << p.bottom
               << ", the upper third of it down to row " << head << ", not above the box's top row over it, " << boxTop;
    };
    if (level >= 0 && hero) look(-1, "the hero");
    if (level >= 0 && !hero)
        for (const feet::OnScreen& a : actors)
            if (kindOf(a.kind, name)) look(a.slot, a.kind);
    if (seen == 0) {
        ++voices_;
        std::cout << "[ voice    ] " << where << ": " << name << " (speaker " << avatar << ") says " << quoted(line)
                  << (level < 0 ? ", outside a level" : "") << ": not an actor in view\n";
    } else {
        ++spoken_;
        if (!shown)
            fail(where + ": " + name + " (speaker " + std::to_string(avatar) + ") says " + quoted(line) +
                 " hidden by the dialogue box: " + hidden.str());
    }
    feetOf(level, actors, where + ", at the line " + quoted(line));
}

void Onstage::atScriptEnd(int level, int frame) {
    if (!bound_) return;
    ++ends_;
    if (level >= 0) feetOf(level, feet::onScreen(played_, level, places_), at(frame) + ", at the end of a script");
}

void Onstage::feetOf(int level, const std::vector<feet::OnScreen>& actors, const std::string& moment) {
    if (level < 0) return;
    for (const feet::OnScreen& a : actors) {
        if (!a.character) continue;
        const feet::Footing f = feet::footing(session_, played_, *painter_, a);
        if (!f.measured) {
            ++unmeasured_[f.what.substr(f.what.find(": ") + 2)];
            continue;
        }
        ++measured_;
        const bool looking =
            std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.serial == a.serial; });
        if (!f.holds && !looking && !failed_.count(a.serial)) pending_.push_back({a.serial, moment, f.what});
    }
}

void Onstage::afterFrame(int level, int frame) {
    if (!bound_) return;
    if (level >= 0) {
        const std::vector<feet::OnScreen> resting = feet::cameToRest(played_, level, places_);
        rested_ += static_cast<int>(resting.size());
        if (!resting.empty()) feetOf(level, resting, at(frame) + ", as it came to rest after a script made it");
    }
    if (pending_.empty()) return;
    const std::vector<feet::OnScreen> actors = feet::onScreen(played_, level, places_);
    for (auto p = pending_.begin(); p != pending_.end();) {
        ++p->frames;
        ++again_;
        const auto a = std::find_if(actors.begin(), actors.end(), [&](const feet::OnScreen& o) { return o.serial == p->serial; });
        const feet::Footing f = a == actors.end() ? feet::Footing{} : feet::footing(session_, played_, *painter_, *a);
        if (f.measured && f.holds) {
            p = pending_.erase(p);
            continue;
        }
        if (f.measured && p->frames < feet::kMeasureFrames) {
            ++p;
            continue;
        }
        if (!f.measured) {
            // Gone, or on its way by its own motion, before its frames were done: not judged.
            ++unmeasured_["gone from the screen or moved up or down before its feet met its floor"];
        } else {
            failed_.insert(p->serial);
            fail(p->moment + ": " + p->first + "; so still after " + std::to_string(p->frames) + " frames");
        }
        p = pending_.erase(p);
    }
}

std::string Onstage::summary() const {
    std::ostringstream o;
    o << lines_ << " lines looked at: " << spoken_ << " said by a character in view, " << voices_
      << " by a speaker not in view; " << ends_ << " scripts' ends; " << rested_
      << " characters a script made come to rest; " << measured_ << " characters measured on their floors (" << again_
      << " looks again)";
    for (const auto& [why, n] : unmeasured_) o << "; " << n << " not measured: " << why;
    return o.str();
}

}  // namespace chain
