// The characters of the played game, for a probe that plays the story as a
// player does (the chained playthrough's): every actor's sprite entries and
// the hero's kept as they draw, so that the feet census's measure
// (tests/content/feet/played.h) and the check of who a line's speaker is and
// where the dialogue box stands can look at them between frames. The probe
// calls recordPlayedDraws() after each of its frames; the test reaches the
// rest through these exports:
//   playedActors(slots, max)  the slots of the actors that drew sprite entries
//                             in the last frame, in the pool's order; how many
//   playedSprites(slot, words, max), playedBody(slot, xywh), playedCamera(xy)
//                             as the feet probe's feetSprites, feetBody,
//                             feetCamera
//   playedMeasuring(slot)     the actor whose feet are measured next: no floor
//                             of its own in playedFloor
//   playedFloor(x, y0, y1, feet, slope)
//                             as the feet probe's feetFloor
//   playedKind(slot)          the name of the actor's kind
//   playedSteady(slot)        frames its body's height has not changed
//   playedSerial(slot)        the actor's number, counted from 1 in the order
//                             the actors were first seen drawing
//   playedMadeAt(slot, xy)    where its body was in the first frame it drew
//                             (pixels, its top left): where it was made
//   playedComingToRest(frames, slots, max)
//                             the slots of the actors whose bodies have kept
//                             their height for just that many frames, drawn
//                             on the screen or not; how many
//   playedEntity(slot)        the index of the level's entity record its
//                             spawner made it from; -1 for one a script made
//   playedRides(slot)         the kind of the actor it rides (one of the
//                             characters the game lets ride a vehicle), or nil
//   playedHero(words, max)    the sprite entries the hero drew in the last
//                             frame; how many
//   playedPlant(kind, sink, leaveAfter)
//                             a test's plant: every actor of the kind named
//                             (nil: none) drawn `sink` pixels lower than it
//                             draws itself, and destroyed once it has been
//                             drawn at rest for `leaveAfter` frames running
//                             (0: never)
//   playedSpeaker(avatar, tag)
//                             whether the dialogue box is up; the speaker its
//                             portrait shows and the name of its name tag's
//                             text
// Who a line's speaker is, by its name tag: speakers.cpp.
#pragma once

namespace feetprobe {

// Keeps what the actors and the hero draw from the next frame on (a level
// opens systems of its own: called after each frame).
void recordPlayedDraws();
// Keeps the text id of every line said (speakers.cpp; a level's open may
// reset the steps' state: recordPlayedDraws sets it again).
void watchLines();

}  // namespace feetprobe
