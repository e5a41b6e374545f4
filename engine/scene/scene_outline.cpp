// A scene as it stands after every prefab and override is applied: one line per object and
// component, references written as the full path of what they resolve to. Two layouts of a
// level that give the same outline give the same level.
#include <cstdio>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_internal.h"

namespace mw {
namespace fs = std::filesystem;
using scenefile::Doc;
using scenefile::json;
using scenefile::Load;
using scenefile::NodeSpec;

namespace {

std::string number(double d) {
  if (d == 0) d = 0;  // -0 and 0 are the same place
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", d);
  return buf;
}

std::string vec(const vec3& v) { return "[" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + "]"; }

// A string that names an object (or a component on one) is written as what it resolves to.
std::string value(const Load& load, const json& v, NodeSpec* base) {
  if (v.is_number()) return number(v.get<double>());
  if (v.is_string()) {
    std::string ref = v.get<std::string>(), path = ref, type;
    if (auto colon = ref.rfind(':'); colon != std::string::npos) {
      path = ref.substr(0, colon);
      type = ref.substr(colon);
    }
    std::string why;
    if (!path.empty())
      if (GameObject* o = load.resolve(path, base, why)) return "@" + o->path() + type;
    return json(ref).dump();
  }
  if (v.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + value(load, v[i], base);
    return out + "]";
  }
  if (v.is_object()) {
    std::string out = "{";
    bool first = true;
    for (auto& [k, x] : v.items()) {
      out += (first ? "" : ", ") + json(k).dump() + ": " + value(load, x, base);
      first = false;
    }
    return out + "}";
  }
  return v.dump();
}

void outline(const Load& load, const NodeSpec& n, std::string& out) {
  out += n.path() + " tag=" + n.tag + " layer=" + std::to_string(n.layer) + (n.active ? "" : " inactive") +
         " at " + vec(n.position) + " " + vec(n.rotation) + " " + vec(n.scale) + "\n";
  for (auto& c : n.comps) {
    out += "  " + c.type + (c.enabled ? "" : " disabled") + "\n";
    std::map<std::string, std::string> fields;  // in name order, wherever they were written
    for (auto& f : c.fields)
      if (f.value) fields[f.name] = value(load, *f.value, f.base);
    for (auto& [k, v] : fields) out += "    " + k + " = " + v + "\n";
  }
  for (auto& ch : n.children) outline(load, *ch, out);
}

}  // namespace

bool SceneLoader::outlineFile(const fs::path& file, std::string& out, std::string& error) {
  lastErrors_.clear();
  clearPrefabCache();
  std::string text, why;
  Doc doc{scenefile::labelFor(scenesDir_, file), {}, {}};
  if (!scenefile::readText(file, text, why) || !scenefile::parseJson(text, doc, why)) {
    error = doc.label + ": " + why;
    return false;
  }
  Load load(scenesDir_, impl_->prefabCache, lastErrors_);
  load.setUser(doc.label);
  load.parseSceneObjects(doc, {});
  World scratch;
  scratch.beginLoad();
  load.build(scratch, nullptr, nullptr);
  out.clear();
  for (auto& r : load.roots) outline(load, *r, out);
  for (auto& r : load.roots) r->built = nullptr;
  error = scenefile::joinErrors(lastErrors_);
  return lastErrors_.empty();
}

}  // namespace mw
