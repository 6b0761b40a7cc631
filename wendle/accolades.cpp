/*
 * Counts what two players do during a mission and turns the counts into one award each. The inc
 * functions write to the shared state, getAccolades compares the two records through collect,
 * varies the candidate weights a little at random and picks the heaviest, and putAccoladeText
 * formats the chosen line. That last step reads the same counters again, so the records must not
 * be reset between choosing the awards and writing their texts.
 */
#include "accolades.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "drune/translations/translations.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "korri/utils.h"

namespace accolades {

State state = {};

namespace {

// The weight starts as a raw score that may exceed 1; getAccolades clamps it and adds the random
// part before comparing.
struct Candidate {
    double weight;
    uint16_t award;  // TextId
};

// The longest list collect can build: kills, shards, unharmed, one of the two shooting awards,
// distance, jumps and the fallback. A new award there needs a larger value here, as the arrays are
// written without a bounds check.
constexpr int kMaxCandidates = 7;
constexpr int64_t kFewShots = 10;  // at most this many: no shooting award
constexpr int64_t kOtherFewShots = 2;

// Returns null for an index other than 0 or 1, which the callers test before use.
AccoladeStats* stats(int player) {
    return player == 0 || player == 1 ? &state.accoladeStats[player] : nullptr;
}

// A zero divisor gives 0, so a player without shots counts as having no accuracy.
double ratio(int64_t a, int64_t b) { return b == 0 ? 0.0 : static_cast<double>(a) / static_cast<double>(b); }
double pixels(int32_t distance) { return distance / 256.0; }

std::string statsText(const AccoladeStats& s) {
    char line[160];
    std::snprintf(line, sizeof line, "kills %lld, shards %lld, deaths %lld, shots %lld, hits %lld, jumps %lld, distance %d",
                  static_cast<long long>(s.kills), static_cast<long long>(s.shards), static_cast<long long>(s.deaths),
                  static_cast<long long>(s.shots), static_cast<long long>(s.hits), static_cast<long long>(s.jumps),
                  s.distance);
    return line;
}

std::string candidatesText(const Candidate* list, int n) {
    std::string text = "candidates";
    for (int i = 0; i < n; ++i) {
        char one[48];
        std::snprintf(one, sizeof one, "%s %s %.3f", i ? "," : ":", drune::translations::name(list[i].award),
                      list[i].weight);
        text += one;
    }
    return text;
}

// The candidates of player p against the other player q, in order.
int collect(int p, bool unharmedTaken, Candidate* out) {
    const AccoladeStats& me = state.accoladeStats[p];
    const AccoladeStats& other = state.accoladeStats[1 - p];
    int n = 0;
    // Each score is scaled so that 1.0 marks a strong result: 7 kills weigh 0.7, while 12 weigh
    // 1.2 and are later clamped to 1.0. A tie gives neither player the award.
    if (me.kills > other.kills) out[n++] = {static_cast<double>(me.kills) / 10, txtAccMostBeasties};
    if (me.shards > other.shards) out[n++] = {static_cast<double>(me.shards) / 100, txtAccMostShards};
    // The award goes on one list at most: the player collected second is refused it if the first
    // already has it.
    if (me.deaths == 0 && !unharmedTaken) out[n++] = {1.0, txtAccUnharmed};
    // Accuracy is tried first, and the number of shots counts only if accuracy does not win. With
    // 15 hits of 20 against 9 of 10, 0.75 loses to 0.9, so the 20 shots earn the other award at 20
    // / 10 = 2.0, clamped later.
    if (me.shots > kFewShots && other.shots >= kOtherFewShots) {
        if (ratio(me.hits, me.shots) > ratio(other.hits, other.shots))
            out[n++] = {ratio(me.hits, me.shots), txtAccBestShot};
        else if (other.shots < me.shots)
            out[n++] = {ratio(me.shots, other.shots), txtAccMostShots};
    }
    // 6000 pixels weigh 0.3, and the cap of 0.6 is reached at 12000. The lower bound covers a
    // distance that has become negative.
    if (other.distance < me.distance)
        out[n++] = {std::min(std::max(pixels(me.distance) / 20000, 0.0), 0.6), txtAccFurthestTravel};
    if (other.jumps < me.jumps) out[n++] = {static_cast<double>(me.jumps) / 50, txtAccMostJumps};
    // Added unconditionally, so the list is never empty and getAccolades may start from its first
    // entry.
    out[n++] = {0.1, p == 1 ? txtAccNothingRorovaze : txtAccNothingDeduver};
    return n;
}

}  // namespace

void moduleInit() { state = {}; }
WENDLE_MODULE(540, accolades, moduleInit)
WENDLE_MODULE_STATE(accolades, state)

void resetAccolades() { state = {}; }

void incKillsStat(int player) {
    if (auto* s = stats(player)) ++s->kills;
}
void incDeathsStat(int player) {
    if (auto* s = stats(player)) ++s->deaths;
}
void incShotsStat(int player) {
    if (auto* s = stats(player)) ++s->shots;
}
void incHitsStat(int player) {
    if (auto* s = stats(player)) ++s->hits;
}
void incJumpsStat(int player) {
    if (auto* s = stats(player)) ++s->jumps;
}
void incShardsStat(int player, int64_t amount) {
    if (auto* s = stats(player)) s->shards += amount;
}
void incDistanceStat(int player, uint32_t amount) {
    // The sum is made in unsigned arithmetic, where overflow wraps, because signed overflow would
    // be undefined.
    if (auto* s = stats(player)) s->distance = static_cast<int32_t>(static_cast<uint32_t>(s->distance) + amount);
}

void getAccolades(uint16_t out[2]) {
    // The random order decides who may claim the unharmed award when neither player died.
    const int first = (korri::utils::prngStep() & 1) ? 0 : 1;
    Candidate candidates[2][kMaxCandidates];
    int counts[2] = {};
    bool unharmedTaken = false;
    for (int p : {first, 1 - first}) {
        counts[p] = collect(p, unharmedTaken, candidates[p]);
        for (int i = 0; i < counts[p]; ++i) unharmedTaken |= candidates[p][i].award == txtAccUnharmed;
        korri::logf("%s%d%s", "Player ", p, ":");
        korri::logf("%s", statsText(state.accoladeStats[p]).c_str());
        korri::logf("%s", candidatesText(candidates[p], counts[p]).c_str());
        for (int i = 0; i < counts[p]; ++i) {
            // With k from 0 to 20 this adds -0.10 to +0.10. It comes after the clamp, so a final
            // weight may lie outside 0..1, and after the log lines, which show the raw scores.
            const int k = korri::utils::randomBelow(21);
            candidates[p][i].weight = std::clamp(candidates[p][i].weight, 0.0, 1.0) + (k - 10) / 100.0;
        }
    }
    for (int p = 0; p < 2; ++p) {
        const Candidate* best = &candidates[p][0];
        for (int i = 1; i < counts[p]; ++i) {
            const Candidate& c = candidates[p][i];
            // Equal weights go to the higher text id, so the result does not depend on the order
            // of the list.
            if (c.weight > best->weight || (c.weight == best->weight && c.award > best->award)) best = &c;
        }
        out[p] = best->award;
    }
}

void putAccoladeText(char* buffer, size_t capacity, int player, uint16_t award) {
    if (!buffer || capacity == 0) return;
    const AccoladeStats zero{};
    // An invalid player index is shown with zero counters instead of reading outside the array.
    const AccoladeStats& s = stats(player) ? *stats(player) : zero;
    const char* text = drune::translations::getText(award);
    switch (award) {
        case txtAccBestShot:
            // Whole per cent, rounded down: 2 hits of 3 shots give 66. No shots gives 0 and avoids
            // the division.
            korri::posprintf::format(buffer, capacity, text, static_cast<int>(s.shots ? s.hits * 100 / s.shots : 0));
            break;
        case txtAccFurthestTravel:
            korri::posprintf::format(buffer, capacity, text, static_cast<int>(s.distance / 256));
            break;
        case txtAccMostShots:
            korri::posprintf::format(buffer, capacity, text, static_cast<int>(s.shots));
            break;
        case txtAccMostJumps:
            korri::posprintf::format(buffer, capacity, text, static_cast<int>(s.jumps));
            break;
        default:
            // The text is passed as an argument, so a percent sign in it is not taken as a format
            // directive.
            korri::posprintf::format(buffer, capacity, "%s", text);
            break;
    }
}

}  // namespace accolades
