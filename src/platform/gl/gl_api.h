// The GL headers of the platform: desktop OpenGL through libepoxy, or WebGL2 (OpenGL ES 3.0) in the
// browser build. The drawing core uses only what both offer.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
