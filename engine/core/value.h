#pragma once
// The one argument a method or routine may take when called by name.
#include <string>
#include <variant>

namespace mw {

using Arg = std::variant<std::monostate, int, float, bool, std::string>;

int argInt(const Arg& a);
float argFloat(const Arg& a);
bool argBool(const Arg& a);
std::string argString(const Arg& a);

/// The one float-to-text form of the game (log lines, texts): the shortest text that
/// reads back as the same float ("0.5", "1.2e-05", "3").
std::string formatFloat(float f);
/// The shortest text that reads back as `f`, plain or with an exponent as std::to_chars
/// writes it; for C++ libraries whose std::to_chars has no float form.
std::string shortestFloatText(float f);

}  // namespace mw
