#pragma once
// Cached object lookups for code that asks for the same objects every frame (level bots).
// An object is searched for once and kept until it is destroyed; a name that finds nothing
// is searched for again only once objects have come or gone, or another scene has loaded.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace mw {

class World;

class ObjectLookup {
 public:
  /// Like `World::find`: the first active object of that name, or nullptr.
  GameObject* active(World& w, std::string_view name);
  /// Like `World::findWithTag`: the first active object with that tag, or nullptr.
  GameObject* tagged(World& w, std::string_view tag);
  /// Like `World::findPathAny`: by path from the scene root, active or not.
  GameObject* path(World& w, std::string_view path);
  /// Forgets everything (e.g. after renaming objects).
  void clear() { byName_.clear(); byTag_.clear(); byPath_.clear(); }

 private:
  struct Shape {
    unsigned long long unloads = 0;
    std::size_t objects = 0;
    bool operator==(const Shape&) const = default;
  };
  struct Named {
    std::vector<Ref<GameObject>> all;  // every object of the name, in world order
    Shape seen;
    bool searched = false;
  };
  struct Pathed {
    Ref<GameObject> object;
    Shape seen;
    bool searched = false;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Table = std::unordered_map<std::string, Named, Hash, std::equal_to<>>;
  static Shape shapeOf(const World& w);
  static GameObject* firstActive(World& w, Table& table, std::string_view key, bool byTag);

  Table byName_;
  Table byTag_;
  std::unordered_map<std::string, Pathed, Hash, std::equal_to<>> byPath_;
};

}  // namespace mw
