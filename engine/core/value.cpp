/*
 * Turns the loosely typed argument of a call by name into the type the callee wants, and floats
 * into text. Conversions do not report failure: what cannot be read becomes zero, false or empty
 * text. Float arguments asked for as text go through the same formatter as other float text, so
 * both look alike.
 */
#include "engine/core/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mw {

int argInt(const Arg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* f = std::get_if<float>(&a)) {
    // Out-of-range float to int is undefined; clamp instead.
    if (!(*f == *f)) return 0;
    // As a float this limit rounds up to 2147483648, so the test catches every value too large for
    // the cast below, which drops the fraction: -2.7 becomes -2.
    if (*f >= 2147483647.0f) return 2147483647;
    if (*f <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(*f);
  }
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&a)) {
    // Leading digits are enough, so "12abc" gives 12. Text without a number, or with one too large
    // for int, throws and gives 0 rather than a clamped value.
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
  // Only these two spellings are true: the text "2" is false although the int 2 is true.
  if (auto* s = std::get_if<std::string>(&a)) return *s == "true" || *s == "1";
  // Goes through the truncating conversion, so 0.5 is false, as are NaN and an empty argument.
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
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  return shortestFloatText(f);  // this C++ library has no float std::to_chars
#else
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
#endif
}

std::string shortestFloatText(float f) {
  if (std::isnan(f)) return std::signbit(f) ? "-nan" : "nan";
  if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
  if (f == 0) return std::signbit(f) ? "-0" : "0";
  // The fewest significant digits that read back as f (printf rounds correctly).
  char buf[64];
  // Nine significant digits tell any two floats apart, so the last round always has a text that
  // reads back.
  for (int precision = 0; precision < 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  std::string text(buf);
  std::string sign = text[0] == '-' ? "-" : "";
  std::size_t e = text.find('e');
  // "1.2e-05" gives exponent -5 and, below, digits "12".
  int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits;
  for (std::size_t i = sign.size(); i < e; ++i)
    if (text[i] != '.') digits += text[i];
  // Those digits written plain or with an exponent, whichever is shorter (plain on a tie).
  std::string scientific = sign + digits[0] + (digits.size() > 1 ? "." + digits.substr(1) : "");
  std::snprintf(buf, sizeof buf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += buf;
  std::string plain = sign;
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) {
    // Digits "12" with exponent -5 give "0.000012", which loses to the shorter "1.2e-05"; 0.5
    // needs no extra zeros and stays plain.
    plain += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (count <= exponent + 1) {
    // A whole number is written exactly, as the C++ library does, not zero-padded.
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(f));
    plain = buf;
  } else {
    // The point goes after exponent + 1 digits: "125" with exponent 1 becomes "12.5".
    plain += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." + digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  return plain.size() <= scientific.size() ? plain : scientific;
}

}  // namespace mw
