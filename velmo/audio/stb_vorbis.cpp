// The one translation unit that compiles the Ogg Vorbis decoder. Its own
// warnings are silenced for this file in CMakeLists.txt.
#include <stb/stb_vorbis.h>
