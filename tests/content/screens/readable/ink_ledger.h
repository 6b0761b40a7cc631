// Inside a probe module: the ink ledger, the text engine's observer
// (korri/tte/observer.h) that keeps, for every text written, which pixels of
// video memory it inked and whether they still hold its ink.
//
// A text is what one writer call puts down, joined with the writes that go
// on at the cursor where it stopped in the same context and surface (a line
// revealed letter by letter, a text written a character at a time, a name
// and the description after it). A pixel another text writes over while it
// still shows this one's ink counts against this one ("overwritten"); a
// pixel changed by anything else (an erase, the art put back) no longer
// belongs to it, and a text most of whose pixels went that way is gone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/content/screens/readable/ink_record.h"

namespace readable::ledger {

// Starts watching the text engine (idempotent).
void watch();

// Forgets every text (a new scene's pictures will replace them: what they
// leave in video memory may pass for theirs).
void forget();

// Drops the pixels whose ink something else replaced; a probe calls it at the
// start of every frame (the snapshot and every writer call do it too).
void sweep();

// The texts on the surfaces now: at most `max` records into `out` and their
// pixels into `pixels` (at most `maxPixels`, the records' firstPixel index
// them); returns the number of texts (more than `max` when some did not fit).
int32_t snapshot(TextRecord* out, int32_t max, InkPixel* pixels, int32_t maxPixels);

// The texts on the surfaces now whose glyphs are those of `text` (as the game
// hands it to a writer: glyph codes, markup groups, line breaks), or of a
// copy of it turned for a left-to-right writer: the byte of video memory of
// each one's first pixel that shows (its TextRecord's firstPixel).
std::vector<uint32_t> firstPixelsOf(const char* text);

// The texts on the surfaces now that were written on the surface (its
// pixels from `surface` on) with their first line's top in [y0, y1): the
// byte of video memory of each one's first pixel that shows.
std::vector<uint32_t> firstPixelsOn(const uint8_t* surface, int y0, int y1);

// The characters a writer lays down for `text` (as the game hands it to a
// writer), as the records spell them (UTF-8), without markup groups, line
// breaks and tabs.
std::string charactersOf(const char* text);

}  // namespace readable::ledger
