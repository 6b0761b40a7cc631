/*
 * Runs one hand's burgers from the first dropped item to the finished stack leaving the screen.
 * updateWave times the drops and starts the next burger; update moves the hand and its items, and
 * each falling item is judged when it reaches the stack. A judged top bun ends the burger: the
 * items pop one after another, wait, then slide to exitX, and once one is off screen updateWave
 * begins again. The items array is kept in drop order, which popping, filling choice and stacking
 * depend on.
 */
#include "minigames/burgergame/burger_hand.h"

#include <algorithm>
#include <cstdlib>

#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "minigames/burgergame/burger_waves.h"
#include "minigames/general/score_label.h"

namespace minigames::burgergame::burger_hand {

namespace {

namespace og = drune::systems::onegraphic;
namespace food = burger_food;
namespace waves = burger_waves;
namespace ind = minigames::general::minigame_indicator;
namespace labels = minigames::general::score_label;
namespace audio = drune::audio;
namespace rumbler = drune::systems::rumbler;

constexpr audio::Sfx kSfxPop = 47, kSfxBombDropped = 47, kSfxBombCaught = 59, kSfxPerfect = 66, kSfxMissed = 72,
                     kSfxBottomBun = 131, kSfxCaught = 133, kSfxDropped = 136, kSfxSwitch = 165;
constexpr int32_t kStackLift = 2560;     // the bottom bun rides ten pixels above the paws
constexpr int32_t kPlateTop = 22 * 256;  // the top of an empty plate below the hand's y
// Points are counted in 1/256: 1280 is the five on the penalty label and 2560 the ten on the
// reward label.
constexpr int32_t kPenalty = 1280, kItemPoints = 2560, kLabelSpeed = 512;
// Frames. A caught bomb topples the stack 20 frames later, when the countdown passes 110, and the
// next burger waits for the remaining 110.
constexpr int64_t kHold = 30, kToppleCountdown = 130, kToppleAt = 110, kBombExtraWait = 32;
constexpr uint32_t kFlipX = 0x1000;

int32_t randomBelow(int32_t n) { return korri::utils::randomBelow(n); }

void removeAt(BurgerHand* hand, int index) {
    // Shifts the later items down instead of swapping in the last one, because the order of the
    // array is the order of the stack.
    std::copy(hand->items + index + 1, hand->items + hand->itemCount, hand->items + index);
    hand->items[--hand->itemCount] = {};
}

void changeScore(BurgerHand* hand, int32_t delta) {
    if (hand->scoreCallback) hand->scoreCallback(delta);
}

// A label rising from the middle of the item's top edge.
void labelAt(const food::BurgerFood& item, uint8_t kind) {
    labels::addScoreLabel((item.x >> 8) + static_cast<int32_t>(item.xOffset) + 24, food::getTop(&item) >> 8, kind,
                          kLabelSpeed);
}

void penalise(BurgerHand* hand, food::BurgerFood& item, int32_t rumble) {
    food::flash(&item, food::vars.burgerFoodRedPalette, 5);
    labelAt(item, labels::slMinusFive);
    changeScore(hand, -kPenalty);
    rumbler::setRumble(hand->rumble, rumble, 12, 15, 0);
    hand->hurt = true;
}

void catchBomb(BurgerHand* hand, int index, int32_t topX) {
    food::BurgerFood& bomb = hand->items[index];
    hand->perfect = false;
    audio::playSound(kSfxBombCaught);
    audio::duckSong(102, 0, 4);
    // Stacked before the loop below, so the bomb flashes and topples along with the rest of the
    // stack.
    food::stackFood(&bomb, topX, food::fsStacked);
    penalise(hand, bomb, 256);
    hand->bombCaught = true;
    hand->toppleCountdown = kToppleCountdown;
    // Ends the drops of this wave; its top bun will not come, so the countdown has to start the
    // next burger.
    hand->itemsLeft = 0;
    for (int i = 0; i < hand->itemCount; ++i) {
        food::BurgerFood& item = hand->items[i];
        // Items dropped after the bomb hang still until the topple, so they are not judged against
        // a lost stack.
        if (i > index && item.state == food::fsFalling)
            food::setState(&item, food::fsResting);
        else if (item.state == food::fsStacked || item.state == food::fsStackedMissed)
            food::flash(&item, food::vars.burgerFoodRedPalette, 10);
    }
}

// Every item not already tumbling falls away with a push of speed.
void tumbleAll(BurgerHand* hand, int32_t baseSpeed, bool heavy) {
    for (int i = 0; i < hand->itemCount; ++i) {
        food::BurgerFood& item = hand->items[i];
        // An item already falling away keeps its own speed and direction.
        if (item.state == food::fsTumbling) continue;
        // Has to precede the velocity, which setState overwrites. With a base of -1280 the push is
        // -1280 to -768, three to five pixels a frame upward.
        food::setState(&item, food::fsTumbling);
        item.heavy = heavy;
        item.velocity = randomBelow(513) + baseSpeed;
        item.direction = randomBelow(2) ? 1 : -1;
    }
}

// A judged item: true when it was the top bun, which ends the burger.
bool judge(BurgerHand* hand, int index) {
    food::BurgerFood& item = hand->items[index];
    // Read before the item joins the stack, since a stacked item would take part in the search
    // itself.
    const int32_t topX = getTopOfStackFood(hand).x;
    const bool topBun = item.kind == food::bfTopBun;
    const bool caught = checkGoodStack(hand, &item);
    // Bombs reverse the rule: catching one costs points and the stack, while letting it pass costs
    // nothing and keeps the burger perfect.
    if (item.kind == food::bfBomb) {
        if (caught) {
            catchBomb(hand, index, topX);
        } else {
            food::dropFood(&item, topX);
            audio::playSound(kSfxBombDropped);
        }
        return false;
    }
    if (caught) {
        food::stackFood(&item, topX, food::fsStacked);
        audio::playSound(kSfxCaught);
        return topBun;
    }
    // A missed top bun is stacked anyway, so the burger can still end, but in a state that earns
    // nothing. Other missed items tumble away and the burger goes on without them.
    hand->perfect = false;
    audio::playSound(kSfxMissed);
    if (topBun)
        food::stackFood(&item, topX, food::fsStackedMissed);
    else
        food::dropFood(&item, topX);
    penalise(hand, item, 192);
    return topBun;
}

}  // namespace

void init(BurgerHand* hand, int32_t x, int32_t y, int32_t leftSpotX, int32_t rightSpotX, uint32_t pawFrame,
          bool flip, int32_t exitX, uint8_t handIndex, void (*scoreCallback)(int32_t)) {
    // Releases what an earlier init took before the fields are cleared, so hand must already be
    // initialised memory when it comes in.
    destroy(hand);
    *hand = {};
    hand->x = hand->stableX = x;
    hand->y = hand->stableY = y;
    hand->leftSpotX = leftSpotX;
    hand->rightSpotX = rightSpotX;
    hand->exitX = exitX;
    hand->handIndex = handIndex;
    hand->scoreCallback = scoreCallback;
    hand->spawnSide = 1;
    // Served with no items counts as finished, so burgerIsFinished is true before the first
    // burger.
    hand->served = true;
    og::setUp(&hand->sprite, korri::graphics::gfxBurgerPaws, x >> 8, y >> 8, 1);
    if (flip) hand->sprite.attr1 |= kFlipX;
    setFrame(hand, pawFrame);
    const int32_t middle = (leftSpotX + (rightSpotX - leftSpotX) / 2) >> 8;
    ind::initIndicator(middle + 16, 60, &hand->indicator);
    hand->rumble = rumbler::createRumble(-1);
}

void setFrame(BurgerHand* hand, uint32_t pawFrame) { og::setFrame(&hand->sprite, pawFrame & 1); }

void startLevel(BurgerHand* hand, uint8_t level) {
    hand->level = level;
    // startNextWave increments before it reads, so -1 leads to wave 0.
    hand->waveIndex = -1;
    hand->exhausted = false;
    resetStack(hand);
    startNextWave(hand);
}

// Only the target changes here; the hand travels there over the following updates. Choosing the
// current spot again makes no sound.
void switchState(BurgerHand* hand, uint8_t spot) {
    if (spot == hand->spot) return;
    hand->spot = spot;
    audio::playSound(kSfxSwitch);
}

void resetStack(BurgerHand* hand) {
    for (int i = 0; i < hand->itemCount; ++i) hand->items[i] = {};
    // The bottom bun starts at exitX and the spring in update pulls it across to the paws. It is
    // stacked from the start, so falling items have something to land on.
    hand->items[0] = food::initBurgerFood(hand->exitX, hand->y - kStackLift, food::bfBottomBun, food::fsStacked, 0);
    hand->itemCount = 1;
    audio::playSound(kSfxBottomBun);
    hand->served = false;
    // Holds until a miss or a caught bomb clears it; finishBurger reads it.
    hand->perfect = true;
}

void startNextWave(BurgerHand* hand) {
    ++hand->waveIndex;
    // A level outside the table uses the list of level 0.
    const uint8_t level = hand->level < waves::kLevelCount ? hand->level : 0;
    const waves::WaveList& list = waves::waveData[level][hand->handIndex & 1];
    const int64_t listed = static_cast<int64_t>(list.count);
    if (hand->waveIndex < listed) {
        const waves::BurgerWave& w = list.waves[hand->waveIndex];
        hand->itemsLeft = w.count;
        hand->startDelay = w.delay;
        hand->interval = w.interval;
        hand->spawnTimer = hand->interval;
        return;
    }
    if (level != waves::kEndlessLevel) {
        // Steps back onto the last wave, so repeated calls do not run the index up. exhausted then
        // keeps updateWave from starting another burger.
        hand->waveIndex = listed - 1;
        hand->exhausted = true;
        return;
    }
    // The endless level makes its burgers up: bigger and quicker as it goes.
    const int64_t index = hand->waveIndex;
    // At index 10 the burger gets 5 to 13 items; from index 15 on it gets 10 to 14.
    hand->itemsLeft = std::clamp<int64_t>(std::min<int64_t>(index, 15) + randomBelow(9) - 5, 5, 14);
    hand->startDelay = randomBelow(61);
    // At index 10 the gap between drops is 45 to 55 frames; from index 20 on it stays between 35
    // and 45.
    hand->interval = std::max<int64_t>(60 - index, 40) + randomBelow(11) - 5;
    hand->spawnTimer = hand->interval;
}

void addFood(BurgerHand* hand, uint8_t kind) {
    // A full array returns before the random draws and the side change, leaving both as they were.
    if (hand->itemCount >= kMaxItems) return;
    const uint32_t r1 = korri::utils::prngStep();
    const uint32_t r2 = korri::utils::prngStep();
    const int64_t side = hand->spawnSide;
    hand->spawnSide = -side;
    const int32_t x = ((r2 >> 14) & 1) ? hand->rightSpotX : hand->leftSpotX;
    const int32_t y = (kind == food::bfBomb ? -64 : -32) * 256;
    // The offset is one or two pixels and its side alternates from item to item, so a stack looks
    // slightly uneven without leaning one way.
    hand->items[hand->itemCount++] =
        food::initBurgerFood(x, y, kind, food::fsFalling, side * (1 + static_cast<int64_t>((r1 >> 14) & 1)));
    audio::playSound(kSfxDropped);
}

void updateWave(BurgerHand* hand) {
    bool nextWave = false;
    // While the countdown runs nothing else happens here. At zero the next burger starts without
    // the served test, which a bombed burger would not pass.
    if (hand->toppleCountdown > 0) {
        --hand->toppleCountdown;
        if (hand->toppleCountdown == kToppleAt) topple(hand);
        if (hand->toppleCountdown != 0) return;
        nextWave = true;
    }
    if (!nextWave) {
        if (hand->startDelay > 0) {
            --hand->startDelay;
            return;
        }
        if (hand->itemsLeft > 0) {
            // The interval also passes before the first item: with no start delay and an interval
            // of 40, it drops on the 40th call.
            if (--hand->spawnTimer > 0) return;
            --hand->itemsLeft;
            hand->spawnTimer = hand->interval;
            // The last item of a wave is its top bun, so the wave's count includes it.
            uint8_t kind = food::bfTopBun;
            if (hand->itemsLeft > 0) {
                kind = food::getFillingByPattern(getLastFoodType(hand), hand->level == waves::kEndlessLevel);
                // The next item is the top bun, so a middle bun here is exchanged for a vegetable
                // to keep two buns from meeting.
                if (hand->itemsLeft == 1 && kind == food::bfMiddleBun) {
                    static constexpr uint8_t kInstead[3] = {food::bfTomato, food::bfOnion, food::bfPickles};
                    kind = kInstead[randomBelow(3)];
                }
                if (kind == food::bfBomb) hand->spawnTimer += kBombExtraWait;
            }
            // A full plate loses the item, but it still counts as dropped.
            if (hand->itemCount <= kMaxItems - 1) addFood(hand, kind);
            return;
        }
        // All items are out; wait until the top bun has been judged and the stack has left.
        if (!hand->served || !getStackOffscreen(hand)) return;
    }
    if (hand->exhausted) return;
    // Empties the plate and clears served, so the new wave's items land on a fresh bottom bun.
    resetStack(hand);
    startNextWave(hand);
}

void update(BurgerHand* hand) {
    const int32_t target = hand->spot ? hand->rightSpotX : hand->leftSpotX;
    // The same damped spring as the items use, so the hand can swing past its spot before
    // settling.
    hand->velocity = (((((target - hand->x) * 51) >> 8) + hand->velocity) * 153) >> 8;
    hand->x += hand->velocity;
    // stableX moves at the hand's speed but stops at the target, giving the distance functions a
    // position without the overshoot.
    const int32_t step = std::abs(hand->velocity);
    if (hand->stableX < target)
        hand->stableX = std::min(hand->stableX + step, target);
    else
        hand->stableX = std::max(hand->stableX - step, target);
    int32_t itemsTarget = hand->x;
    // Runs before the items are updated below, which would take a popDelay of 0 to -1 before
    // popReady saw it. The hold counts down only once all items have finished popping.
    if (hand->served && updateStackPopAndReturnComplete(hand)) {
        if (hand->hold > 0) --hand->hold;
        if (hand->hold <= 0) itemsTarget = hand->exitX;
    }
    updateBurgerStack(hand, itemsTarget);
    for (int i = 0; i < hand->itemCount;) {
        // The index stays on a removal, because the next item has moved into this place.
        if (food::markedForDeath(&hand->items[i]))
            removeAt(hand, i);
        else
            ++i;
    }
    ind::update(&hand->indicator);
}

void updateBurgerStack(BurgerHand* hand, int32_t targetX) {
    // Every stacked item passes on about 95 percent of its stiffness, 51, 48, 45 and so on, so
    // higher items lag behind and the stack bends as the hand moves.
    int32_t stiffness = 51;
    bool finished = false;
    for (int i = 0; i < hand->itemCount; ++i) {
        food::BurgerFood& item = hand->items[i];
        food::update(&item, targetX, stiffness);
        if (item.state == food::fsStacked || item.state == food::fsStackedMissed || item.state == food::fsPopScheduled)
            stiffness = (stiffness * 243) >> 8;
        // The stack's top is measured again for each item, since one caught earlier in this loop
        // raises it. judge stands first so that it runs even when finished is already true.
        if (item.state == food::fsFalling && food::getBottom(&item) >= getTopOfStack(hand))
            finished = judge(hand, i) || finished;
    }
    // Left until after the loop, so all items have moved and been judged before their pops are
    // scheduled.
    if (finished) finishBurger(hand);
}

void finishBurger(BurgerHand* hand) {
    hand->served = true;
    hand->hold = kHold;
    if (hand->perfect) {
        ind::indicateGood(&hand->indicator);
        audio::playSound(kSfxPerfect);
        hand->perfectBurger = true;
    }
    int64_t delay = 0;
    for (int i = 0; i < hand->itemCount; ++i) {
        // Delays of 5, 10, 15 and so on make the stack pop from the bottom up, five frames apart.
        // Tumbling items are passed over.
        food::BurgerFood& item = hand->items[i];
        if (item.state == food::fsStacked || item.state == food::fsStackedMissed)
            food::schedulePop(&item, delay += 5);
    }
}

bool updateStackPopAndReturnComplete(BurgerHand* hand) {
    bool complete = true;
    for (int i = 0; i < hand->itemCount; ++i) {
        food::BurgerFood& item = hand->items[i];
        if (food::popReady(&item)) {
            audio::playSound(kSfxPop, 1024 + 50 * i);
            food::flash(&item, food::vars.burgerFoodGreenPalette, 10);
            // The bottom bun pops but pays nothing, since it was given and not caught.
            if (item.kind != food::bfBottomBun) {
                labelAt(item, labels::slPlusTen);
                changeScore(hand, kItemPoints);
            }
        }
        // An item still tumbling also counts as unfinished, so the stack does not leave until it
        // has dropped below the screen and been removed. An empty hand is complete.
        if (!food::popFinished(&item)) complete = false;
    }
    return complete;
}

void topple(BurgerHand* hand) { tumbleAll(hand, -1280, true); }

void kill(BurgerHand* hand) {
    // Keeps updateWave from starting another burger, while update goes on moving the items until
    // they have fallen out.
    hand->exhausted = true;
    hand->itemsLeft = 0;
    tumbleAll(hand, -768, false);
}

uint8_t getLastFoodType(const BurgerHand* hand) {
    if (hand->itemCount == 0) return food::bfTopBun;
    const uint8_t last = hand->items[hand->itemCount - 1].kind;
    // Looks past a bomb at the item before it, falling or stacked, so the pattern continues as if
    // the bomb were not there: patty then bomb gives patty.
    if (last == food::bfBomb && hand->itemCount > 1) return hand->items[hand->itemCount - 2].kind;
    return last;
}

int32_t getTopOfStack(const BurgerHand* hand) {
    // Smaller y is higher, hence the minimum. With the hand at y = 100 pixels an empty plate is at
    // 122 and the bottom bun's top at 100 - 10 + 22 = 112.
    int32_t top = hand->y + kPlateTop;
    for (int i = 0; i < hand->itemCount; ++i)
        if (hand->items[i].state == food::fsStacked) top = std::min(top, food::getTop(&hand->items[i]));
    return top;
}

food::BurgerFood getTopOfStackFood(const BurgerHand* hand) {
    const food::BurgerFood* best = nullptr;
    for (int i = 0; i < hand->itemCount; ++i) {
        const food::BurgerFood& item = hand->items[i];
        if (item.state == food::fsStacked && (!best || food::getTop(&item) > food::getTop(best))) best = &item;
    }
    if (best) return *best;
    // No plate under it (only while a stack tumbles): the paws' own place.
    food::BurgerFood none;
    none.x = hand->x;
    none.y = hand->y;
    return none;
}

int32_t stableDistanceToLeftLimit(const BurgerHand* hand) { return std::abs(hand->stableX - hand->leftSpotX); }
int32_t stableDistanceToRightLimit(const BurgerHand* hand) { return std::abs(hand->stableX - hand->rightSpotX); }

// Measured from the hand's swinging x, not stableX, and without the item's drawing offset; a
// distance of exactly kCatchReach still counts.
bool checkGoodStack(const BurgerHand* hand, const food::BurgerFood* item) {
    return std::abs(hand->x - item->x) <= kCatchReach;
}

bool getStackOffscreen(const BurgerHand* hand) {
    if (hand->itemCount == 0) return true;
    // One item past a side is enough; resetStack clears the others.
    for (int i = 0; i < hand->itemCount; ++i)
        if (food::offScreenSide(&hand->items[i])) return true;
    return false;
}

bool burgerIsFinished(const BurgerHand* hand) { return hand->served && getStackOffscreen(hand); }

void draw(BurgerHand* hand) {
    // The 24.8 position becomes whole pixels here, just before drawing.
    hand->sprite.x = hand->x >> 8;
    hand->sprite.y = hand->y >> 8;
    og::draw(&hand->sprite);
    for (int i = 0; i < hand->itemCount; ++i) food::draw(&hand->items[i]);
    ind::draw(&hand->indicator);
}

// Items need no release, because they hold no sprites of their own and draw from the food module's
// templates.
void destroy(BurgerHand* hand) {
    og::destroy(&hand->sprite);
    ind::destroy(&hand->indicator);
    rumbler::destroyRumble(hand->rumble);
}

}  // namespace minigames::burgergame::burger_hand
