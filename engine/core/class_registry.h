#pragma once
// One table per component class: its scene fields, callable methods and routines.
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/value.h"

namespace mw {

/// Reads one scene field value; the scene loader implements it over its file format.
/// Each read returns false after recording an error that names file, object and field.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  virtual bool read(bool& out) = 0;
  virtual bool read(int& out) = 0;
  virtual bool read(float& out) = 0;
  virtual bool read(std::string& out) = 0;
  virtual bool read(vec2& out) = 0;
  virtual bool read(vec3& out) = 0;
  virtual bool read(vec4& out) = 0;  // colours: "#RRGGBB[AA]" or [r, g, b, a]
  virtual bool readObject(GameObject*& out) = 0;
  /// A component on the referenced object: `test` picks the kind wanted.
  virtual bool readComponent(Component*& out, std::string_view wanted,
                             const std::function<bool(Component&)>& test) = 0;
  /// What the value is, for fields that take one of several kinds.
  enum class Kind { Null, Bool, Integer, Number, String, Array, Object };
  virtual Kind kind() = 0;
  /// The keys of an object value (sorted); records an error when it is not an object.
  virtual std::vector<std::string> keys(bool& ok) = 0;
  /// The value under `key` of an object (null when absent), reported as "field.key".
  virtual FieldReader& member(std::string_view key) = 0;
  /// Records an error about this field (for custom fields) and returns false.
  virtual bool fail(std::string_view reason) = 0;
  virtual bool isNull() = 0;
  virtual std::size_t arraySize(bool& ok) = 0;
  virtual FieldReader& element(std::size_t i) = 0;
};

/// What a name-like string field names, which must exist once the scene is built.
enum class Names {
  Nothing,
  Sound,           // a clip under the sounds folder
  Image,           // a texture under the textures folder
  Tag,             // a tag some object of the scene carries
  NumberedObject,  // objects "<name>1", "<name>2", ...: the first must be there
};

struct FieldInfo {
  std::string name;
  bool required = false;
  Names names = Names::Nothing;
  std::function<bool(Component&, FieldReader&)> set;
  /// Names the field on reference members so a missing target is logged by name.
  std::function<void(Component&)> label;
  /// The object this field names is switched on by its component before anything in the
  /// level can make progress (a level start), so it may be inactive at load.
  bool bringsIn = false;
};

struct ClassInfo {
  std::string name;
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(Component&, const Arg&)>, std::less<>> methods;
  using RoutineMaker = std::function<Routine(Component&, const Arg&)>;
  std::map<std::string, RoutineMaker, std::less<>> routines;
  /// Puts the class's class-wide (static) state back to its first-use values.
  std::vector<std::function<void()>> classStateResets;
  /// Not empty: why an object carrying this class must be active when its scene loads.
  std::string activeAtLoad;
  const FieldInfo* field(std::string_view n) const;
};

enum class Field { Optional, Required };

/// The values a number field takes; a scene value outside is an error naming file, object
/// and field.
struct Range {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  static constexpr Range atLeast(double lo) { return {lo, std::numeric_limits<double>::infinity()}; }
  bool holds(double v) const { return v >= min && v <= max; }
  /// "must be 0 or more, got -1", "must be 0 to 60, got 61".
  std::string refusal(double v) const;
};

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };

template <class V>
bool readValue(FieldReader& r, V& out) {
  if constexpr (IsRef<V>::value) {
    using T = typename IsRef<V>::Target;
    if (r.isNull()) { out = nullptr; return true; }
    if constexpr (std::is_same_v<T, GameObject>) {
      GameObject* g = nullptr;
      if (!r.readObject(g)) return false;
      out = g;
      return true;
    } else {
      Component* c = nullptr;
      if (!r.readComponent(c, T::kClassName, [](Component& x) { return dynamic_cast<T*>(&x) != nullptr; }))
        return false;
      out = static_cast<T*>(c);
      return true;
    }
  } else if constexpr (IsVector<V>::value) {
    bool ok = true;
    std::size_t n = r.arraySize(ok);
    if (!ok) return false;
    out.clear();
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i)
      if (!readValue(r.element(i), out[i])) return false;
    return true;
  } else if constexpr (std::is_enum_v<V>) {
    int i = 0;
    if (!r.read(i)) return false;
    out = static_cast<V>(i);
    return true;
  } else {
    return r.read(out);
  }
}
}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  /// A scene field bound to member `m`.
  template <class V>
  ClassBuilder& field(std::string name, V T::*m, Field kind = Field::Optional) {
    FieldInfo f;
    f.name = name;
    f.required = kind == Field::Required;
    f.set = [m](Component& c, FieldReader& r) { return detail::readValue(r, static_cast<T&>(c).*m); };
    if constexpr (detail::IsRef<V>::value)
      f.label = [m, name](Component& c) { (static_cast<T&>(c).*m).setField(name); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// A string field naming a sound, an image, a tag or numbered objects: a name that resolves
  /// to nothing is a scene error naming file, object and field ("" names nothing, and is fine).
  ClassBuilder& field(std::string name, std::string T::*m, Names names, Field kind = Field::Optional) {
    field(std::move(name), m, kind);
    info_.fields.back().names = names;
    return *this;
  }
  /// A number field that takes only values in `range`.
  template <class V>
  ClassBuilder& field(std::string name, V T::*m, Range range, Field kind = Field::Optional) {
    static_assert(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>, "a range bounds a number field");
    FieldInfo f;
    f.name = std::move(name);
    f.required = kind == Field::Required;
    f.set = [m, range](Component& c, FieldReader& r) {
      V v{};
      if (!r.read(v)) return false;
      if (!range.holds(static_cast<double>(v))) return r.fail(range.refusal(static_cast<double>(v)));
      static_cast<T&>(c).*m = v;
      return true;
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// Scene fields `stem1` .. `stemN`, one per element of array member `m` (index n - 1 holds
  /// `stem<n>`), for levels with many numbered pieces.
  template <class V, std::size_t N>
  ClassBuilder& numberedFields(std::string_view stem, std::array<V, N> T::*m, Field kind = Field::Optional) {
    for (std::size_t i = 0; i < N; ++i) {
      FieldInfo f;
      f.name = std::string(stem) + std::to_string(i + 1);
      f.required = kind == Field::Required;
      f.set = [m, i](Component& c, FieldReader& r) { return detail::readValue(r, (static_cast<T&>(c).*m)[i]); };
      if constexpr (detail::IsRef<V>::value)
        f.label = [m, i, name = f.name](Component& c) { (static_cast<T&>(c).*m)[i].setField(name); };
      info_.fields.push_back(std::move(f));
    }
    return *this;
  }
  /// A scene field read by `read` (structured data such as animation clips).
  ClassBuilder& customField(std::string name, std::function<bool(T&, FieldReader&)> read,
                            Field kind = Field::Optional) {
    FieldInfo f;
    f.name = std::move(name);
    f.required = kind == Field::Required;
    f.set = [read](Component& c, FieldReader& r) { return read(static_cast<T&>(c), r); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// A method callable by name (buttons, sliders, messages): no argument.
  ClassBuilder& method(std::string name, void (T::*fn)()) {
    info_.methods[std::move(name)] = [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  /// A class-wide method callable by name, for a button that needs no particular object.
  ClassBuilder& method(std::string name, void (*fn)()) {
    info_.methods[std::move(name)] = [fn](Component&, const Arg&) { fn(); };
    return *this;
  }
  ClassBuilder& method(std::string name, void (T::*fn)(int)) {
    info_.methods[std::move(name)] = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(argInt(a)); };
    return *this;
  }
  ClassBuilder& method(std::string name, void (T::*fn)(float)) {
    info_.methods[std::move(name)] = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(argFloat(a)); };
    return *this;
  }
  ClassBuilder& method(std::string name, void (T::*fn)(bool)) {
    info_.methods[std::move(name)] = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(argBool(a)); };
    return *this;
  }
  ClassBuilder& method(std::string name, void (T::*fn)(std::string)) {
    info_.methods[std::move(name)] = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(argString(a)); };
    return *this;
  }
  ClassBuilder& method(std::string name, void (T::*fn)(const std::string&)) {
    info_.methods[std::move(name)] = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(argString(a)); };
    return *this;
  }
  /// A routine startable by name.
  ClassBuilder& routine(std::string name, Routine (T::*fn)()) {
    info_.routines[std::move(name)] = [fn](Component& c, const Arg&) { return (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  ClassBuilder& routine(std::string name, Routine (T::*fn)(int)) {
    info_.routines[std::move(name)] = [fn](Component& c, const Arg& a) { return (static_cast<T&>(c).*fn)(argInt(a)); };
    return *this;
  }
  ClassBuilder& routine(std::string name, Routine (T::*fn)(float)) {
    info_.routines[std::move(name)] = [fn](Component& c, const Arg& a) { return (static_cast<T&>(c).*fn)(argFloat(a)); };
    return *this;
  }
  ClassBuilder& routine(std::string name, Routine (T::*fn)(bool)) {
    info_.routines[std::move(name)] = [fn](Component& c, const Arg& a) { return (static_cast<T&>(c).*fn)(argBool(a)); };
    return *this;
  }
  // By value only: a routine outlives the call that started it, so a reference argument would dangle.
  ClassBuilder& routine(std::string name, Routine (T::*fn)(std::string)) {
    info_.routines[std::move(name)] = [fn](Component& c, const Arg& a) { return (static_cast<T&>(c).*fn)(argString(a)); };
    return *this;
  }
  /// A routine under `name` made by `make` (one routine registered under many names).
  ClassBuilder& routine(std::string name, std::function<Routine(T&)> make) {
    info_.routines[std::move(name)] = [make](Component& c, const Arg&) { return make(static_cast<T&>(c)); };
    return *this;
  }
  /// Routines `stem1` .. `stem<count>`: one function, called with the number of its name.
  ClassBuilder& numberedRoutines(std::string_view stem, int count, Routine (T::*fn)(int)) {
    for (int n = 1; n <= count; ++n)
      info_.routines[std::string(stem) + std::to_string(n)] = [fn, n](Component& c, const Arg&) {
        return (static_cast<T&>(c).*fn)(n);
      };
    return *this;
  }
  /// The object carrying this class must be active when its scene loads (or be brought in by
  /// a field marked `bringsIn`); `why` ends up in the scene error.
  ClassBuilder& mustBeActiveAtLoad(std::string why) {
    info_.activeAtLoad = std::move(why);
    return *this;
  }
  /// Marks the field declared last as one that brings its object in (see FieldInfo::bringsIn).
  ClassBuilder& bringsIn() {
    if (!info_.fields.empty()) info_.fields.back().bringsIn = true;
    return *this;
  }
  /// Class-wide state: a static member and its first-use value, restored by
  /// `ClassRegistry::resetClassState()` (tests, a fresh start). Scene loads keep it.
  template <class V>
  ClassBuilder& classState(V* member, std::type_identity_t<V> firstUse) {
    info_.classStateResets.push_back([member, firstUse] { *member = firstUse; });
    return *this;
  }

 private:
  ClassInfo& info_;
};

/// Every component class the scenes may name. Classes declare `static void describe(ClassBuilder<T>&)`.
class ClassRegistry {
 public:
  static ClassRegistry& instance();

  /// How the facility that owns them tells whether a sound or an image of a name exists.
  using NameCheck = std::function<bool(std::string_view)>;
  void setNameCheck(Names names, NameCheck check) { nameChecks_[names] = std::move(check); }
  /// True when `name` resolves, or when no facility checks names of this kind.
  bool nameExists(Names names, std::string_view name) const {
    auto it = nameChecks_.find(names);
    return it == nameChecks_.end() || it->second(name);
  }

  template <class T>
  void add() {
    ClassInfo& info = classes_[std::string(T::kClassName)];
    info = ClassInfo{};
    info.name = std::string(T::kClassName);
    info.create = [] { return makePooled<T>(); };
    ClassBuilder<T> b(info);
    T::describe(b);
  }
  const ClassInfo* find(std::string_view name) const;
  /// Makes a component of the named class with its reference fields labelled; nullptr if unknown.
  std::shared_ptr<Component> create(std::string_view name) const;
  /// Attaches class info to a component made in code.
  void bind(Component& c) const;
  std::vector<std::string> names() const;

  /// Class-wide state of a class that is no component (scenes cannot name it).
  void addClassState(std::string name, std::function<void()> reset);
  /// Restores the class-wide state every class declared (`classState`) to its first-use
  /// values: the one reset of the level state, for tests and a fresh start.
  void resetClassState() const;

 private:
  std::map<std::string, ClassInfo, std::less<>> classes_;
  std::map<std::string, std::function<void()>, std::less<>> plainClassStates_;
  std::map<Names, NameCheck> nameChecks_;
};

/// Calls `method` by name on every component of `target` that declares it (a routine name
/// starts the routine). Inactive or destroyed targets and unknown names are ignored.
void sendMessage(GameObject* target, std::string_view method, const Arg& arg = {});

}  // namespace mw
