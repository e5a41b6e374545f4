#pragma once
// Skips a test that needs what only a native build has: the browser build's engine tests run
// under node, where file locks do nothing, FIFOs and child processes do not exist, and
// everyone is root.
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define MW_NATIVE_ONLY(what) GTEST_SKIP() << "native only: " << (what)
#else
#define MW_NATIVE_ONLY(what) static_cast<void>(0)
#endif
