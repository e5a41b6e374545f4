/*
 * Converts an Arg to the type a callee wants, whatever it holds. Each converter tries the held
 * types in turn, and an empty Arg or unreadable text ends as 0, false or empty text instead of an
 * exception. Floats become text through formatFloat.
 */
#include "engine/core/value.h"

#include <charconv>

namespace mw {

int argInt(const Arg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* f = std::get_if<float>(&a)) {
    // Out-of-range float to int is undefined; clamp instead.
    if (!(*f == *f)) return 0;
    // As a float this limit is 2147483648, so the test catches the first value too big for int;
    // the next float below, 2147483520, still casts.
    if (*f >= 2147483647.0f) return 2147483647;
    if (*f <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(*f);
  }
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&a)) {
    // stoi takes a leading number, so "12px" gives 12; text without one, or beyond int, throws and
    // becomes 0.
    try { return std::stoi(*s); } catch (...) { return 0; }
  }
  return 0;
}

float argFloat(const Arg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1.0f : 0.0f;
  if (auto* s = std::get_if<std::string>(&a)) {
    try { return std::stof(*s); } catch (...) { return 0; }
  }
  return 0;
}

bool argBool(const Arg& a) {
  if (auto* b = std::get_if<bool>(&a)) return *b;
  if (auto* s = std::get_if<std::string>(&a)) return *s == "true" || *s == "1";
  return argInt(a) != 0;
}

std::string argString(const Arg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&a)) return formatFloat(*f);
  if (auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
  return {};
}

}  // namespace mw

namespace mw {

std::string formatFloat(float f) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

}  // namespace mw
