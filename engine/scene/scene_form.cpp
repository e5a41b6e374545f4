// The parsed form of a scene: objects, their common keys and components, checked key by key
// before anything is built.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/layers.h"
#include "engine/scene/scene_internal.h"

namespace mw::scenefile {

namespace {

// "" or why `v` is not a usable [x, y, z]; `limit` bounds each number (0: any finite float).
std::string readVec3(const json& v, vec3& out, float limit) {
  // Components are stored as they are read, so a failure can leave `out` partly changed: [1, "a",
  // 3] sets the first number and then reports the second.
  if (!v.is_array() || v.size() != 3) return std::string("expected [x, y, z] numbers, got ") +
                                             (v.is_array() ? std::to_string(v.size()) + " values" : typeName(v));
  for (int i = 0; i < 3; ++i) {
    const json& e = v[static_cast<std::size_t>(i)];
    if (!e.is_number()) return "expected [x, y, z] numbers, got " + std::string(typeName(e)) + " at [" + std::to_string(i) + "]";
    double d = e.get<double>();
    // The 1e7 in the message below is written out rather than taken from `limit`, so a change to
    // `kMaxCoordinate` needs a change there too.
    double max = limit > 0 ? limit : FLT_MAX;
    if (!std::isfinite(d) || std::fabs(d) > max) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%g", d);
      return "number out of range at [" + std::to_string(i) + "]: " + buf + " (at most " +
             (limit > 0 ? "1e7" : "3.4e38") + " either way)";
    }
    out[i] = static_cast<float>(d);
  }
  return {};
}

}  // namespace

// Follows the path one name at a time, taking the first child that matches. "A/B" goes to A, then
// to B; a name that is not found makes `at` null and ends the loop. An empty path gives this node
// itself, and "A/" gives the same node as "A".
NodeSpec* NodeSpec::child(std::string_view path) {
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

// Errors past `kMaxErrors` are dropped silently, so the list may be shorter than the number of
// faults. When the fault lies in another file than the one being loaded, "(used by ...)" is added
// to the label to show which load led there.
void Load::error(const Doc* doc, std::string object, std::string field, std::string reason) {
  if (errors_.size() >= kMaxErrors) return;
  std::string file = doc ? doc->label : std::string();
  if (!user_.empty() && file != user_) file += " (used by " + user_ + ")";
  errors_.push_back({std::move(file), std::move(object), std::move(field), std::move(reason)});
}

// Looks at the keys of `j` alone, not at objects inside it, so each parsing step calls it for the
// object it is about to read. `prefix` completes the field name: "transform." and "position" give
// "transform.position".
void Load::reportDuplicates(const Doc& doc, const json& j, const std::string& path, const std::string& prefix) {
  for (auto& k : duplicatesOf(doc.duplicates, j))
    error(&doc, path, prefix + k, "key written twice in one object (say it once)");
}

void Load::checkSiblingNames(const Doc& doc, const std::vector<std::unique_ptr<NodeSpec>>& list,
                             const std::string& parentPath) {
  // The views point into names owned by the nodes, which stay alive and unchanged during the
  // check. Each repeat is reported, so three objects called "A" give two errors.
  std::set<std::string_view> seen;
  for (auto& c : list)
    if (!seen.insert(c->name).second)
      error(&doc, parentPath.empty() ? c->name : parentPath + "/" + c->name, "name",
            "two objects side by side are called " + qt(c->name) + "; a path could not tell them apart");
}

// Wrong keys and a wrong scene name are reported without stopping, so the objects are still
// checked in the same run. An empty `expectedName` skips the comparison with the build list.
void Load::parseSceneObjects(const Doc& doc, std::string_view expectedName) {
  const json& j = doc.root;
  if (!j.is_object()) { error(&doc, "", "", "a scene file must be an object { \"scene\": ..., \"objects\": [...] }"); return; }
  reportDuplicates(doc, j, "", "");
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
    // Roots start with no parent and no base, so the references in their fields are read from the
    // scene root. An object that fails is left out and the next one is parsed.
    auto n = parseObject((*it)[i], doc, nullptr, nullptr, false, 0, 0, "objects[" + std::to_string(i) + "]", {});
    if (n) roots.push_back(std::move(n));
  }
  checkSiblingNames(doc, roots, "");
}

void Load::parseTransform(const json& t, const Doc& doc, const std::string& path, NodeSpec& n) {
  if (!t.is_object()) { error(&doc, path, "transform", std::string("expected an object, got ") + typeName(t)); return; }
  reportDuplicates(doc, t, path, "transform.");
  for (auto& [k, v] : t.items()) {
    // Picks the member to fill by its key; a key that is not written leaves that member at the
    // value the node already had.
    vec3* dst = k == "position" ? &n.position : k == "rotation" ? &n.rotation : k == "scale" ? &n.scale : nullptr;
    if (!dst) { error(&doc, path, "transform." + k, "unknown field (expected position, rotation, scale)"); continue; }
    // Rotations are angles (any finite value); positions and scales feed world poses.
    std::string why = readVec3(v, *dst, k == "rotation" ? 0.0f : kMaxCoordinate);
    if (!why.empty()) error(&doc, path, "transform." + k, why);
  }
}

// The result tells whether the key is known, not whether its value is good: a bad value is
// reported here and still returns true. False leaves it to the caller to report an unknown key.
bool Load::parseCommon(const std::string& k, const json& v, const Doc& doc, NodeSpec& n) {
  const std::string path = n.path();
  if (k == "tag") {
    if (!v.is_string()) error(&doc, path, "tag", std::string("expected a string, got ") + typeName(v));
    else n.tag = v.get<std::string>();
  } else if (k == "layer") {
    int layer = -1;
    if (v.is_string()) layer = layerFromName(v.get<std::string>());
    else if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 31) layer = v.get<int>();
    if (layer < 0)
      error(&doc, path, "layer",
            "expected a layer name or 0..31, got " +
                (v.is_string() ? "the unknown layer " + qt(v.get<std::string>())
                               : v.is_number() ? "the number " + std::to_string(v.get<double>()) : std::string(typeName(v))));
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

void Load::parseComponents(const json& list, const Doc& doc, NodeSpec& n, NodeSpec* base) {
  const std::string path = n.path();
  if (!list.is_array()) { error(&doc, path, "components", std::string("expected an array, got ") + typeName(list)); return; }
  // A faulty entry is reported and skipped while the rest are still read. A known component with
  // some bad fields is kept, so its remaining fields get checked as well.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& c = list[i];
    std::string where = "components[" + std::to_string(i) + "]";
    if (!c.is_object()) { error(&doc, path, where, std::string("expected an object, got ") + typeName(c)); continue; }
    auto t = c.find("type");
    if (t != c.end() && !t->is_string()) {
      error(&doc, path, where + ".type", std::string("expected the component's class name (a string), got ") + typeName(*t));
      continue;
    }
    if (t == c.end() || t->get<std::string>().empty()) {
      error(&doc, path, where + ".type", "required field left empty (the component's class name)");
      continue;
    }
    CompSpec cs;
    cs.type = t->get<std::string>();
    reportDuplicates(doc, c, path, cs.type + ".");
    cs.doc = &doc;
    // Fields are checked against this class description, so `setField` needs `cs.info` to be set;
    // hence the skip when it is null.
    cs.info = ClassRegistry::instance().find(cs.type);
    if (!cs.info) {
      error(&doc, path, where, "unknown component type " + qt(cs.type) + " (no class of that name is registered)");
      continue;
    }
    for (auto& [k, v] : c.items()) {
      if (k == "type") continue;
      // "enabled" belongs to every component and is handled before the class's own fields are
      // consulted.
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

void Load::setField(CompSpec& cs, const std::string& k, const json& v, const Doc& doc, NodeSpec* base,
                    const std::string& path) {
  const FieldInfo* fi = cs.info->field(k);
  if (!fi) { error(&doc, path, cs.type + "." + k, "unknown field of " + cs.type); return; }
  // A field that already has an entry is replaced, not added twice. Value, document and base
  // change together, because a path in the new value must be resolved, and its errors reported, by
  // where that value was written.
  for (auto& f : cs.fields)
    if (f.name == k) { f.value = &v; f.doc = &doc; f.base = base; return; }
  // Keeps a pointer into the document's JSON, not a copy. The document must therefore stay loaded
  // and unmoved until `build` has filled the fields.
  cs.fields.push_back({k, fi, &v, &doc, base});
}

// Parses one object with everything below it, or reports why not and returns null, in which case
// its whole subtree is dropped. `base` is the node that relative paths in the fields start from;
// null means the scene root. `where` locates the object in messages, as "children[2]", while its
// name is not known yet.
std::unique_ptr<NodeSpec> Load::parseObject(const json& j, const Doc& doc, NodeSpec* parent, NodeSpec* base,
                                            bool selfIsBase, int depth, int prefabDepth, const std::string& where,
                                            const std::optional<std::string>& nameOverride) {
  std::string parentPath = parent ? parent->path() : std::string();
  // Roots are at depth 0 and each level of children adds one, so this also bounds the recursion
  // here and in the passes that walk the tree later.
  if (depth > kMaxDepth) { error(&doc, parentPath, where, "objects nested too deeply"); return nullptr; }
  if (!j.is_object()) { error(&doc, parentPath, where, std::string("expected an object, got ") + typeName(j)); return nullptr; }
  reportDuplicates(doc, j, parentPath, where + ".");
  if (j.contains("prefab")) {
    auto n = parsePrefabUse(&j, {}, &doc, parent, depth, prefabDepth, where, base, nameOverride);
    // A prefab made from another prefab: its own values are relative to its root too.
    if (n && selfIsBase) rebase(*n, doc, n.get());
    return n;
  }

  auto n = std::make_unique<NodeSpec>();
  n->parent = parent;
  auto nm = j.find("name");
  // An override wins outright: the object's own "name" is then not read, even if it is missing or
  // malformed.
  if (nameOverride) {
    n->name = *nameOverride;
  } else if (nm == j.end() || !nm->is_string() || nm->get<std::string>().empty()) {
    error(&doc, parentPath, where + ".name", nm == j.end() || nm->is_string() ? "required field left empty"
                                                                             : std::string("expected a string, got ") + typeName(*nm));
    return nullptr;
  } else {
    n->name = nm->get<std::string>();
  }
  // Checked for overrides too. An object called "A/B" could never be reached, since a path would
  // read it as B below A.
  if (n->name.find('/') != std::string::npos) {
    error(&doc, parentPath, where + ".name", "object name " + qt(n->name) + " holds \"/\", which separates the parts of a path");
    return nullptr;
  }
  // Must come before the components and children are parsed, as both take `base` along into their
  // fields.
  if (selfIsBase) base = n.get();
  for (auto& [k, v] : j.items()) {
    if (k == "name" || k == "components" || k == "children") continue;
    // `path()` can be used in messages from here on because the parent and the name are already
    // set.
    if (!parseCommon(k, v, doc, *n)) error(&doc, n->path(), qt(k), "unknown key of an object");
  }
  if (auto c = j.find("components"); c != j.end()) parseComponents(*c, doc, *n, base);
  if (auto ch = j.find("children"); ch != j.end()) parseChildren(*ch, doc, *n, base, depth, prefabDepth);
  return n;
}

// Gives a base to the fields that were written in `doc` and have none yet, through the whole
// subtree. Fields from another document, or with a base already, keep theirs, so paths inside the
// inner prefab still start at its own root.
void Load::rebase(NodeSpec& n, const Doc& doc, NodeSpec* base) {
  for (auto& c : n.comps)
    for (auto& f : c.fields)
      if (f.doc == &doc && !f.base) f.base = base;
  for (auto& ch : n.children) rebase(*ch, doc, base);
}

void Load::parseChildren(const json& list, const Doc& doc, NodeSpec& n, NodeSpec* base, int depth, int prefabDepth) {
  if (!list.is_array()) { error(&doc, n.path(), "children", std::string("expected an array, got ") + typeName(list)); return; }
  for (std::size_t i = 0; i < list.size(); ++i) {
    // `base` is passed on unchanged, so a field deep in a prefab still resolves from the prefab's
    // root and not from its direct parent.
    auto c = parseObject(list[i], doc, &n, base, false, depth + 1, prefabDepth, "children[" + std::to_string(i) + "]", {});
    if (c) n.children.push_back(std::move(c));
  }
  // Runs once the list is complete, and compares only the children that parsed.
  checkSiblingNames(doc, n.children, n.path());
}

}  // namespace mw::scenefile
