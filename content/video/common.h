// Pieces the films share: hold-time schedules, star fields, shaded round
// bodies, and the checks every film makes of itself.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/fmv/film.h"

namespace footage {

using film::Picture;
using film::Pt;
using film::Rgb;

// Hold times as runs of (frames, hold).
std::vector<int> holds(std::initializer_list<std::pair<int, int>> runs);

// A film's frame count and total time (holds plus frames) must be what the
// scenes are timed against; throws with the film's name otherwise.
void checkTiming(const film::Film& f, int frames, int totalBlanks);

// A film from its palette (which must be full) and name.
film::Film makeFilm(const std::string& name, const film::Palette& pal);

// Stars: about `count` points over the rectangle, from the colours
// first..first+n-1 (dimmer ones more often); shifted left by `shift`
// pixels with wrap-around, so a moving field stays seamless.
void stars(Picture& p, int x, int y, int w, int h, int count, int first, int n, int seed, int shift = 0);

// A round body lit from the top left: tones first (darkest) .. first+n-1
// (lightest), in bands by the light's angle; the rim in the darkest tone.
void shadedEllipse(Picture& p, int cx, int cy, int rx, int ry, int first, int n);

// A small picture of w x h for a character or prop, drawn in its own
// coordinates and then placed with blit (transparent 0).
inline Picture sprite(int w, int h) { return Picture(w, h, 0); }

// Integer ease: value from a to b at step t of n (smooth in and out).
int ease(int a, int b, int t, int n);
// Linear: value from a to b at step t of n.
int lerp(int a, int b, int t, int n);

}  // namespace footage
