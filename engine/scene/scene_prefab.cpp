// Prefabs: reading a prefab file once per load, expanding a use of it, and its overrides.
#include <algorithm>

#include "engine/scene/scene_internal.h"

namespace mw::scenefile {
namespace fs = std::filesystem;

// Passes no use and no document, so the prefab is expanded as written, with no instance name,
// overrides or added parts. When expansion fails, `roots` is left as it was.
void Load::parsePrefabRoot(std::string_view prefab) {
  auto n = parsePrefabUse(nullptr, prefab, nullptr, nullptr, 0, 0, "prefab", {});
  if (n) roots.push_back(std::move(n));
}

// Errors are charged to whoever can act on them: a bad name or unreadable file to the using
// document, bad syntax or shape to the prefab's own. Unknown keys and a bad "useChildren" are
// recorded but the document is still returned, so one load can report more problems. The cache
// owns the result, and callers only borrow the pointer.
const Doc* Load::prefabDoc(std::string_view name, const Doc* user, const std::string& object, const std::string& field) {
  // The name becomes part of a file path below, so it is checked before the cache or the disk is
  // asked. "vehicles/roller" leads to prefabs/vehicles/roller.json under the scenes directory.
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
  if (!parseJson(text, *doc, why)) { error(doc.get(), "", "", why); return nullptr; }
  const json& r = doc->root;
  bool ok = r.is_object() && r.contains("object") && r["object"].is_object();
  if (!ok) { error(doc.get(), "", "", "a prefab file must be { \"prefab\": \"<name>\", \"object\": { ... } }"); return nullptr; }
  reportDuplicates(*doc, r, "", "");
  for (auto& [k, v] : r.items()) {
    (void)v;
    if (k != "prefab" && k != "object" && k != "useChildren") error(doc.get(), "", qt(k), "unknown key of a prefab file");
  }
  if (auto u = r.find("useChildren"); u != r.end() && !(u->is_string() && (*u == "first" || *u == "last")))
    error(doc.get(), "", "\"useChildren\"", std::string("expected \"first\" or \"last\", got ") +
                                                (u->is_string() ? qt(u->get<std::string>()) : typeName(*u)));
  if (auto p = r.find("prefab"); p != r.end() && !p->is_string())
    error(doc.get(), "", "\"prefab\"", std::string("expected a string, got ") + typeName(*p));
  // Stored only after the shape check, which is why parsePrefabUse can index "object" on a cached
  // root without testing for it.
  cache_[std::string(name)] = doc;
  return doc.get();
}

// Expands the prefab's object first, then lays the use over it: common keys, components,
// overrides, children. Failures before the expansion return nullptr; later ones are recorded and
// the node is still returned, so the caller must look at the load's errors too.
std::unique_ptr<NodeSpec> Load::parsePrefabUse(const json* use, std::string_view bareName, const Doc* doc,
                                               NodeSpec* parent, int depth, int prefabDepth, const std::string& where,
                                               NodeSpec* outerBase, const std::optional<std::string>& outerName) {
  std::string parentPath = parent ? parent->path() : std::string();
  std::string name(bareName);
  std::optional<std::string> instanceName;
  if (use) {
    // The caller must have seen a "prefab" key already: indexing a const json object does not
    // insert a missing key, and doing so is undefined.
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
  // A name handed in by the caller wins over the one written in this use.
  if (outerName) instanceName = outerName;
  if (prefabDepth >= kMaxPrefabDepth) { error(doc, parentPath, where, "prefabs nested too deeply"); return nullptr; }
  // The stack holds the prefabs being expanded right now, so a inside b inside a stops at the
  // second a, while two sibling uses of a are fine because the first has been popped.
  for (auto& s : prefabStack_)
    if (s == name) { error(doc, parentPath, where, "prefab " + qt(name) + " contains itself"); return nullptr; }
  const Doc* pd = prefabDoc(name, doc, parentPath, where + ".prefab");
  if (!pd) return nullptr;

  prefabStack_.push_back(name);
  // The null base together with `selfIsBase` true makes the new instance the root for relative
  // paths written in the prefab file.
  auto n = parseObject(pd->root["object"], *pd, parent, nullptr, true, depth, prefabDepth + 1, "object", instanceName);
  prefabStack_.pop_back();
  if (!n || !use) return n;

  const std::string path = n->path();
  for (auto& [k, v] : use->items()) {
    if (k == "prefab" || k == "name" || k == "override" || k == "children" || k == "components") continue;
    if (!parseCommon(k, v, *doc, *n)) error(doc, path, qt(k), "unknown key of a prefab use");
  }
  // What the use adds is written in the user's file, so its relative paths start from `outerBase`,
  // not from this instance.
  if (auto c = use->find("components"); c != use->end()) parseComponents(*c, *doc, *n, outerBase);
  // Runs after the use's components, so an override can reach those, and before its children, so
  // it cannot reach them.
  if (auto o = use->find("override"); o != use->end()) applyOverrides(*o, *doc, *n, outerBase, depth, prefabDepth);
  if (auto ch = use->find("children"); ch != use->end()) {
    // Marks where the use's children begin; children added by overrides count as the prefab's own.
    // With own A, B and a use adding X, "first" rotates A, B, X into X, A, B.
    std::size_t own = n->children.size();
    parseChildren(*ch, *doc, *n, outerBase, depth, prefabDepth);
    // A prefab whose uses fill the first child slots (a chassis under each vehicle's own
    // parts) keeps its own children after theirs.
    if (auto u = pd->root.find("useChildren"); u != pd->root.end() && *u == "first")
      std::rotate(n->children.begin(), n->children.begin() + static_cast<std::ptrdiff_t>(own), n->children.end());
  }
  return n;
}

void Load::applyOverrides(const json& o, const Doc& doc, NodeSpec& root, NodeSpec* base, int depth, int prefabDepth) {
  const std::string path = root.path();
  if (!o.is_object()) { error(&doc, path, "override", std::string("expected an object, got ") + typeName(o)); return; }
  reportDuplicates(doc, o, path, "override.");
  // Items of a json object come in key order, not file order. "Wheels/FL" therefore runs before
  // "Wheels/FL:WheelCollider", and a component added by the first can have its fields set by the
  // second.
  for (auto& [key, v] : o.items()) {
    std::string where = "override[" + qt(key) + "]";
    reportDuplicates(doc, v, path, where + ".");
    std::string objPath = key, type;
    // "Wheels/FL:WheelCollider" splits into object "Wheels/FL" and type "WheelCollider". With
    // nothing before the colon the object is the prefab's root.
    auto colon = key.rfind(':');
    if (colon != std::string::npos) {
      objPath = key.substr(0, colon);
      type = key.substr(colon + 1);
    } else {
      // A key without a colon that matches a component type on the root means that component, even
      // if a child object has the same name.
      for (auto& c : root.comps)
        if (c.type == key) { objPath = "."; type = key; break; }
    }
    NodeSpec* target = (objPath.empty() || objPath == ".") ? &root : root.child(objPath);
    if (!target) { error(&doc, path, where, "no object " + qt(objPath) + " in the prefab"); continue; }
    if (!v.is_object()) { error(&doc, path, where, std::string("expected an object, got ") + typeName(v)); continue; }
    if (type.empty()) {
      for (auto& [k, x] : v.items()) {
        if (k == "components") parseComponents(x, doc, *target, base);
        else if (k == "children") parseChildren(x, doc, *target, base, depth + 1, prefabDepth);
        else if (!parseCommon(k, x, doc, *target))
          error(&doc, target->path(), where + "." + k, "unknown key (expected active, tag, layer, transform, components, children)");
      }
      continue;
    }
    CompSpec* cs = nullptr;
    // The first component of the type is taken, so a second one of the same type on that object is
    // out of an override's reach.
    for (auto& c : target->comps)
      if (c.type == type) { cs = &c; break; }
    if (!cs) { error(&doc, target->path(), where, "no " + type + " component on that prefab object"); continue; }
    for (auto& [k, x] : v.items()) {
      if (k == "enabled") {
        if (!x.is_boolean()) error(&doc, target->path(), type + ".enabled", std::string("expected a bool, got ") + typeName(x));
        else cs->enabled = x.get<bool>();
        continue;
      }
      // Accepted but ignored: an override cannot change what type a component is.
      if (k == "type") continue;
      setField(*cs, k, x, doc, base, target->path());
    }
  }
}

}  // namespace mw::scenefile
