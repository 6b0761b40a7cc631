#include "tests/scripts/chain/onstage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include "tests/harness/harness.h"
#include "tests/harness/picture.h"

namespace chain {

namespace {

constexpr int kScreenW = 320, kScreenH = 180;
constexpr uint16_t kBg0On = 0x0100;           // DISPCNT: the first background layer shown

// The first screen row the dialogue box paints in each column of the
// screen (kScreenH where it paints none): the dialogue overlay's layer (the
// first background, which systems/overlay/dialogue.cpp sets up: its control,
// its offsets, its map and tiles) painted alone as the game set it up.
std::vector<int> boxTops(const hw::SharedHardwareBlock& block, feet::Painter& painter) {
    std::vector<int> tops(kScreenW, kScreenH);
    if (!(block.reg16(hw::reg::DISPCNT) & kBg0On)) return tops;
    const feet::Painted box = painter.paintLayer(block, 0);
    for (int x = 0; x < kScreenW; ++x)
        for (int y = box.top; box.any && y <= box.bottom; ++y)
            if (box.at(x, y)) {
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
    places_ = feet::scriptPlaces(FEET_PROBE_MODULE);
    if (places_.empty()) ADD_FAILURE() << "the feet census's script places could not be read from " << FEET_PROBE_MODULE;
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
    const char *tag = nullptr, *heroTag = nullptr, *heroAs = nullptr, *heroActor = nullptr;
    const bool up = played_.speaker(&avatar, &tag, &heroTag, &heroAs, &heroActor);
    const std::vector<int> tops = up ? boxTops(session_.block(), *painter_) : std::vector<int>(kScreenW, kScreenH);
    const std::string name = namedBy(tag ? tag : "");
    // The player's own character: the hero, or the one he plays instead
    // (drawn by an actor of its own).
    const bool hero = heroAs ? kindOf(heroAs, name) : tag && heroTag && std::strcmp(tag, heroTag) == 0;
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
    if (level >= 0 && hero && heroActor)
        for (const feet::OnScreen& a : actors)
            if (a.kind == heroActor) look(a.slot, a.kind);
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
    if (level >= 0) feetOf(actors, actors, where + ", at the line " + quoted(line), false);
}

void Onstage::atScriptEnd(int level, int frame) {
    if (!bound_) return;
    ++ends_;
    if (level < 0) return;
    const std::vector<feet::OnScreen> actors = feet::onScreen(played_, level, places_);
    feetOf(actors, actors, at(frame) + ", at the end of a script", false);
}

void Onstage::feetOf(const std::vector<feet::OnScreen>& these, const std::vector<feet::OnScreen>& onScreen,
                     const std::string& moment, bool resting) {
    for (const feet::OnScreen& a : these) {
        if (!a.character) continue;
        const feet::Footing f = feet::footing(session_, played_, *painter_, a, onScreen);
        if (!f.measured) {
            // One that came to rest out of view is measured once it is in view.
            if (resting && f.outOfView) {
                awaiting_.push_back({a.serial, moment, 0});
                continue;
            }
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
    if (!bound_ || level < 0) return;
    const std::vector<feet::OnScreen> resting = feet::cameToRest(played_, level, places_);
    rested_ += static_cast<int>(resting.size());
    if (resting.empty() && pending_.empty() && awaiting_.empty()) return;
    const std::vector<feet::OnScreen> actors = feet::onScreen(played_, level, places_);
    if (!resting.empty()) feetOf(resting, actors, at(frame) + ", as it came to rest after a script made it", true);
    // Those that came to rest out of view, while they stay at rest.
    for (auto w = awaiting_.begin(); w != awaiting_.end();) {
        const auto a = std::find_if(actors.begin(), actors.end(), [&](const feet::OnScreen& o) { return o.serial == w->serial; });
        const bool atRest = a != actors.end() && played_.steady(a->slot) >= feet::kSteadyFrames;
        const feet::Footing f = atRest ? feet::footing(session_, played_, *painter_, *a, actors) : feet::Footing{};
        if (atRest && f.outOfView && ++w->frames < kAwaitFrames) {
            ++w;
            continue;
        }
        if (f.measured) feetOf({*a}, actors, w->moment + " (measured " + std::to_string(w->frames) + " frames on, in view)", false);
        w = awaiting_.erase(w);
    }
    for (auto p = pending_.begin(); p != pending_.end();) {
        ++p->frames;
        ++again_;
        const auto a = std::find_if(actors.begin(), actors.end(), [&](const feet::OnScreen& o) { return o.serial == p->serial; });
        const feet::Footing f = a == actors.end() ? feet::Footing{} : feet::footing(session_, played_, *painter_, *a, actors);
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
      << " rests of actors a script made; " << measured_ << " characters measured on their floors (" << again_
      << " looks again)";
    for (const auto& [why, n] : unmeasured_) o << "; " << n << " not measured: " << why;
    return o.str();
}

}  // namespace chain
