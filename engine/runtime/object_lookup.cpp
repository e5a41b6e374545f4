/*
 * Finds objects by name, tag or path and remembers the results, misses included, to save scanning
 * the world on repeated calls. Cached handles are tried first; a search follows when they give
 * nothing and the world's shape differs from the last search.
 */
#include "engine/runtime/object_lookup.h"

#include "engine/core/world.h"

namespace mw {

ObjectLookup::Shape ObjectLookup::shapeOf(const World& w) { return {w.sceneUnloads(), w.objects().size()}; }

GameObject* ObjectLookup::active(World& w, std::string_view name) { return firstActive(w, byName_, name, false); }

GameObject* ObjectLookup::tagged(World& w, std::string_view tag) { return firstActive(w, byTag_, tag, true); }

GameObject* ObjectLookup::firstActive(World& w, Table& table, std::string_view key, bool byTag) {
  auto it = table.find(key);
  if (it == table.end()) it = table.emplace(std::string(key), Named{}).first;
  Named& e = it->second;
  // Activity is tested on each call, so inactive objects stay in the list and are found without a
  // scan once switched on.
  auto known = [&]() -> GameObject* {
    for (auto& r : e.all)
      if (GameObject* o = r.get(); o && o->activeInHierarchy()) return o;
    return nullptr;
  };
  if (GameObject* o = known()) return o;
  // None of the known ones is active: a new one can only have come if objects changed.
  const Shape now = shapeOf(w);
  // After a miss with 40 objects, a call with 40 and no unload since returns at once; at 41 it
  // scans again.
  if (e.searched && e.seen == now) return nullptr;
  e.all.clear();
  for (auto& o : w.objects())
    if (!o->isDestroyed() && (byTag ? o->tag : o->name) == key) e.all.emplace_back(o.get());
  e.seen = now;
  e.searched = true;
  return known();
}

GameObject* ObjectLookup::path(World& w, std::string_view path) {
  auto it = byPath_.find(path);
  if (it == byPath_.end()) it = byPath_.emplace(std::string(path), Pathed{}).first;
  Pathed& e = it->second;
  // Unlike firstActive, this does not test whether the object is active.
  if (GameObject* o = e.object.get()) return o;
  const Shape now = shapeOf(w);
  if (e.searched && e.seen == now) return nullptr;
  e.object = w.findPathAny(path);
  e.seen = now;
  e.searched = true;
  return e.object.get();
}

}  // namespace mw
