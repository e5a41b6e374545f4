// Field values from JSON: type checks, colours, vectors and object or component references.
#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/scene/scene_internal.h"

namespace mw::scenefile {

namespace {

// Turns one field's JSON value into a C++ value, or into a pointer to an object or component that
// is already built. Reads check the JSON type, and numbers their range; a mismatch goes through
// fail(), which records the message with document, object and field and returns false. Arrays and
// objects are walked through child readers, which extend the field name and pass their failure up
// to every parent. References are looked up with Load::resolve, so the objects must exist before
// any reference field is read.
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The caller has already checked is_number(). The range test comes before the cast because
// converting a double beyond float's range is undefined: 1e39 is a fine double but fails here.
bool JsonFieldReader::toFloat(const json& v, float& out) {
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return fail("number out of range");
  out = static_cast<float>(d);
  return true;
}

template <class V>
bool JsonFieldReader::readVec(V& out, std::size_t n, const char* shape) {
  // The length must match exactly. Elements are stored one by one, so after a failure at [1] `out`
  // already holds the new [0].
  if (!v_.is_array() || v_.size() != n) return expected(shape);
  for (std::size_t i = 0; i < n; ++i) {
    if (!v_[i].is_number()) return expected(shape);
    float f = 0;
    if (!toFloat(v_[i], f)) return false;
    out[static_cast<int>(i)] = f;
  }
  return true;
}

bool JsonFieldReader::expected(std::string_view what) {
  std::string got = v_.is_string() ? "the string " + qt(v_.get<std::string>()) : std::string(typeName(v_));
  return fail("wrong value type: expected " + std::string(what) + ", got " + got);
}

bool JsonFieldReader::read(bool& out) {
  if (!v_.is_boolean()) return expected("a bool");
  out = v_.get<bool>();
  return true;
}

bool JsonFieldReader::read(int& out) {
  // A float with no fractional part counts as an integer: 3.0 gives 3, while 3.5 is refused as the
  // wrong type rather than as out of range.
  if (v_.is_number_float()) {
    double d = v_.get<double>();
    if (std::floor(d) != d) return expected("an integer");
    if (d < INT_MIN || d > INT_MAX) return fail("integer out of range");
    out = static_cast<int>(d);
    return true;
  }
  // Must come before the signed branch, since is_number_integer() is also true for unsigned
  // values. Read as long long, 18446744073709551615 would wrap to -1 and pass the range check.
  if (v_.is_number_unsigned()) {
    if (v_.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)) return fail("integer out of range");
    out = static_cast<int>(v_.get<unsigned long long>());
    return true;
  }
  if (!v_.is_number_integer()) return expected("an integer");
  long long i = v_.get<long long>();
  if (i < INT_MIN || i > INT_MAX) return fail("integer out of range");
  out = static_cast<int>(i);
  return true;
}

bool JsonFieldReader::read(float& out) {
  if (!v_.is_number()) return expected("a number");
  return toFloat(v_, out);
}

bool JsonFieldReader::read(std::string& out) {
  if (!v_.is_string()) return expected("a string");
  out = v_.get<std::string>();
  return true;
}

bool JsonFieldReader::read(vec2& out) { return readVec(out, 2, "[x, y]"); }

bool JsonFieldReader::read(vec3& out) { return readVec(out, 3, "[x, y, z]"); }

bool JsonFieldReader::read(vec4& out) {
  if (v_.is_string()) {
    const std::string s = v_.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + qt(s));
    float c[4] = {0, 0, 0, 1};
    // Each pass takes two hex digits. "#FF8000" has 7 characters, so i runs 0 to 2 and "80" gives
    // 8 * 16 + 0 = 128, stored as 128 / 255, about 0.502. Alpha keeps its preset 1 unless a fourth
    // pair is written.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
      if (hi < 0 || lo < 0) return fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + qt(s));
      c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = vec4(c[0], c[1], c[2], c[3]);
    return true;
  }
  // Three numbers are taken as an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
  if (v_.is_array() && v_.size() == 3) {
    vec3 rgb(0);
    if (!readVec(rgb, 3, "[r, g, b, a]")) return false;
    out = vec4(rgb, 1);
    return true;
  }
  return readVec(out, 4, "[x, y, z, w] numbers (or a colour \"#RRGGBB\")");
}

bool JsonFieldReader::readObject(GameObject*& out) {
  if (!v_.is_string()) return expected("an object path");
  std::string why;
  out = load_.resolve(v_.get<std::string>(), spec_.base, why);
  if (!out) return fail(why);
  return true;
}

bool JsonFieldReader::readComponent(Component*& out, std::string_view wanted,
                                    const std::function<bool(Component&)>& test) {
  if (!v_.is_string()) return expected("a component path (\"Object/Path:Type\")");
  std::string ref = v_.get<std::string>();
  std::string path = ref, type;
  // Splits at the last colon: "Car/Wheel:Collider" gives path "Car/Wheel" and type "Collider".
  // With no colon, or nothing after it, `type` stays empty and the first live component that
  // passes `test` is taken.
  if (auto colon = ref.rfind(':'); colon != std::string::npos) {
    path = ref.substr(0, colon);
    type = ref.substr(colon + 1);
  }
  std::string why;
  GameObject* o = load_.resolve(path, spec_.base, why);
  if (!o) return fail(why);
  out = nullptr;
  for (auto& c : o->components()) {
    if (c->isDestroyed()) continue;
    if (!type.empty() && c->className() != type) continue;
    // A component of the named type that fails `test` ends the search with an error, because the
    // file asked for that type by name. Without a type, the search moves on to the next component.
    if (!test(*c)) {
      if (!type.empty()) return fail(qt(ref) + " is a " + type + ", not a " + std::string(wanted));
      continue;
    }
    out = c.get();
    break;
  }
  if (!out)
    return fail("reference " + qt(ref) + " does not resolve (no " + (type.empty() ? std::string(wanted) : type) +
                " component on " + qt(path) + ")");
  return true;
}

bool JsonFieldReader::fail(std::string_view reason) {
  // Only this reader's first failure is recorded, so a setter may call fail() again after a failed
  // read without adding a second message.
  if (!failed_) load_.error(spec_.doc, node_.path(), field_, std::string(reason));
  failed_ = true;
  // The whole field has failed, not just this part of it: one message is enough.
  for (JsonFieldReader* p = parent_; p; p = p->parent_) p->failed_ = true;
  return false;
}

bool JsonFieldReader::isNull() { return v_.is_null(); }

std::size_t JsonFieldReader::arraySize(bool& ok) {
  // `ok` tells an empty array (0, true) from a value that is no array (0, false, error recorded).
  ok = v_.is_array();
  if (!ok) expected("an array");
  return ok ? v_.size() : 0;
}

FieldReader& JsonFieldReader::nested(const json& v, std::string field) {
  // Child readers are held by pointer, so a reference returned earlier stays valid when the vector
  // grows. They live until this reader is destroyed.
  elements_.push_back(std::make_unique<JsonFieldReader>(load_, v, spec_, node_, std::move(field)));
  elements_.back()->parent_ = this;
  return *elements_.back();
}

FieldReader& JsonFieldReader::element(std::size_t i) {
  // Static because the child reader keeps a reference to its value. An index past the end reads as
  // null under its own name, such as "field[4]".
  static const json kNull;
  const json& e = v_.is_array() && i < v_.size() ? v_[i] : kNull;
  return nested(e, field_ + "[" + std::to_string(i) + "]");
}

// Follows how the number is written: 2 is Integer and 2.0 is Number, although read(int&) accepts
// both.
FieldReader::Kind JsonFieldReader::kind() {
  switch (v_.type()) {
    case json::value_t::boolean: return Kind::Bool;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return Kind::Integer;
    case json::value_t::number_float: return Kind::Number;
    case json::value_t::string: return Kind::String;
    case json::value_t::array: return Kind::Array;
    case json::value_t::object: return Kind::Object;
    default: return Kind::Null;
  }
}

std::vector<std::string> JsonFieldReader::keys(bool& ok) {
  ok = v_.is_object();
  if (!ok) {
    expected("an object");
    return {};
  }
  if (spec_.doc) {
    // The parsed object holds a repeated key only once, so repeats come from the document's
    // separate record. The first one is reported under its own name, and fail() on the nested
    // reader marks this reader failed too.
    if (auto& dups = duplicatesOf(spec_.doc->duplicates, v_); !dups.empty()) {
      ok = false;
      nested(v_, field_ + "." + dups.front()).fail("key written twice in one object (say it once)");
      return {};
    }
  }
  std::vector<std::string> out;
  out.reserve(v_.size());
  for (auto it = v_.begin(); it != v_.end(); ++it) out.push_back(it.key());
  return out;
}

FieldReader& JsonFieldReader::member(std::string_view key) {
  static const json kNull;
  const json* e = &kNull;
  if (v_.is_object())
    if (auto it = v_.find(key); it != v_.end()) e = &*it;
  return nested(*e, field_ + "." + std::string(key));
}

JsonFieldReader::~JsonFieldReader() = default;

}  // namespace mw::scenefile
