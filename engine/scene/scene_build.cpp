// Building a checked scene: objects and components first, then every field, then activation,
// so references between them resolve whatever their order in the file.
#include <functional>
#include <set>

#include "engine/core/world.h"
#include "engine/scene/scene_internal.h"

namespace mw::scenefile {

namespace {

// A missing value, null, "" and [] count as empty. 0, false and {} do not, so a required number
// may be zero.
bool isEmptyValue(const json* v) {
  return !v || v->is_null() || (v->is_string() && v->get<std::string>().empty()) || (v->is_array() && v->empty());
}

}  // namespace

// Each pass covers all roots before the next begins. Failures are gathered through `error` and do
// not stop the later passes, so one run can report faults from several of them.
void Load::build(World& w, GameObject* parent, World* sceneWorld) {
  // Set first, because both `resolve` and `checkNames` read it in the passes below.
  sceneWorld_ = sceneWorld;
  for (auto& r : roots) create(w, *r, parent);
  for (auto& r : roots) fill(*r);
  for (auto& r : roots) checkNames(w, *r);
  checkActiveAtLoad();
  for (auto& r : roots) activate(*r);
}

// A behaviour that resets shared state when it starts must not start late, once the level
// has run: its object is active at load, or brought in by the level start.
void Load::checkActiveAtLoad() {
  std::set<const GameObject*> broughtIn;
  std::function<void(NodeSpec&)> collect = [&](NodeSpec& n) {
    for (auto& cs : n.comps)
      for (auto& f : cs.fields) {
        if (!f.info || !f.info->bringsIn || !f.value || !f.value->is_string()) continue;
        // The reason is dropped: a path that does not resolve merely brings nothing in here.
        std::string why;
        if (GameObject* o = resolve(f.value->get<std::string>(), f.base, why)) broughtIn.insert(o);
      }
    for (auto& c : n.children) collect(*c);
  };
  std::function<void(NodeSpec&)> check = [&](NodeSpec& n) {
    for (auto& cs : n.comps) {
      if (!cs.info || cs.info->activeAtLoad.empty() || !cs.enabled) continue;
      // Walks from the object up to its root, since an inactive ancestor keeps it inactive too.
      // Take A (active) / B (inactive) / C: for a component on C the walk passes C, then stops at
      // B unless the level start brings B in. The break leaves one error per component, naming the
      // nearest culprit.
      for (const NodeSpec* m = &n; m; m = m->parent) {
        if (m->active || broughtIn.count(m->built)) continue;
        error(cs.doc, n.path(), cs.type,
              "must be active when the scene loads (" + cs.info->activeAtLoad + "), but " + qt(m->path()) +
                  " starts inactive; make it active or bring it in with the level start");
        break;
      }
    }
    for (auto& c : n.children) check(*c);
  };
  // Collecting must finish for every root before checking starts, as the field that brings an
  // object in may sit in a later root.
  for (auto& r : roots) collect(*r);
  for (auto& r : roots) check(*r);
}

namespace {

// Inactive objects count: a level brings some in later.
bool sceneHas(const World* w, const std::function<bool(const GameObject&)>& match) {
  // Without a world the answer is false, so callers can pass `sceneWorld_` even when it is null.
  if (!w) return false;
  for (auto& o : w->objects())
    if (o && match(*o)) return true;
  return false;
}

}  // namespace

// A name-like field that names nothing would leave its behaviour silent or pointing nowhere.
void Load::checkNames(const World& w, NodeSpec& n) {
  for (auto& cs : n.comps) {
    // A component that `create` could not make was already reported there.
    if (!cs.built) continue;
    for (auto& f : cs.fields) {
      if (!f.info || f.info->names == Names::Nothing || !f.value || !f.value->is_string()) continue;
      const std::string name = f.value->get<std::string>();
      if (name.empty()) continue;
      std::string why;
      switch (f.info->names) {
        case Names::Sound:
        case Names::Image:
          if (!ClassRegistry::instance().nameExists(f.info->names, name))
            why = std::string(f.info->names == Names::Sound ? "names no sound: " : "names no image: ") + qt(name) +
                  " is not among the game's " + (f.info->names == Names::Sound ? "sounds" : "textures");
          break;
        case Names::Tag: {
          auto tagged = [&](const GameObject& o) { return o.tag == name; };
          // Both worlds are searched, since the objects being built in `w` may name ones that live
          // in `sceneWorld_`.
          if (!sceneHas(&w, tagged) && !sceneHas(sceneWorld_, tagged)) why = "no object in the scene is tagged " + qt(name);
          break;
        }
        case Names::NumberedObject: {
          // Only the first of the series is looked for: "Lane" needs an object called "Lane1", and
          // a "Lane2" alone is not enough.
          auto first = [&](const GameObject& o) { return o.name == name + "1"; };
          if (!sceneHas(&w, first) && !sceneHas(sceneWorld_, first)) why = "no object in the scene is named " + qt(name + "1");
          break;
        }
        case Names::Nothing: break;
      }
      if (!why.empty()) error(f.doc, n.path(), cs.type + "." + f.name, why);
    }
  }
  for (auto& c : n.children) checkNames(w, *c);
}

// Makes the parent before its children, so each child can be attached to a finished object.
// `n.built` and `cs.built` are the links that the later passes use; a component of unknown type
// leaves `cs.built` null and is skipped by them.
void Load::create(World& w, NodeSpec& n, GameObject* parent) {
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

// Runs after every object exists, so a field may refer to one further down the file.
void Load::fill(NodeSpec& n) {
  for (auto& cs : n.comps) {
    if (!cs.built) continue;
    for (auto& fi : cs.info->fields) {
      if (!fi.required) continue;
      const FieldSpec* given = nullptr;
      for (auto& f : cs.fields)
        if (f.name == fi.name) given = &f;
      // A field that is absent and one that is given but empty get the same message; only the
      // document blamed differs.
      if (!given || isEmptyValue(given->value))
        error(given ? given->doc : cs.doc, n.path(), cs.type + "." + fi.name, "required field left empty");
    }
    for (auto& f : cs.fields) {
      if (!f.info || !f.info->set || !f.value) continue;
      bool ok = false;
      {
        // The reader carries the place of the value, so a setter can report its own error. An
        // exception becomes an error as well, and the general "invalid value" is added only when
        // the setter returned false without reporting anything.
        JsonFieldReader r(*this, *f.value, f, n, cs.type + "." + f.name);
        try {
          ok = f.info->set(*cs.built, r);
        } catch (const std::exception& e) {
          r.fail(std::string("cannot be read: ") + e.what());
        }
        if (!ok && !r.failed()) r.fail(std::string("invalid value (") + typeName(*f.value) + ")");
      }
    }
  }
  for (auto& c : n.children) fill(*c);
}

// Children are switched off before their parent. Objects marked active are left as they were
// created.
void Load::activate(NodeSpec& n) {
  for (auto& c : n.children) activate(*c);
  if (!n.active && n.built) n.built->setActive(false);
}

// Paths start at the prefab root when `base` is built, else in `sceneWorld_`, else among this
// load's roots; a leading "/" skips the prefab root. With a base "Car", "Wheel" and "./Wheel" both
// mean its child and "." means Car itself, while "/Road/Start" is looked up from the scene root.
// On failure `why` is set and null returned.
GameObject* Load::resolve(std::string_view path, NodeSpec* base, std::string& why) const {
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
    // For "Road/Start" the root is "Road" and "Start" is searched below it. If that fails, the
    // search goes on to a later root of the same name.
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

}  // namespace mw::scenefile
