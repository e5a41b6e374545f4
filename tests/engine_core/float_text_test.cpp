// The float text fallback (for C++ libraries without float std::to_chars) writes what
// std::to_chars writes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/value.h"

namespace {

#if !defined(_LIBCPP_VERSION) || _LIBCPP_VERSION >= 14000
// Without a precision, std::to_chars gives the shortest text that reads back to the same float. It
// writes no terminator, so the string is built from the two pointers.
std::string native(float f) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  return ec == std::errc() ? std::string(buf, end) : "?";
}

TEST(ShortestFloatText, MatchesToCharsOnChosenValues) {
  const float cases[] = {0.5f, 3, -3, 100000, 1e10f, 1.2e-5f, 123456789.0f, 0.1f, 1.0f / 3, 1e-30f, 3.4e38f, -0.0f,
                         std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::max(), 1e7f, 1e16f, 0.001f, 0.0001f, 16777216.0f, 2.5e-3f};
  for (float f : cases) EXPECT_EQ(mw::shortestFloatText(f), native(f)) << native(f);
}

TEST(ShortestFloatText, MatchesToCharsOverManyFloats) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 rng(29);
  std::uniform_int_distribution<std::uint32_t> bits;
  int checked = 0;
  for (int i = 0; i < 100000; ++i) {
    std::uint32_t b = bits(rng);
    float f;
    // Random bits rather than random numbers spread the values over the whole exponent range,
    // subnormals included. Infinities and NaNs turn up too and are skipped.
    std::memcpy(&f, &b, sizeof f);
    if (!std::isfinite(f)) continue;
    ASSERT_EQ(mw::shortestFloatText(f), native(f)) << "bits " << b;
    ++checked;
  }
  // Game-sized values too: positions, times, prices.
  std::uniform_real_distribution<float> game(-2000.0f, 2000.0f);
  for (int i = 0; i < 50000; ++i) {
    float f = game(rng);
    ASSERT_EQ(mw::shortestFloatText(f), native(f));
  }
  // Fails if every pattern was skipped and nothing was compared.
  EXPECT_GT(checked, 0);
}
#endif

// Stands outside the library check above, so the fallback is tested even where there is no float
// std::to_chars to compare with.
TEST(ShortestFloatText, ReadsBack) {
  for (float f : {0.5f, 1e-30f, 123.456f, -7.25e20f}) EXPECT_EQ(std::strtof(mw::shortestFloatText(f).c_str(), nullptr), f);
}

}  // namespace
