/*
 * Looks component classes up by name in order to create them, label their reference fields, reset
 * their class-wide state and deliver messages. A component carries a pointer to its class's entry,
 * set by create or bind, and sendMessage depends on it to find methods and routines.
 */
#include "engine/core/class_registry.h"

#include <cstdio>

#include "engine/core/world.h"

namespace mw {

namespace {
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
}  // namespace

std::string Range::refusal(double v) const {
  if (max == std::numeric_limits<double>::infinity()) return "must be " + number(min) + " or more, got " + number(v);
  return "must be " + number(min) + " to " + number(max) + ", got " + number(v);
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

ClassRegistry& ClassRegistry::instance() {
  static ClassRegistry r;
  return r;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

std::shared_ptr<Component> ClassRegistry::create(std::string_view name) const {
  const ClassInfo* info = find(name);
  if (!info) return nullptr;
  auto c = info->create();
  // The pointer stays valid while further classes are added, because std::map does not move its
  // elements.
  c->info_ = info;
  for (auto& f : info->fields)
    if (f.label) f.label(*c);
  return c;
}

void ClassRegistry::bind(Component& c) const {
  // For an unregistered class this stays null, and sendMessage then passes the component over.
  c.info_ = find(c.className());
  if (c.info_)
    for (auto& f : c.info_->fields)
      if (f.label) f.label(c);
}

std::vector<std::string> ClassRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : classes_) out.push_back(n);
  return out;
}

void ClassRegistry::addClassState(std::string name, std::function<void()> reset) {
  // Registering the same name again replaces the earlier reset function.
  plainClassStates_[std::move(name)] = std::move(reset);
}

void ClassRegistry::resetClassState() const {
  for (auto& [_, info] : classes_)
    for (auto& reset : info.classStateResets) reset();
  for (auto& [_, reset] : plainClassStates_) reset();
}

void sendMessage(GameObject* target, std::string_view method, const Arg& arg) {
  if (!target || target->isDestroyed() || !target->activeInHierarchy()) return;
  // A snapshot: a receiver may add or remove components.
  auto components = target->components();
  for (auto& c : components) {
    const ClassInfo* info = c->classInfo();
    // Tested at each turn, since a receiver earlier in the snapshot may have destroyed this
    // component.
    if (!info || c->isDestroyed()) continue;
    // A method takes precedence over a routine of the same name; only one of the two runs per
    // component.
    if (auto m = info->methods.find(method); m != info->methods.end()) {
      target->world().guarded(*c, method, [&] { m->second(*c, arg); });
    } else if (info->routines.count(method)) {
      c->startRoutine(method, arg);
    }
  }
}

}  // namespace mw
