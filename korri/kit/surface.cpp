/*
 * Defines the shared drawing surface zeroed, so its palette pointer starts null.
 */
#include "korri/kit/surface.h"

TSurface m4_surface = {};
