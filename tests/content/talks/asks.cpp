/*
 * Cuts a condition into tokens, checks that its shape can be read, then works down from the whole
 * expression to its terms, editing the save record in place. makeHold starts a Solver, whose run()
 * does the shape check before make() touches the record. make() calls itself on smaller pieces
 * with the truth value it wants, and at a term flips a bit (bitOf) or stores a word (compare). No
 * tree is stored: a sub-expression is a half-open range [b, e) of token indexes. The recursion
 * shares the record, the list of changes and the last error.
 */
#include "tests/content/talks/asks.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace talks {

namespace {

using savedata::SaveRecord;

// A save word an expression reads by name: where it lies and how wide it is.
struct Word {
    const char* name;
    size_t offset, size;
};
// The field's own name becomes the text to match, so a condition must spell a word exactly as
// SaveRecord does. A word left out of the table is refused as not made from the save.
#define WORD(w) Word{#w, offsetof(SaveRecord, w), sizeof(SaveRecord::w)}
constexpr Word kWords[] = {
    WORD(outpostStage),   WORD(outpostFlags),     WORD(laserDrillStage), WORD(croxcoFlags),    WORD(zanduniaFlags),
    WORD(rumblyFlags),    WORD(wytchbergFlags),   WORD(totummyFlags),    WORD(resonarionFlags), WORD(lunarPenStage),
    WORD(prisonDayFlags), WORD(prisonDay),        WORD(zootelFlags),     WORD(echelonFlags),   WORD(xenolithStage),
    WORD(coreStage),      WORD(captureCount),     WORD(shardBoxesBroken), WORD(switchFlags),   WORD(fishKindsCaught),
    WORD(modeFlags),      WORD(albyVisits),
};
#undef WORD

const Word* wordNamed(const std::string& name) {
    for (const Word& w : kWords)
        if (name == w.name) return &w;
    return nullptr;
}

uint64_t read(const SaveRecord& r, const Word& w) {
    // Starts at zero because a word narrower than 8 bytes fills just the low bytes. A word wider
    // than 8 would overrun v.
    uint64_t v = 0;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r) + w.offset, w.size);  // little-endian, as the record is
    return v;
}
// Stores the low w.size bytes of v and drops what lies above them.
void write(SaveRecord& r, const Word& w, uint64_t v) {
    std::memcpy(reinterpret_cast<uint8_t*>(&r) + w.offset, &v, w.size);
}

// A bit of the record: of a bit set (quests, pickups, friends) or of a word.
struct Bit {
    uint8_t* bytes;
    size_t count;  // bytes
    // Counted from the low bit of the first byte: bit 11 is bit 3 of byte 1. In a little-endian
    // word that is also bit 11 of its value, so flag(word, 11) and a mask of 2048 mean the same
    // bit.
    int64_t n;
    bool valid() const { return n >= 0 && static_cast<size_t>(n) < count * 8; }
    bool get() const { return valid() && (bytes[n / 8] >> (n % 8) & 1); }
    // Has no range check of its own: make() asks valid() first, since n comes straight from the
    // condition's text and could point outside the bytes.
    void put(bool on) const {
        if (on)
            bytes[n / 8] = static_cast<uint8_t>(bytes[n / 8] | 1u << (n % 8));
        else
            bytes[n / 8] = static_cast<uint8_t>(bytes[n / 8] & ~(1u << (n % 8)));
    }
};

std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            // Names and numbers are cut alike, so 0x1F stays one token; number() tells them apart
            // later by the first digit.
            size_t j = i;
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
            out.push_back(text.substr(i, j - i));
            i = j;
        } else {
            // Pairs are looked for before a character stands alone, so "a && b" has one operator
            // while the mask in "prisonDay & 2" stays a single "&".
            static const char* const kTwo[] = {"&&", "||", "==", "!=", "<=", ">="};
            std::string op(1, c);
            for (const char* two : kTwo)
                if (text.compare(i, 2, two) == 0) op = two;
            out.push_back(op);
            i += op.size();
        }
    }
    return out;
}

// The expression read into a tree and made true (or false) term by term.
class Solver {
public:
    Solver(const std::string& text, SaveRecord& record) : toks_(tokens(text)), record_(record), text_(text) {}

    Asked run() {
        Asked a;
        // Stops early at a stray ")" or ",", and goes one past the end when a "(" is never closed,
        // so any result but the exact token count means unreadable text.
        const size_t end = skipOr(0);
        if (end != toks_.size()) return fail("cannot read '" + text_ + "'");
        if (!make(0, toks_.size(), true)) return fail(error_);
        a.set = set_;
        return a;
    }

private:
    std::vector<std::string> toks_;
    SaveRecord& record_;
    std::string text_, set_, error_;

    // Hands back the changes noted so far as well: terms of an "&&" made before the failing one
    // stay in the record.
    Asked fail(const std::string& e) const { return Asked{false, set_, e}; }

    // Where the expression (or the operand) that starts at i ends.
    size_t skipPrimary(size_t i) const {
        if (i >= toks_.size()) return i;
        if (toks_[i] == "!" || toks_[i] == "-") return skipPrimary(i + 1);
        if (toks_[i] == "(") return closing(i) + 1;
        // A name followed by "(" is a call and is stepped over with its arguments, which bitOf()
        // reads later.
        if (i + 1 < toks_.size() && toks_[i + 1] == "(") return closing(i + 1) + 1;
        return i + 1;
    }
    size_t closing(size_t open) const {
        int depth = 0;
        for (size_t i = open; i < toks_.size(); ++i) {
            depth += toks_[i] == "(" ? 1 : toks_[i] == ")" ? -1 : 0;
            if (depth == 0) return i;
        }
        // Unclosed: callers add one, which gives an index past the end that run() refuses.
        return toks_.size();
    }
    // Checks the shape alone, operand and operator in turn; which operator it is does not matter
    // here.
    size_t skipOr(size_t i) const {
        while (i < toks_.size()) {
            i = skipPrimary(i);
            if (i >= toks_.size() || toks_[i] == ")" || toks_[i] == ",") return i;
            ++i;  // an operator
        }
        return i;
    }

    // The top-level pieces of [b, e) joined by op.
    std::vector<std::pair<size_t, size_t>> split(size_t b, size_t e, const char* op) const {
        std::vector<std::pair<size_t, size_t>> parts;
        size_t start = b;
        for (size_t i = b; i < e;) {
            if (toks_[i] == op) {
                parts.emplace_back(start, i);
                start = ++i;
            } else {
                // Steps over a bracketed group or a call whole, so operators inside it do not
                // split this level.
                i = skipPrimary(i);
                if (i < e && toks_[i] != "&&" && toks_[i] != "||") ++i;  // a comparison's operator
            }
        }
        // The last piece is added even when op never occurred, so one part means "nothing to
        // split". A trailing operator leaves an empty piece, which make() reports.
        parts.emplace_back(start, e);
        return parts;
    }

    // The tokens as the description writes them: "flag(echelonFlags, 3)".
    std::string text(size_t b, size_t e) const {
        std::string out;
        for (size_t i = b; i < e; ++i) {
            const std::string& t = toks_[i];
            const bool glued = i == b || t == "(" || t == ")" || t == "," || toks_[i - 1] == "(" || toks_[i - 1] == "!";
            out += (glued ? "" : " ") + t;
        }
        return out;
    }

    std::optional<int64_t> number(size_t b, size_t e) const {
        if (e == b + 2 && toks_[b] == "-") {
            const auto n = number(b + 1, e);
            return n ? std::optional<int64_t>(-*n) : std::nullopt;
        }
        if (e != b + 1 || toks_[b].empty() || !std::isdigit(static_cast<unsigned char>(toks_[b][0])))
            return std::nullopt;
        // Base 0 follows the prefix, so 0x10 is 16; reading stops at the first character that is
        // no digit, so 3u is 3.
        return static_cast<int64_t>(std::stoll(toks_[b], nullptr, 0));
    }

    // A bit term: quest(N), active(N), has(N), friend(N), mission, flag(word, N).
    std::optional<Bit> bitOf(size_t b, size_t e) {
        const std::string& head = toks_[b];
        auto arrayBit = [&](uint8_t* bytes, size_t count) -> std::optional<Bit> {
            // In "quest ( 76 )" the number sits between b + 2 and the closing bracket at e - 1. A
            // minus is read too, and the negative bit then fails valid().
            const auto n = number(b + 2, e - 1);
            if (e - b < 4 || toks_[b + 1] != "(" || !n) return std::nullopt;
            return Bit{bytes, count, *n};
        };
        if (head == "quest") return arrayBit(record_.questDone, sizeof record_.questDone);
        if (head == "active") return arrayBit(record_.questActive, sizeof record_.questActive);
        if (head == "has") return arrayBit(record_.pickupHave, sizeof record_.pickupHave);
        if (head == "friend") return arrayBit(record_.friendBits, sizeof record_.friendBits);
        // The bare word mission stands for bit 0 of modeFlags.
        if (head == "mission" && e == b + 1) return Bit{&record_.modeFlags, sizeof record_.modeFlags, 0};
        if (head == "flag" && e - b == 6 && toks_[b + 1] == "(" && toks_[b + 3] == ",") {
            const Word* w = wordNamed(toks_[b + 2]);
            const auto n = number(b + 4, e - 1);
            if (!w || !n) return std::nullopt;
            return Bit{reinterpret_cast<uint8_t*>(&record_) + w->offset, w->size, *n};
        }
        return std::nullopt;
    }

    void note(const std::string& what) { set_ += (set_.empty() ? "" : ", ") + what; }

    // [b, e) made `want`; false with error_ when it cannot be.
    bool make(size_t b, size_t e, bool want) {
        if (b >= e) return error_ = "an empty term in '" + text_ + "'", false;
        // An `||` made true and an `&&` made false need one of their terms
        // (the first that can be made); the other way round, all of them.
        for (const char* op : {"||", "&&"}) {
            // "||" is tried first and so binds looser: "a && b || c" splits into "a && b" and "c",
            // and the first of these is split at "&&" one call deeper.
            const auto terms = split(b, e, op);
            if (terms.size() == 1) continue;
            // Wanting "a && b" false is like wanting "!a || !b" true, so one term is enough there
            // too.
            const bool oneOf = want == (op[0] == '|');
            if (!oneOf) {
                for (const auto& [tb, te] : terms)
                    if (!make(tb, te, want)) return false;
                return true;
            }
            // The whole record is kept because an alternative can fail half made: in "(quest(1) &&
            // other) || has(2)" quest(1) is already set when the unknown name fails, and must be
            // undone before has(2) is tried.
            const SaveRecord before = record_;
            const std::string noted = set_;
            for (const auto& [tb, te] : terms) {
                if (make(tb, te, want)) return true;
                record_ = before;
                set_ = noted;
            }
            return false;
        }
        // Passes the opposite wish down: "!(quest(3) || has(5))" wanted true becomes the bracket
        // wanted false, so both bits are cleared.
        if (toks_[b] == "!") return make(b + 1, e, !want);
        // The bracket must close at the last token; in "(a) == (b)" the first one closes earlier
        // and is no wrapper.
        if (toks_[b] == "(" && closing(b) == e - 1) return make(b + 1, e - 1, want);
        if (e == b + 1 && (toks_[b] == "true" || toks_[b] == "false")) {
            if ((toks_[b] == "true") == want) return true;
            return error_ = "'" + text_ + "' can never be made " + (want ? "true" : "false"), false;
        }
        if (const auto bit = bitOf(b, e)) {
            if (!bit->valid()) return error_ = "'" + text(b, e) + "' names no bit of the save", false;
            // A bit that is already right is not noted, so the list holds changes alone.
            if (bit->get() != want) {
                bit->put(want);
                note(text(b, e) + (want ? "" : " clear"));
            }
            return true;
        }
        // A save word compared with a number.
        const size_t op = skipPrimary(b);
        if (op + 1 < e) {
            const Word* w = op == b + 1 ? wordNamed(toks_[b]) : nullptr;
            const auto n = number(op + 1, e);
            if (w && n) return compare(*w, toks_[op], *n, want, text(b, e));
        }
        // A word standing alone is true when it is not zero; wanted true from 0 it becomes 1.
        if (op == e && op == b + 1 && wordNamed(toks_[b])) return compare(*wordNamed(toks_[b]), "!=", 0, want, text(b, e));
        return error_ = "'" + text(b, e) + "' is not made from the save", false;
    }

    bool compare(const Word& w, const std::string& op, int64_t n, bool want, const std::string& term) {
        const int64_t v = static_cast<int64_t>(read(record_, w));
        const auto holds = [&](int64_t x) {
            if (op == "==") return x == n;
            if (op == "!=") return x != n;
            if (op == "<") return x < n;
            if (op == "<=") return x <= n;
            if (op == ">") return x > n;
            if (op == ">=") return x >= n;
            return false;
        };
        // Wanted true, a word of 1 masked with 2 becomes 3; wanted false, 3 becomes 1. The bits
        // outside the mask are kept.
        if (op == "&") {
            // Bits of the word: all of them cleared, or all of them set.
            if (((v & n) != 0) == want) return true;
            const int64_t x = want ? v | n : v & ~n;
            write(record_, w, static_cast<uint64_t>(x));
            note(std::string(w.name) + " = " + std::to_string(x));
            return true;
        }
        // Refused before holds() is asked: it answers false for an unknown operator, which would
        // pass as success when false is wanted.
        if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
            return error_ = "'" + term + "' is not made from the save", false;
        if (holds(v) == want) return true;
        // The largest value the word can hold: 255 for one byte. Eight bytes are handled apart
        // because a shift by 64 is undefined.
        const uint64_t most = w.size >= 8 ? UINT64_MAX : (uint64_t{1} << (w.size * 8)) - 1;
        // One of these three meets any of the six comparisons, wanted true or false, if the word
        // can hold it. "outpostStage > 11" wanted true rejects 11 and stores 12; "> 255" on a
        // one-byte word finds nothing and fails.
        for (const int64_t x : {n, n + 1, n - 1}) {
            if (x < 0 || static_cast<uint64_t>(x) > most || holds(x) != want) continue;
            write(record_, w, static_cast<uint64_t>(x));
            note(std::string(w.name) + " = " + std::to_string(x));
            return true;
        }
        return error_ = "'" + term + "' cannot be made " + (want ? "true" : "false"), false;
    }
};

}  // namespace

Asked makeHold(const std::string& condition, SaveRecord& record) {
    if (condition.empty()) return {};
    return Solver(condition, record).run();
}

}  // namespace talks
