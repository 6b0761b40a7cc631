// The one translation unit that compiles the Ogg Vorbis decoder. Its own
// warnings are silenced for this file in CMakeLists.txt.
//
// The decoder fills its CRC table again on every open, which races with
// decoders that seek on other threads (the same values, but a race all the
// same). Here the definition keeps its body under another name and every call
// fills the table once only: the definition is the one place that passes
// `void`.
static void velmoVorbisCrcOnce();
#define VELMO_VORBIS_CRC_PICK(name, ...) name
#define crc32_init(...) VELMO_VORBIS_CRC_PICK(__VA_OPT__(velmoVorbisCrcFill, ) velmoVorbisCrcOnce)(__VA_ARGS__)

#include <stb/stb_vorbis.h>

#undef crc32_init

static void velmoVorbisCrcOnce() {
    static const bool filled = (velmoVorbisCrcFill(), true);
    (void)filled;
}
