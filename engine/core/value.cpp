#include "engine/core/value.h"

namespace mw {

int argInt(const Arg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&a)) {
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
  if (auto* f = std::get_if<float>(&a)) return std::to_string(*f);
  if (auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
  return {};
}

}  // namespace mw
