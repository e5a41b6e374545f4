#include "engine/scene/scene_loader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"

namespace mw {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr int kMaxDepth = 64;        // nesting of objects
constexpr int kMaxPrefabDepth = 16;  // prefabs inside prefabs
constexpr std::size_t kMaxErrors = 50;
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

std::string qt(std::string_view s) { return "\"" + std::string(s) + "\""; }

const char* typeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

bool readText(const fs::path& p, std::string& out, std::string& why) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) { why = "file not found"; return false; }
  auto size = fs::file_size(p, ec);
  if (ec || size > kMaxFileBytes) { why = "file unreadable or too large"; return false; }
  std::ifstream in(p, std::ios::binary);
  if (!in) { why = "cannot open file"; return false; }
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// A label such as "scenes/prefabs/vehicles/roller.json" for messages.
std::string labelFor(const fs::path& scenesDir, const fs::path& file) {
  std::error_code ec;
  fs::path rel = fs::relative(file, scenesDir, ec);
  std::string top = scenesDir.filename().string();
  if (top.empty()) top = scenesDir.parent_path().filename().string();
  if (ec || rel.empty() || *rel.begin() == "..") return file.string();
  return (fs::path(top) / rel).generic_string();
}

// Parses JSON text, reporting the line and column of a syntax error.
bool parseJson(std::string_view text, json& out, std::string& why) {
  try {
    out = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    return true;
  } catch (const json::parse_error& e) {
    std::size_t at = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') { ++line; column = 1; }
      else ++column;
    }
    std::string what = e.what();
    // nlohmann prefixes "[json.exception.parse_error.101] parse error at line L, column C: ".
    if (auto p = what.find(": "); p != std::string::npos) what = what.substr(p + 2);
    why = "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    return false;
  }
}

}  // namespace

std::string SceneError::message() const {
  std::string m = file.empty() ? std::string("(scene)") : file;
  if (!object.empty()) m += ": object " + qt(object);
  if (!field.empty()) m += ": " + field;
  m += ": " + reason;
  return m;
}

bool isSafeRelativeName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    std::string_view seg = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                c == '.' || c == ' ';
      if (!ok) return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// ---------------------------------------------------------------- the parsed form

struct Doc {
  std::string label;
  json root;
};

struct NodeSpec;

struct FieldSpec {
  std::string name;
  const FieldInfo* info = nullptr;
  const json* value = nullptr;
  const Doc* doc = nullptr;     // where the value is written
  NodeSpec* base = nullptr;     // root for relative paths (a prefab instance); nullptr: scene root
};

struct CompSpec {
  std::string type;
  const ClassInfo* info = nullptr;
  bool enabled = true;
  std::vector<FieldSpec> fields;
  const Doc* doc = nullptr;
  Component* built = nullptr;
};

struct NodeSpec {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  vec3 position{0}, rotation{0}, scale{1};
  std::vector<CompSpec> comps;
  std::vector<std::unique_ptr<NodeSpec>> children;
  NodeSpec* parent = nullptr;
  GameObject* built = nullptr;

  std::string path() const { return parent ? parent->path() + "/" + name : name; }
  NodeSpec* child(std::string_view path) {
    NodeSpec* at = this;
    while (at && !path.empty()) {
      std::size_t s = path.find('/');
      std::string_view part = path.substr(0, s);
      NodeSpec* next = nullptr;
      for (auto& c : at->children)
        if (c->name == part) { next = c.get(); break; }
      at = next;
      path = s == std::string_view::npos ? std::string_view{} : path.substr(s + 1);
    }
    return at;
  }
};

struct SceneLoader::Impl {
  std::map<std::string, std::shared_ptr<Doc>, std::less<>> prefabCache;
};

namespace {

// One load, check or instantiate: the documents it read, the objects it made, its errors.
class Load {
 public:
  Load(const fs::path& scenesDir, std::map<std::string, std::shared_ptr<Doc>, std::less<>>& cache,
       std::vector<SceneError>& errors)
      : scenesDir_(scenesDir), cache_(cache), errors_(errors) {}

  bool failed() const { return !errors_.empty(); }

  void error(const Doc* doc, std::string object, std::string field, std::string reason) {
    if (errors_.size() >= kMaxErrors) return;
    std::string file = doc ? doc->label : std::string();
    if (!user_.empty() && file != user_) file += " (used by " + user_ + ")";
    errors_.push_back({std::move(file), std::move(object), std::move(field), std::move(reason)});
  }
  /// The scene whose load this is, named in errors found in its prefabs.
  void setUser(std::string label) { user_ = std::move(label); }

  std::vector<std::unique_ptr<NodeSpec>> roots;

  // ---- parsing ----

  void parseSceneObjects(const Doc& doc, std::string_view expectedName) {
    const json& j = doc.root;
    if (!j.is_object()) { error(&doc, "", "", "a scene file must be an object { \"scene\": ..., \"objects\": [...] }"); return; }
    for (auto& [k, v] : j.items()) {
      if (k != "scene" && k != "objects") error(&doc, "", qt(k), "unknown key (expected \"scene\" and \"objects\")");
      (void)v;
    }
    if (auto it = j.find("scene"); it != j.end()) {
      if (!it->is_string()) error(&doc, "", "\"scene\"", std::string("expected a string, got ") + typeName(*it));
      else if (!expectedName.empty() && it->get<std::string>() != expectedName)
        error(&doc, "", "\"scene\"", "names " + qt(it->get<std::string>()) + " but the build list calls this file " +
                                         qt(expectedName));
    }
    auto it = j.find("objects");
    if (it == j.end()) { error(&doc, "", "\"objects\"", "required field left empty"); return; }
    if (!it->is_array()) { error(&doc, "", "\"objects\"", std::string("expected an array, got ") + typeName(*it)); return; }
    for (std::size_t i = 0; i < it->size(); ++i) {
      auto n = parseObject((*it)[i], doc, nullptr, nullptr, false, 0, 0, "objects[" + std::to_string(i) + "]", {});
      if (n) roots.push_back(std::move(n));
    }
  }

  // Parses a prefab's object as a root (runtime instantiation).
  void parsePrefabRoot(std::string_view prefab) {
    auto n = parsePrefabUse(nullptr, prefab, nullptr, nullptr, 0, 0, "prefab", {});
    if (n) roots.push_back(std::move(n));
  }

  // ---- building ----

  /// Makes the objects and components, then fills every field. `sceneWorld` resolves "/" paths
  /// at run time (nullptr: the roots of this load).
  void build(World& w, GameObject* parent, World* sceneWorld) {
    sceneWorld_ = sceneWorld;
    for (auto& r : roots) create(w, *r, parent);
    for (auto& r : roots) fill(*r);
    for (auto& r : roots) activate(*r);
  }

 private:
  const fs::path& scenesDir_;
  std::map<std::string, std::shared_ptr<Doc>, std::less<>>& cache_;
  std::vector<SceneError>& errors_;
  std::vector<std::string> prefabStack_;
  std::string user_;
  World* sceneWorld_ = nullptr;

  static bool readVec3(const json& v, vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
      if (!v[static_cast<std::size_t>(i)].is_number()) return false;
      double d = v[static_cast<std::size_t>(i)].get<double>();
      if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
      out[i] = static_cast<float>(d);
    }
    return true;
  }

  void parseTransform(const json& t, const Doc& doc, const std::string& path, NodeSpec& n) {
    if (!t.is_object()) { error(&doc, path, "transform", std::string("expected an object, got ") + typeName(t)); return; }
    for (auto& [k, v] : t.items()) {
      vec3* dst = k == "position" ? &n.position : k == "rotation" ? &n.rotation : k == "scale" ? &n.scale : nullptr;
      if (!dst) { error(&doc, path, "transform." + k, "unknown field (expected position, rotation, scale)"); continue; }
      if (!readVec3(v, *dst)) error(&doc, path, "transform." + k, std::string("expected [x, y, z] numbers, got ") + typeName(v));
    }
  }

  bool parseCommon(const std::string& k, const json& v, const Doc& doc, NodeSpec& n) {
    const std::string path = n.path();
    if (k == "tag") {
      if (!v.is_string()) error(&doc, path, "tag", std::string("expected a string, got ") + typeName(v));
      else n.tag = v.get<std::string>();
    } else if (k == "layer") {
      int layer = -1;
      if (v.is_string()) layer = layerFromName(v.get<std::string>());
      else if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 31) layer = v.get<int>();
      if (layer < 0) error(&doc, path, "layer", "expected a layer name or 0..31, got " + v.dump());
      else n.layer = layer;
    } else if (k == "active") {
      if (!v.is_boolean()) error(&doc, path, "active", std::string("expected a bool, got ") + typeName(v));
      else n.active = v.get<bool>();
    } else if (k == "transform") {
      parseTransform(v, doc, path, n);
    } else {
      return false;
    }
    return true;
  }

  void parseComponents(const json& list, const Doc& doc, NodeSpec& n, NodeSpec* base) {
    const std::string path = n.path();
    if (!list.is_array()) { error(&doc, path, "components", std::string("expected an array, got ") + typeName(list)); return; }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& c = list[i];
      std::string where = "components[" + std::to_string(i) + "]";
      if (!c.is_object()) { error(&doc, path, where, std::string("expected an object, got ") + typeName(c)); continue; }
      auto t = c.find("type");
      if (t == c.end() || !t->is_string() || t->get<std::string>().empty()) {
        error(&doc, path, where + ".type", "required field left empty (the component's class name)");
        continue;
      }
      CompSpec cs;
      cs.type = t->get<std::string>();
      cs.doc = &doc;
      cs.info = ClassRegistry::instance().find(cs.type);
      if (!cs.info) {
        error(&doc, path, where, "unknown component type " + qt(cs.type) + " (no class of that name is registered)");
        continue;
      }
      for (auto& [k, v] : c.items()) {
        if (k == "type") continue;
        if (k == "enabled") {
          if (!v.is_boolean()) error(&doc, path, cs.type + ".enabled", std::string("expected a bool, got ") + typeName(v));
          else cs.enabled = v.get<bool>();
          continue;
        }
        setField(cs, k, v, doc, base, path);
      }
      n.comps.push_back(std::move(cs));
    }
  }

  void setField(CompSpec& cs, const std::string& k, const json& v, const Doc& doc, NodeSpec* base,
                const std::string& path) {
    const FieldInfo* fi = cs.info->field(k);
    if (!fi) { error(&doc, path, cs.type + "." + k, "unknown field of " + cs.type); return; }
    for (auto& f : cs.fields)
      if (f.name == k) { f.value = &v; f.doc = &doc; f.base = base; return; }
    cs.fields.push_back({k, fi, &v, &doc, base});
  }

  std::unique_ptr<NodeSpec> parseObject(const json& j, const Doc& doc, NodeSpec* parent, NodeSpec* base,
                                        bool selfIsBase, int depth, int prefabDepth, const std::string& where,
                                        const std::optional<std::string>& nameOverride) {
    std::string parentPath = parent ? parent->path() : std::string();
    if (depth > kMaxDepth) { error(&doc, parentPath, where, "objects nested too deeply"); return nullptr; }
    if (!j.is_object()) { error(&doc, parentPath, where, std::string("expected an object, got ") + typeName(j)); return nullptr; }
    if (j.contains("prefab")) {
      auto n = parsePrefabUse(&j, {}, &doc, parent, depth, prefabDepth, where, base, nameOverride);
      // A prefab made from another prefab: its own values are relative to its root too.
      if (n && selfIsBase) rebase(*n, doc, n.get());
      return n;
    }

    auto n = std::make_unique<NodeSpec>();
    n->parent = parent;
    auto nm = j.find("name");
    if (nameOverride) {
      n->name = *nameOverride;
    } else if (nm == j.end() || !nm->is_string() || nm->get<std::string>().empty()) {
      error(&doc, parentPath, where + ".name", nm == j.end() || nm->is_string() ? "required field left empty"
                                                                               : std::string("expected a string, got ") + typeName(*nm));
      return nullptr;
    } else {
      n->name = nm->get<std::string>();
    }
    if (selfIsBase) base = n.get();
    for (auto& [k, v] : j.items()) {
      if (k == "name" || k == "components" || k == "children") continue;
      if (!parseCommon(k, v, doc, *n)) error(&doc, n->path(), qt(k), "unknown key of an object");
    }
    if (auto c = j.find("components"); c != j.end()) parseComponents(*c, doc, *n, base);
    if (auto ch = j.find("children"); ch != j.end()) parseChildren(*ch, doc, *n, base, depth, prefabDepth);
    return n;
  }

  static void rebase(NodeSpec& n, const Doc& doc, NodeSpec* base) {
    for (auto& c : n.comps)
      for (auto& f : c.fields)
        if (f.doc == &doc && !f.base) f.base = base;
    for (auto& ch : n.children) rebase(*ch, doc, base);
  }

  void parseChildren(const json& list, const Doc& doc, NodeSpec& n, NodeSpec* base, int depth, int prefabDepth) {
    if (!list.is_array()) { error(&doc, n.path(), "children", std::string("expected an array, got ") + typeName(list)); return; }
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto c = parseObject(list[i], doc, &n, base, false, depth + 1, prefabDepth, "children[" + std::to_string(i) + "]", {});
      if (c) n.children.push_back(std::move(c));
    }
  }

  const Doc* prefabDoc(std::string_view name, const Doc* user, const std::string& object, const std::string& field) {
    if (!isSafeRelativeName(name)) {
      error(user, object, field, "prefab name " + qt(name) + " is not a plain relative name");
      return nullptr;
    }
    if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
    fs::path file = scenesDir_ / "prefabs" / (std::string(name) + ".json");
    auto doc = std::make_shared<Doc>();
    doc->label = labelFor(scenesDir_, file);
    std::string text, why;
    if (!readText(file, text, why)) {
      error(user, object, field, "prefab " + qt(name) + ": " + why + " (" + doc->label + ")");
      return nullptr;
    }
    if (!parseJson(text, doc->root, why)) { error(doc.get(), "", "", why); return nullptr; }
    const json& r = doc->root;
    bool ok = r.is_object() && r.contains("object") && r["object"].is_object();
    if (!ok) { error(doc.get(), "", "", "a prefab file must be { \"prefab\": \"<name>\", \"object\": { ... } }"); return nullptr; }
    for (auto& [k, v] : r.items()) {
      (void)v;
      if (k != "prefab" && k != "object") error(doc.get(), "", qt(k), "unknown key of a prefab file");
    }
    if (auto p = r.find("prefab"); p != r.end() && !p->is_string())
      error(doc.get(), "", "\"prefab\"", std::string("expected a string, got ") + typeName(*p));
    cache_[std::string(name)] = doc;
    return doc.get();
  }

  // A prefab use: `{ "prefab": ..., "name", "active", "tag", "layer", "transform", "override", "children", "components" }`.
  // `use` is nullptr for a bare instantiation of `bareName`.
  std::unique_ptr<NodeSpec> parsePrefabUse(const json* use, std::string_view bareName, const Doc* doc,
                                           NodeSpec* parent, int depth, int prefabDepth, const std::string& where,
                                           NodeSpec* outerBase, const std::optional<std::string>& outerName = {}) {
    std::string parentPath = parent ? parent->path() : std::string();
    std::string name(bareName);
    std::optional<std::string> instanceName;
    if (use) {
      const json& p = (*use)["prefab"];
      if (!p.is_string() || p.get<std::string>().empty()) {
        error(doc, parentPath, where + ".prefab", std::string("expected a prefab name, got ") + typeName(p));
        return nullptr;
      }
      name = p.get<std::string>();
      if (auto nm = use->find("name"); nm != use->end()) {
        if (!nm->is_string() || nm->get<std::string>().empty()) {
          error(doc, parentPath, where + ".name", std::string("expected a non-empty string, got ") + typeName(*nm));
          return nullptr;
        }
        instanceName = nm->get<std::string>();
      }
    }
    if (outerName) instanceName = outerName;
    if (prefabDepth >= kMaxPrefabDepth) { error(doc, parentPath, where, "prefabs nested too deeply"); return nullptr; }
    for (auto& s : prefabStack_)
      if (s == name) { error(doc, parentPath, where, "prefab " + qt(name) + " contains itself"); return nullptr; }
    const Doc* pd = prefabDoc(name, doc, parentPath, where + ".prefab");
    if (!pd) return nullptr;

    prefabStack_.push_back(name);
    auto n = parseObject(pd->root["object"], *pd, parent, nullptr, true, depth, prefabDepth + 1, "object", instanceName);
    prefabStack_.pop_back();
    if (!n || !use) return n;

    const std::string path = n->path();
    for (auto& [k, v] : use->items()) {
      if (k == "prefab" || k == "name" || k == "override" || k == "children" || k == "components") continue;
      if (!parseCommon(k, v, *doc, *n)) error(doc, path, qt(k), "unknown key of a prefab use");
    }
    if (auto c = use->find("components"); c != use->end()) parseComponents(*c, *doc, *n, outerBase);
    if (auto o = use->find("override"); o != use->end()) applyOverrides(*o, *doc, *n, outerBase);
    if (auto ch = use->find("children"); ch != use->end()) parseChildren(*ch, *doc, *n, outerBase, depth, prefabDepth);
    return n;
  }

  void applyOverrides(const json& o, const Doc& doc, NodeSpec& root, NodeSpec* base) {
    const std::string path = root.path();
    if (!o.is_object()) { error(&doc, path, "override", std::string("expected an object, got ") + typeName(o)); return; }
    for (auto& [key, v] : o.items()) {
      std::string where = "override[" + qt(key) + "]";
      std::string objPath = key, type;
      auto colon = key.rfind(':');
      if (colon != std::string::npos) {
        objPath = key.substr(0, colon);
        type = key.substr(colon + 1);
      } else {
        for (auto& c : root.comps)
          if (c.type == key) { objPath = "."; type = key; break; }
      }
      NodeSpec* target = (objPath.empty() || objPath == ".") ? &root : root.child(objPath);
      if (!target) { error(&doc, path, where, "no object " + qt(objPath) + " in the prefab"); continue; }
      if (!v.is_object()) { error(&doc, path, where, std::string("expected an object, got ") + typeName(v)); continue; }
      if (type.empty()) {
        for (auto& [k, x] : v.items())
          if (!parseCommon(k, x, doc, *target)) error(&doc, target->path(), where + "." + k, "unknown key (expected active, tag, layer, transform)");
        continue;
      }
      CompSpec* cs = nullptr;
      for (auto& c : target->comps)
        if (c.type == type) { cs = &c; break; }
      if (!cs) { error(&doc, target->path(), where, "no " + type + " component on that prefab object"); continue; }
      for (auto& [k, x] : v.items()) {
        if (k == "enabled") {
          if (!x.is_boolean()) error(&doc, target->path(), type + ".enabled", std::string("expected a bool, got ") + typeName(x));
          else cs->enabled = x.get<bool>();
          continue;
        }
        if (k == "type") continue;
        setField(*cs, k, x, doc, base, target->path());
      }
    }
  }

  // ---- building ----

  void create(World& w, NodeSpec& n, GameObject* parent) {
    GameObject* o = w.createObject(n.name, parent);
    n.built = o;
    o->tag = n.tag;
    o->layer = n.layer;
    o->transform().setLocalPosition(n.position);
    o->transform().setLocalEulerAngles(n.rotation);
    o->transform().setLocalScale(n.scale);
    for (auto& cs : n.comps) {
      auto c = ClassRegistry::instance().create(cs.type);
      if (!c) { error(cs.doc, n.path(), cs.type, "unknown component type " + qt(cs.type)); continue; }
      cs.built = o->attach(std::move(c));
      if (!cs.enabled) cs.built->setEnabled(false);
    }
    for (auto& c : n.children) create(w, *c, o);
  }

  void activate(NodeSpec& n) {
    for (auto& c : n.children) activate(*c);
    if (!n.active && n.built) n.built->setActive(false);
  }

  void fill(NodeSpec& n);

 public:
  // Resolves an object path written in a file whose relative root is `base`.
  GameObject* resolve(std::string_view path, NodeSpec* base, std::string& why) const {
    if (path.empty()) { why = "empty path (write null for no reference)"; return nullptr; }
    bool absolute = path.front() == '/';
    if (absolute) path.remove_prefix(1);
    GameObject* found = nullptr;
    if (!absolute && base && base->built) {
      if (path == ".") return base->built;
      if (path.substr(0, 2) == "./") path.remove_prefix(2);
      found = base->built->findChild(path);
    } else if (sceneWorld_) {
      found = sceneWorld_->findPathAny(path);
    } else {
      std::size_t slash = path.find('/');
      std::string_view rootName = path.substr(0, slash);
      for (auto& r : roots) {
        if (!r->built || r->name != rootName) continue;
        found = slash == std::string_view::npos ? r->built : r->built->findChild(path.substr(slash + 1));
        if (found) break;
      }
    }
    if (!found) why = "reference " + qt(path) + " does not resolve (no such object" +
                      std::string(!absolute && base ? " under the prefab root)" : " from the scene root)");
    return found;
  }
};

// Reads one field value from JSON; every failure is recorded with file, object and field.
class JsonFieldReader : public FieldReader {
 public:
  JsonFieldReader(Load& load, const json& v, const FieldSpec& spec, const NodeSpec& node, std::string field)
      : load_(load), v_(v), spec_(spec), node_(node), field_(std::move(field)) {}

  bool failed() const { return failed_; }

  bool read(bool& out) override {
    if (!v_.is_boolean()) return expected("a bool");
    out = v_.get<bool>();
    return true;
  }
  bool read(int& out) override {
    if (v_.is_number_float()) {
      double d = v_.get<double>();
      if (std::floor(d) != d) return expected("an integer");
      if (d < INT_MIN || d > INT_MAX) return fail("integer out of range");
      out = static_cast<int>(d);
      return true;
    }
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
  bool read(float& out) override {
    if (!v_.is_number()) return expected("a number");
    return toFloat(v_, out);
  }
  bool read(std::string& out) override {
    if (!v_.is_string()) return expected("a string");
    out = v_.get<std::string>();
    return true;
  }
  bool read(vec2& out) override { return readVec(out, 2, "[x, y]"); }
  bool read(vec3& out) override { return readVec(out, 3, "[x, y, z]"); }
  bool read(vec4& out) override {
    if (v_.is_string()) {
      const std::string s = v_.get<std::string>();
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + qt(s));
      float c[4] = {0, 0, 0, 1};
      for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + qt(s));
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      out = vec4(c[0], c[1], c[2], c[3]);
      return true;
    }
    if (v_.is_array() && v_.size() == 3) {
      vec3 rgb(0);
      if (!readVec(rgb, 3, "[r, g, b, a]")) return false;
      out = vec4(rgb, 1);
      return true;
    }
    return readVec(out, 4, "[x, y, z, w] numbers (or a colour \"#RRGGBB\")");
  }
  bool readObject(GameObject*& out) override {
    if (!v_.is_string()) return expected("an object path");
    std::string why;
    out = load_.resolve(v_.get<std::string>(), spec_.base, why);
    if (!out) return fail(why);
    return true;
  }
  bool readComponent(Component*& out, std::string_view wanted,
                     const std::function<bool(Component&)>& test) override {
    if (!v_.is_string()) return expected("a component path (\"Object/Path:Type\")");
    std::string ref = v_.get<std::string>();
    std::string path = ref, type;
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
  bool readRaw(std::string& text) override {
    text = v_.dump();
    return true;
  }
  bool fail(std::string_view reason) override {
    if (!failed_) load_.error(spec_.doc, node_.path(), field_, std::string(reason));
    failed_ = true;
    return false;
  }
  bool isNull() override { return v_.is_null(); }
  std::size_t arraySize(bool& ok) override {
    ok = v_.is_array();
    if (!ok) expected("an array");
    return ok ? v_.size() : 0;
  }
  FieldReader& element(std::size_t i) override {
    static const json kNull;
    const json& e = v_.is_array() && i < v_.size() ? v_[i] : kNull;
    elements_.push_back(std::make_unique<JsonFieldReader>(load_, e, spec_, node_, field_ + "[" + std::to_string(i) + "]"));
    elements_.back()->parentFailed_ = &failed_;
    return *elements_.back();
  }

 private:
  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  bool toFloat(const json& v, float& out) {
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return fail("number out of range");
    out = static_cast<float>(d);
    return true;
  }
  template <class V>
  bool readVec(V& out, std::size_t n, const char* shape) {
    if (!v_.is_array() || v_.size() != n) return expected(shape);
    for (std::size_t i = 0; i < n; ++i) {
      if (!v_[i].is_number()) return expected(shape);
      float f = 0;
      if (!toFloat(v_[i], f)) return false;
      out[static_cast<int>(i)] = f;
    }
    return true;
  }
  bool expected(std::string_view what) {
    std::string got = v_.is_string() ? "the string " + qt(v_.get<std::string>()) : std::string(typeName(v_));
    return fail("wrong value type: expected " + std::string(what) + ", got " + got);
  }

  Load& load_;
  const json& v_;
  const FieldSpec& spec_;
  const NodeSpec& node_;
  std::string field_;
  bool failed_ = false;
  bool* parentFailed_ = nullptr;
  std::vector<std::unique_ptr<JsonFieldReader>> elements_;

 public:
  ~JsonFieldReader() override {
    if (failed_ && parentFailed_) *parentFailed_ = true;
  }
};

bool isEmptyValue(const json* v) {
  return !v || v->is_null() || (v->is_string() && v->get<std::string>().empty()) || (v->is_array() && v->empty());
}

void Load::fill(NodeSpec& n) {
  for (auto& cs : n.comps) {
    if (!cs.built) continue;
    for (auto& fi : cs.info->fields) {
      if (!fi.required) continue;
      const FieldSpec* given = nullptr;
      for (auto& f : cs.fields)
        if (f.name == fi.name) given = &f;
      if (!given || isEmptyValue(given->value))
        error(given ? given->doc : cs.doc, n.path(), cs.type + "." + fi.name, "required field left empty");
    }
    for (auto& f : cs.fields) {
      if (!f.info || !f.info->set || !f.value) continue;
      bool ok = false;
      {
        JsonFieldReader r(*this, *f.value, f, n, cs.type + "." + f.name);
        try {
          ok = f.info->set(*cs.built, r);
        } catch (const std::exception& e) {
          r.fail(std::string("cannot be read: ") + e.what());
        }
        if (!ok && !r.failed()) r.fail("invalid value " + f.value->dump());
      }
    }
  }
  for (auto& c : n.children) fill(*c);
}

}  // namespace

// ---------------------------------------------------------------- SceneLoader

SceneLoader::SceneLoader(fs::path scenesDir) : scenesDir_(std::move(scenesDir)), impl_(std::make_unique<Impl>()) {}
SceneLoader::~SceneLoader() = default;

void SceneLoader::clearPrefabCache() { impl_->prefabCache.clear(); }

static std::string joinErrors(const std::vector<SceneError>& errors) {
  std::string out;
  for (auto& e : errors) {
    if (!out.empty()) out += "\n";
    out += e.message();
  }
  if (errors.size() >= kMaxErrors) out += "\n(further errors not shown)";
  return out;
}

bool SceneLoader::loadFile(World& world, const fs::path& file, std::string& error, std::string_view expectedName) {
  std::string text, why;
  std::string label = labelFor(scenesDir_, file);
  if (!readText(file, text, why)) {
    lastErrors_ = {{label, "", "", why}};
    error = lastErrors_.front().message();
    return false;
  }
  return loadText(world, text, label, error, expectedName);
}

namespace {
// Parses and checks `text` (building it into a scratch world). On success `load` holds the specs.
bool checkScene(Load& load, Doc& doc, std::string_view text, std::string_view expectedName) {
  load.setUser(doc.label);
  std::string why;
  if (!parseJson(text, doc.root, why)) {
    load.error(&doc, "", "", why);
    return false;
  }
  load.parseSceneObjects(doc, expectedName);
  // What parsed is built even after errors, so one pass reports the field errors too.
  World scratch;
  scratch.beginLoad();
  load.build(scratch, nullptr, nullptr);
  bool ok = !load.failed();
  for (auto& r : load.roots) r->built = nullptr;
  return ok;
}
}  // namespace

bool SceneLoader::checkText(std::string_view text, std::string_view label, std::string& error) {
  lastErrors_.clear();
  clearPrefabCache();
  Doc doc{std::string(label), {}};
  Load load(scenesDir_, impl_->prefabCache, lastErrors_);
  bool ok = false;
  try {
    ok = checkScene(load, doc, text, {});
  } catch (const std::exception& e) {
    load.error(&doc, "", "", std::string("cannot be read: ") + e.what());
  }
  ok = ok && lastErrors_.empty();
  error = joinErrors(lastErrors_);
  return ok;
}

bool SceneLoader::loadText(World& world, std::string_view text, std::string_view label, std::string& error,
                           std::string_view expectedName) {
  lastErrors_.clear();
  clearPrefabCache();
  Doc doc{std::string(label), {}};
  bool ok = false;
  try {
    Load check(scenesDir_, impl_->prefabCache, lastErrors_);
    ok = checkScene(check, doc, text, expectedName);
  } catch (const std::exception& e) {
    lastErrors_.push_back({std::string(label), "", "", std::string("cannot be read: ") + e.what()});
    ok = false;
  }
  if (!ok || !lastErrors_.empty()) {
    error = joinErrors(lastErrors_);
    return false;
  }
  // Sound: replace the scene. Load and enable calls wait until every field is set.
  world.unloadScene();
  Load load(scenesDir_, impl_->prefabCache, lastErrors_);
  load.parseSceneObjects(doc, expectedName);
  world.beginLoad();
  try {
    load.build(world, nullptr, nullptr);
  } catch (const std::exception& e) {
    lastErrors_.push_back({std::string(label), "", "", std::string("cannot be built: ") + e.what()});
  }
  world.endLoad();
  if (!lastErrors_.empty()) {
    error = joinErrors(lastErrors_);
    log("Scene " + std::string(label) + " loaded with errors: " + error);
  }
  return true;
}

GameObject* SceneLoader::instantiate(World& world, std::string_view prefab, GameObject* parent, std::string& error) {
  lastErrors_.clear();
  try {
    {
      Load check(scenesDir_, impl_->prefabCache, lastErrors_);
      check.parsePrefabRoot(prefab);
      if (lastErrors_.empty()) {
        World scratch;
        scratch.beginLoad();
        check.build(scratch, nullptr, &world);
      }
    }
    if (!lastErrors_.empty()) {
      error = joinErrors(lastErrors_);
      return nullptr;
    }
    Load load(scenesDir_, impl_->prefabCache, lastErrors_);
    load.parsePrefabRoot(prefab);
    world.beginLoad();
    load.build(world, parent, &world);
    world.endLoad();
    if (!lastErrors_.empty()) error = joinErrors(lastErrors_);
    return load.roots.empty() ? nullptr : load.roots.front()->built;
  } catch (const std::exception& e) {
    error = "prefab " + qt(prefab) + ": " + e.what();
    return nullptr;
  }
}

bool SceneLoader::readBuildList(const fs::path& file, std::vector<SceneEntry>& out, std::string& error) {
  std::string text, why;
  std::string label = file.generic_string();
  if (!readText(file, text, why)) { error = label + ": " + why; return false; }
  json j;
  if (!parseJson(text, j, why)) { error = label + ": " + why; return false; }
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    error = label + ": expected { \"scenes\": [ { \"index\", \"name\", \"file\" }, ... ] }";
    return false;
  }
  std::vector<SceneEntry> list;
  std::set<int> indices;
  std::set<std::string> names;
  const json& arr = j["scenes"];
  for (std::size_t i = 0; i < arr.size(); ++i) {
    const json& e = arr[i];
    std::string where = label + ": scenes[" + std::to_string(i) + "]: ";
    if (!e.is_object() || !e.contains("index") || !e["index"].is_number_integer() || !e.contains("name") ||
        !e["name"].is_string() || !e.contains("file") || !e["file"].is_string()) {
      error = where + "expected { \"index\": int, \"name\": string, \"file\": string }";
      return false;
    }
    SceneEntry s;
    long long idx = e["index"].get<long long>();
    if (idx < 0 || idx > 100000) { error = where + "index out of range"; return false; }
    s.index = static_cast<int>(idx);
    s.name = e["name"].get<std::string>();
    s.file = e["file"].get<std::string>();
    if (!isSafeRelativeName(s.file)) { error = where + "file " + qt(s.file) + " is not a plain relative name"; return false; }
    if (s.name.empty() || !names.insert(s.name).second) { error = where + "name empty or repeated"; return false; }
    if (!indices.insert(s.index).second) { error = where + "index repeated"; return false; }
    list.push_back(std::move(s));
  }
  out = std::move(list);
  return true;
}

// ---------------------------------------------------------------- installation

SceneLoader& installSceneLoader(World& world, fs::path scenesDir) {
  SceneLoader* loader = world.system<SceneLoader>();
  if (!loader) loader = world.addSystem<SceneLoader>(scenesDir);
  std::vector<SceneEntry> list;
  std::string error;
  if (SceneLoader::readBuildList(scenesDir / "build_list.json", list, error)) world.scenes().setBuildList(std::move(list));
  else log("Build list not loaded: " + error);
  world.scenes().setLoader([loader](World& w, const SceneEntry& e, std::string& err) {
    return loader->loadFile(w, loader->scenesDir() / e.file, err, e.name);
  });
  return *loader;
}

SceneLoader* sceneLoader(World& world) { return world.system<SceneLoader>(); }

GameObject* instantiatePrefab(World& world, std::string_view prefab, GameObject* parent) {
  SceneLoader* loader = sceneLoader(world);
  if (!loader) {
    log("Prefab '" + std::string(prefab) + "' not instantiated: no scene loader installed");
    return nullptr;
  }
  std::string error;
  GameObject* o = loader->instantiate(world, prefab, parent, error);
  if (!o) log("Prefab '" + std::string(prefab) + "' not instantiated: " + error);
  return o;
}

}  // namespace mw
