/*
 * Judges a played story by what its frames show, reading the game through a probe bound to the
 * session's module. At a spoken line it finds the speaker's actors, paints each alone, and seeks a
 * visible pixel of the upper body above the dialogue box; a failing line may be excused by a named
 * table row. Lines and script ends also send the on-screen characters through one feet
 * measurement, which does not fail a character at once but queues it. The per-frame step then
 * works through two queues, those waiting to come into view and those whose feet were off the
 * floor, until each is settled. Counts kept along the way feed the closing reports, and what is
 * still queued for its feet is judged on destruction.
 */
#include "tests/scripts/chain/onstage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <span>
#include <sstream>
#include <string_view>
#include <vector>

#include "tests/harness/harness.h"
#include "tests/harness/picture.h"
#include "tests/scripts/chain/unseen.h"

namespace chain {

namespace {

constexpr int kScreenW = 320, kScreenH = 180;
constexpr uint16_t kBg0On = 0x0100;           // DISPCNT: the first background layer shown
constexpr int32_t kHero = -1, kRecord = -2;  // the hero's slot (feet::painted); a speaker's record with no actor

// The first screen row the dialogue box paints in each column of the
// screen (kScreenH where it paints none): the dialogue overlay's layer (the
// first background, which systems/overlay/dialogue.cpp sets up: its control,
// its offsets, its map and tiles) painted alone as the game set it up.
std::vector<int> boxTops(const hw::SharedHardwareBlock& block, feet::Painter& painter) {
    // Columns start at kScreenH, one past the last row, so where no box is painted a pixel on any
    // row 0..179 counts as above it.
    std::vector<int> tops(kScreenW, kScreenH);
    if (!(block.reg16(hw::reg::DISPCNT) & kBg0On)) return tops;
    const feet::Painted box = painter.paintLayer(block, 0);
    for (int x = 0; x < kScreenW; ++x)
        for (int y = box.top; box.any && y <= box.bottom; ++y)
            if (box.at(x, y)) {
                // Rows are walked downwards, so the first painted one is the column's top and the
                // rest need no look.
                tops[static_cast<size_t>(x)] = y;
                break;
            }
    return tops;
}

// A character as the table of those gone early names it.
std::string goneOne(const std::string& kind, int32_t record, int32_t x, int32_t y) {
    return kind + (record >= 0 ? " of the level's record " + std::to_string(record) : std::string(" a script made")) +
           ", first drawn at " + std::to_string(x) + "," + std::to_string(y);
}

// Cuts the line to 60 bytes and turns its newlines into spaces, so a failure message stays on one
// line; the dots appear when something was cut off.
std::string quoted(const std::string& line) {
    std::string out = line.substr(0, 60);
    std::replace(out.begin(), out.end(), '\n', ' ');
    return "\"" + out + (line.size() > 60 ? "...\"" : "\"");
}

}  // namespace

// A failed bind is reported but does not stop construction: bound_ stays false, and the per-moment
// methods then return at once instead of calling an unbound probe.
Onstage::Onstage(harness::Session& session, const char* pictures)
    : session_(session), pictures_(pictures), painter_(std::make_unique<feet::Painter>()) {
    bound_ = played_.bind(PROBE_MODULE);
    if (!bound_) ADD_FAILURE() << "the chain's probe has not the played probe's functions (tests/content/feet/probe/played_probe.h)";
    places_ = feet::scriptPlaces(FEET_PROBE_MODULE);
    if (places_.empty()) ADD_FAILURE() << "the feet census's script places could not be read from " << FEET_PROBE_MODULE;
    if (pictures_) std::filesystem::create_directories(pictures_);
}

// Those still looked at again when the play ends are judged on the frames
// they had.
Onstage::~Onstage() {
    // A failure here may still take a picture, so the session must outlive this object. Those
    // still awaiting their view are not judged; summary() lists them as not measured yet.
    for (const Pending& p : pending_)
        if (!excuseGone(p))
            fail(p.moment + ": " + p.first + "; so in each of the " + std::to_string(p.frames) +
                 " frames it had before the play ended (" + which(p) + ")");
}

void Onstage::plant(const char* kind, int sink, int leaveAfter) {
    if (bound_) played_.plant(kind, sink, leaveAfter);
}

// Just the pointers are kept, not the text, so both strings must stay alive while this leg is
// played, and the chapter's into the destructor, which still compares and prints it.
void Onstage::leg(const char* chapter, const char* leg) {
    chapter_ = chapter;
    leg_ = leg;
}

std::string Onstage::at(int frame) const { return std::string(chapter_) + ", " + leg_ + ", frame " + std::to_string(frame); }

// Chapter, kind, record and the place it was made must all match. The chapter is the one being
// played when the character is judged, not when its feet were first found off the floor. The count
// is kept by the row's index, so a table set through goneEarlyNames must be in place before
// anything is excused.
bool Onstage::excuseGone(const Pending& p) {
    const std::span<const GoneEarly> names = goneEarly_;
    for (size_t i = 0; i < names.size(); ++i)
        if (chapter_ == std::string_view(names[i].chapter) && p.kind == names[i].kind && p.record == names[i].record &&
            p.madeX == names[i].x && p.madeY == names[i].y) {
            ++goneExcused_[i];
            return true;
        }
    return false;
}

std::string Onstage::which(const Pending& p) { return goneOne(p.kind, p.record, p.madeX, p.madeY); }

// The number runs on through the whole play rather than starting again with each chapter, so names
// do not collide: a first failure in a chapter "day one" gives onstage-day_one-1.png, and the next
// one ends in -2 whatever its chapter.
void Onstage::keepPicture() {
    if (!pictures_) return;
    std::string chapter = chapter_;
    std::replace(chapter.begin(), chapter.end(), ' ', '_');
    harness::writePng(std::string(pictures_) + "/onstage-" + chapter + "-" + std::to_string(++failures_) + ".png",
                      session_.picture());
}

// ADD_FAILURE does not leave the function or end the test, so the play goes on and later failures
// are reported too.
void Onstage::fail(const std::string& message) {
    ADD_FAILURE() << message;
    keepPicture();
}

// The feet are measured before the speaker is judged, so a line that fails or is excused has still
// had its characters looked at. A line ends in one of three ways: seen, excused by a row, or
// failed.
void Onstage::atLine(const std::string& line, int level, int frame) {
    if (!bound_) return;
    const std::string where = at(frame);
    ++lines_;
    int32_t avatar = 0;
    const char* tag = nullptr;
    const bool up = played_.speaker(&avatar, &tag);
    const int32_t id = played_.line();
    const std::string said = std::string(tag ? tag : "?") + " (speaker " + std::to_string(avatar) + ") says line " +
                             std::to_string(id) + " " + quoted(line);
    // bodies holds an x and a y for each speaker, hence twice the size. The loop further down
    // reads n entries of these arrays, so n must stay within kMaxSpeakers.
    constexpr int kMaxSpeakers = 16;
    int32_t hero = 0, slots[kMaxSpeakers], bodies[kMaxSpeakers * 2];
    const char* kinds[kMaxSpeakers];
    const int32_t n = played_.speakerActors(&hero, slots, kinds, bodies, kMaxSpeakers);
    const std::vector<feet::OnScreen> actors = level >= 0 ? feet::onScreen(played_, level, places_) : std::vector<feet::OnScreen>{};
    if (level >= 0) feetOf(actors, actors, where + ", at the line " + quoted(line), false);
    // Negative means the tag has no row in the speakers' table, which differs from 0, a known tag
    // with no actor here. It fails before the unseen lines are consulted, so no name there can
    // excuse it.
    if (n < 0) {
        fail(where + ": " + said + ": its name tag names no one in the speakers' table (tests/content/feet/probe/speakers.cpp)");
        return;
    }
    const std::vector<int> tops = up ? boxTops(session_.block(), *painter_) : std::vector<int>(kScreenW, kScreenH);
    int32_t camera[2];
    played_.probe.camera(camera);
    // Whether one of the speaker's actors is seen above the box, and what
    // the frame shows of each when none is.
    bool shown = false;
    // Gathers why each candidate was not seen; it is read only if the line ends up failing.
    std::ostringstream unseen;
    // Sets shown and returns at the first pixel that proves the actor visible; every other way out
    // adds a reason to unseen.
    auto look = [&](int32_t slot, const std::string& who) {
        if (slot == kRecord) {
            unseen << "; " << who << ": the level's record of it made no actor now (the camera at " << camera[0] << ","
                   << camera[1] << ")";
            return;
        }
        // alone holds all that its sprites paint, p just those pixels the frame really shows.
        // Keeping both tells an actor that draws nothing from one that is drawn but covered.
        const feet::Painted alone = feet::painted(session_, played_, *painter_, slot);
        const feet::Painted p = feet::shownInFrame(session_, played_, *painter_, slot, alone);
        unseen << "; " << who;
        if (!alone.any) {
            unseen << ": nothing of it drawn (the camera at " << camera[0] << "," << camera[1] << ")";
            return;
        }
        if (!p.any) {
            unseen << ": its sprites, on the screen's rows " << alone.top << ".." << alone.bottom
                   << ", not seen in the frame (drawn over, or behind the level)";
            return;
        }
        // The upper third is taken from the whole picture, not from its visible part, so a covered
        // head cannot shift it down. With sprites on rows 60..90, head is 60 + 30 / 3 = 70; if the
        // frame shows the actor from row 75 on, the loop below does not run and it counts as not
        // seen.
        const int head = alone.top + (alone.bottom - alone.top) / 3;
        int boxTop = kScreenH;
        for (int y = p.top; y <= std::min(head, p.bottom); ++y)
            for (int x = 0; x < kScreenW; ++x) {
                if (!p.at(x, y)) continue;
                // Strictly above: a pixel on the box's own top row does not count. The comparison
                // is made column by column, since the box's top may differ between columns.
                if (y < tops[static_cast<size_t>(x)]) {
                    shown = true;
                    return;
                }
                // Keeps the highest box row over the pixels tried, for the message; it stays at
                // kScreenH, 180, when the upper third had no visible pixel.
                boxTop = std::min(boxTop, tops[static_cast<size_t>(x)]);
            }
        unseen << ": seen on the screen's rows " << p.top << ".." << p.bottom << " of " << alone.top << ".."
               << alone.bottom << ", nothing of its upper third (down to row " << head << ") above the box's top row over it, "
               << boxTop;
    };
    // The hero is tried first, and the loop over the other actors stops as soon as one is shown,
    // so one visible speaker is enough.
    if (level >= 0 && hero) look(kHero, "the hero");
    for (int32_t i = 0; level >= 0 && i < n && !shown; ++i)
        look(slots[i], std::string(kinds[i]) + (slots[i] == kRecord ? " (the record at " : " (body's centre ") +
                           std::to_string(bodies[i * 2]) + "," + std::to_string(bodies[i * 2 + 1]) + ")");
    // Being seen comes before being excused: a row naming this line is not counted then, and
    // unneeded() will list it if it excuses nothing else.
    if (shown) {
        ++seen_;
        return;
    }
    // No body could be seen here, either because no level is loaded or because the tag names
    // neither the hero nor an actor or record. It changes the wording of the failure, not the
    // verdict.
    const bool voice = level < 0 || (!hero && n == 0);
    const std::span<const Unseen> names = unseenLines();
    // A row must match chapter, tag and line number together, and a line without a tag cannot be
    // excused. The first matching row takes the count.
    for (size_t i = 0; i < names.size(); ++i)
        if (chapter_ == std::string_view(names[i].chapter) && tag && std::strcmp(names[i].tag, tag) == 0 &&
            names[i].line == id) {
            ++excused_[i];
            return;
        }
    if (voice)
        fail(where + ": " + said + (level < 0 ? ", outside a level" : "") +
             ": no actor of the level is its speaker, and no unseen line names it a voice (tests/scripts/chain/unseen.cpp)");
    else
        fail(where + ": " + said + ", its speaker not seen above the dialogue box" + unseen.str());
}

// An end outside a level is still counted, though there are no characters to measure.
void Onstage::atScriptEnd(int level, int frame) {
    if (!bound_) return;
    ++ends_;
    if (level < 0) return;
    const std::vector<feet::OnScreen> actors = feet::onScreen(played_, level, places_);
    feetOf(actors, actors, at(frame) + ", at the end of a script", false);
}

// Measures the characters in these, while onScreen is handed to the measure as the full set around
// them. Anything that is not a character is passed over without a count. The flag resting allows a
// character out of view to be queued in awaiting_; without it such a one is just counted as
// unmeasured.
void Onstage::feetOf(const std::vector<feet::OnScreen>& these, const std::vector<feet::OnScreen>& onScreen,
                     const std::string& moment, bool resting) {
    for (const feet::OnScreen& a : these) {
        if (!a.character) continue;
        const feet::Footing f = feet::footing(session_, played_, *painter_, a, onScreen);
        if (!f.measured) {
            // One that came to rest out of view is measured once it is in view.
            if (resting && f.outOfView) {
                awaiting_.push_back({a.slot, a.serial, a.kind, moment, 0});
                continue;
            }
            // Keeps the text after the first "): " of the reason, dropping what stands before it,
            // so that equal reasons add up under one key for the kind.
            ++unmeasured_[a.kind + ": " + f.what.substr(f.what.find("): ") + 3)];
            continue;
        }
        ++measures_;
        measured_[a.kind].insert(a.serial);
        const bool looking =
            std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.serial == a.serial; });
        // Feet off the floor do not fail yet; the character goes to pending_ for more looks. One
        // already queued or already judged is not queued again, so a character is reported at most
        // once, however many moments find it so.
        if (!f.holds && !looking && !failed_.count(a.serial)) {
            int32_t made[2] = {};
            played_.madeAt(a.slot, made);
            pending_.push_back({a.serial, a.kind, moment, f.what, 0, a.entity, made[0], made[1]});
        }
    }
}

// Must run once per played frame, because the waiting times are counted in calls. Outside a level
// it returns first, so the queues and their counts stand still. What feetOf queues here is looked
// at again further down in the same call.
void Onstage::afterFrame(int level, int frame) {
    if (!bound_ || level < 0) return;
    const std::vector<feet::OnScreen> resting = feet::cameToRest(played_, level, places_);
    rested_ += static_cast<int>(resting.size());
    // The actors on screen are gathered only when something has just come to rest or is still
    // queued.
    if (resting.empty() && pending_.empty() && awaiting_.empty()) return;
    const std::vector<feet::OnScreen> actors = feet::onScreen(played_, level, places_);
    if (!resting.empty()) feetOf(resting, actors, at(frame) + ", as it came to rest after a script made it", true);
    // Those that came to rest out of view, while they stay at rest.
    for (auto w = awaiting_.begin(); w != awaiting_.end();) {
        const auto a = std::find_if(actors.begin(), actors.end(), [&](const feet::OnScreen& o) { return o.serial == w->serial; });
        // Still there and at rest, drawn on the screen or not.
        const bool there = played_.serial(w->slot) == w->serial;
        // The serial is compared because the slot alone does not prove that the same actor is
        // still in it.
        const bool atRest = there && played_.steady(w->slot) >= feet::kSteadyFrames;
        const bool drawn = atRest && a != actors.end();
        // Where the actor is not drawn, an empty Footing takes the place of a look; the branches
        // below rely on its not counting as measured.
        const feet::Footing f = drawn ? feet::footing(session_, played_, *painter_, *a, actors) : feet::Footing{};
        // The count rises only while it rests unseen. With kAwaitFrames at 600, looks 1 to 599
        // keep it waiting and the 600th falls through to be counted as having stayed out of view.
        if (atRest && (!drawn || f.outOfView) && ++w->frames < kAwaitFrames) {
            ++w;
            continue;
        }
        // The measure is repeated through feetOf so that the counts and pending_ are kept as for
        // any other moment. Passing false for resting matters: feetOf then adds nothing to
        // awaiting_, which would invalidate the iterator of this loop.
        if (f.measured)
            feetOf({*a}, actors, w->moment + " (measured " + std::to_string(w->frames) + " frames on, in view)", false);
        else
            ++unmeasured_[w->kind + ": came to rest out of view, and " +
                          (!there            ? "went before it was in view"
                           : !atRest         ? "moved on before it was in view"
                           : !drawn || f.outOfView ? "stayed out of view " + std::to_string(kAwaitFrames) + " frames"
                                             : f.what.substr(f.what.find("): ") + 3))];
        w = awaiting_.erase(w);
    }
    for (auto p = pending_.begin(); p != pending_.end();) {
        // Counted before the look, so the first look again is frame 1, and the look that brings
        // the count to feet::kMeasureFrames is the last.
        ++p->frames;
        ++again_;
        const auto a = std::find_if(actors.begin(), actors.end(), [&](const feet::OnScreen& o) { return o.serial == p->serial; });
        const feet::Footing f = a == actors.end() ? feet::Footing{} : feet::footing(session_, played_, *painter_, *a, actors);
        // A single look with the feet on the floor settles it, even the last one.
        if (f.measured && f.holds) {
            p = pending_.erase(p);
            continue;
        }
        if (f.measured && p->frames < feet::kMeasureFrames) {
            ++p;
            continue;
        }
        // Gone, or on its way by its own motion, before its frames were done:
        // judged on the frames it had, unless named.
        failed_.insert(p->serial);
        // The serial was marked as failed just above, so an excused character is not queued again
        // either. Only one that could no longer be measured may be excused; one measured to the
        // end of its frames fails whatever the table says.
        if (!f.measured && excuseGone(*p)) {
            p = pending_.erase(p);
            continue;
        }
        if (f.measured)
            fail(p->moment + ": " + p->first + "; so still after " + std::to_string(p->frames) + " frames");
        else
            fail(p->moment + ": " + p->first + "; so in each of the " + std::to_string(p->frames) +
                 " frames it had before it went (" +
                 (a == actors.end() ? std::string("gone from the screen") : f.what.substr(f.what.find("): ") + 3)) +
                 "), and no row of those gone early names it (" + which(*p) + ")");
        p = pending_.erase(p);
    }
}

// The lines judged include the failed ones, which are not given a number of their own: 40 judged,
// 37 seen and 2 excused means 1 failed. Characters are counted once each by serial, looks as often
// as they were made.
std::string Onstage::summary() const {
    std::ostringstream o;
    int excused = 0, measured = 0;
    for (const auto& [i, n] : excused_) excused += n;
    for (const auto& [kind, ones] : measured_) measured += static_cast<int>(ones.size());
    o << lines_ << " lines judged: " << seen_ << " with their speaker seen above the box, " << excused
      << " excused by name";
    const std::span<const Unseen> names = unseenLines();
    // The map is ordered by row index, so comparing with its first key opens the bracket once and
    // puts semicolons between the rest.
    for (const auto& [i, n] : excused_)
        o << (i == excused_.begin()->first ? " (" : "; ") << names[i].tag << " line " << names[i].line << ": " << n;
    if (!excused_.empty()) o << ")";
    const std::span<const GoneEarly> gone = goneEarly_;
    for (const auto& [i, n] : goneExcused_)
        o << "; " << n << " gone early, not judged: " << goneOne(gone[i].kind, gone[i].record, gone[i].x, gone[i].y)
          << " (\"" << gone[i].why << "\")";
    o << "; " << ends_ << " scripts' ends; " << rested_ << " rests of actors a script made; " << measured
      << " characters measured on their floors (" << measures_ << " looks, " << again_ << " looks again)";
    for (const auto& [why, n] : unmeasured_) o << "; " << n << " not measured: " << why;
    for (const Awaiting& w : awaiting_) o << "; 1 not measured yet: " << w.kind << ": came to rest out of view, still out of view";
    for (const Pending& p : pending_) o << "; 1 looked at again yet: " << p.kind << ", its feet off its floor so far";
    return o.str();
}

// Without a bound probe it returns a message rather than an empty string, since empty means that
// every speaker has a row.
std::string Onstage::untabled(int count) const {
    std::string out;
    for (int32_t avatar = 0; bound_ && avatar < count; ++avatar) {
        const char* kinds = nullptr;
        if (!played_.nameTagRow(avatar, &kinds)) out += " " + std::to_string(avatar);
    }
    return bound_ ? out : "the played probe is not bound";
}

// Looks the kind up without inserting it, so asking for one that was not measured gives 0 and
// leaves the summary unchanged.
int Onstage::measured(const std::string& kind) const {
    const auto k = measured_.find(kind);
    return k == measured_.end() ? 0 : static_cast<int>(k->second.size());
}

// Meant to be asked once the chapter has been played, as a row not yet used is listed too. Rows
// are told apart by index, so of two identical rows the second is listed, the first having taken
// the counts. An excuse granted in the destructor comes too late to be seen here.
std::string Onstage::unneeded(const std::string& chapter) const {
    std::string out;
    const std::span<const Unseen> names = unseenLines();
    for (size_t i = 0; i < names.size(); ++i)
        if (chapter == names[i].chapter && !excused_.count(i))
            out += std::string("\n  ") + names[i].tag + " line " + std::to_string(names[i].line) + " (\"" + names[i].why +
                   "\"): its speaker was seen, or the line never said";
    const std::span<const GoneEarly> gone = goneEarly_;
    for (size_t i = 0; i < gone.size(); ++i)
        if (chapter == gone[i].chapter && !goneExcused_.count(i))
            out += "\n  " + goneOne(gone[i].kind, gone[i].record, gone[i].x, gone[i].y) + ", gone early (\"" + gone[i].why +
                   "\"): it did not go before its feet met its floor";
    return out;
}

}  // namespace chain
