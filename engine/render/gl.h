#pragma once
// The GL API: libepoxy's loader on the desktop; in the browser, WebGL 2 as GLES 3.0.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
