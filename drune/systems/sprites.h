// Free-standing animated sprites (menu icons, figures of in-engine
// cutscenes): each takes its tiles and palette bank when made, plays its
// animation, is drawn every frame by the sprite list system, and gives
// everything back when its last reference goes. The system is open while it
// has users.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/types.h"

namespace drune::systems::sprites {

struct Sprite {
    Sprite* next;
    uint32_t attr0;  // low half: attribute-0 bits; high half: y as last set
    uint32_t attr1;  // low half: attribute-1 bits; high half: x as last set
    uint32_t attr2;  // bits 0..10 first tile, bits 16..20 palette bank
    types::Vec2f position;  // screen position of the top-left corner, 24.8
    anims::AnimState anim;
    uint16_t graphic;
    int64_t frameOffset;  // added to the animation's frame numbers
    int64_t refs;
};

// A counted reference to a sprite; the last one to go destroys it.
class SpriteRef {
public:
    SpriteRef() = default;
    explicit SpriteRef(Sprite* adopted) : s_(adopted) {}  // takes over one reference
    SpriteRef(const SpriteRef& o) : s_(o.s_) { retain(); }
    SpriteRef(SpriteRef&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    SpriteRef& operator=(SpriteRef o) noexcept {
        Sprite* old = s_;
        s_ = o.s_;
        o.s_ = old;  // the old sprite is released as `o` goes
        return *this;
    }
    ~SpriteRef() { reset(); }
    void reset();
    Sprite* get() const { return s_; }
    Sprite* operator->() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }

private:
    void retain() {
        if (s_) ++s_->refs;
    }
    Sprite* s_ = nullptr;
};

struct SpritesState {
    Sprite* head = nullptr;  // the sprites in drawing order
    Sprite* tail = nullptr;
    uint16_t usages = 0;     // holders of the sprite system (acquire/release)
    System* spriteSys = nullptr;
    bool operator==(const SpritesState&) const = default;
};
extern SpritesState state;

inline constexpr auto& head = state.head;
inline constexpr auto& tail = state.tail;
inline constexpr auto& usages = state.usages;
inline constexpr auto& spriteSys = state.spriteSys;

// Counts a user; the first one opens the system (order 230, suspendable).
void acquire();
// Uncounts a user (none: nothing); the last one closes the system.
void release();

SpriteRef newSprite(uint16_t graphic, types::Vec2f position, uint16_t animation, int64_t frameOffset);

// Forgets the system (module start); sprites still referenced stay valid.
void moduleInit();

}  // namespace drune::systems::sprites
