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

}  // namespace mw
