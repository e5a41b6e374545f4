#include "engine/core/component.h"

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {

unsigned Component::frameCalls() {
  if (frameCalls_ == 0xff) {
    const std::type_info* declaredIn = nullptr;
    unsigned calls = wantsFrameCalls() ? declaredFrameCalls(declaredIn) : 0;
    if (calls != 0 && (!declaredIn || *declaredIn != typeid(*this))) calls = kEveryFrameCall;
    frameCalls_ = static_cast<unsigned char>(calls);
  }
  return frameCalls_;
}

void Component::setEnabled(bool on) {
  if (on == enabled_ || destroyed_) return;
  enabled_ = on;
  // Before attach there is no world to tell; componentAttached reads the flag later.
  if (object_) world().componentEnabledChanged(*this, on);
}

RoutineId Component::startRoutine(Routine routine, std::string_view name) {
  return world().startRoutine(*this, std::move(routine), name);
}

RoutineId Component::startRoutine(std::string_view name, const Arg& arg) {
  const ClassInfo::RoutineMaker* make = nullptr;
  if (info_)
    if (auto it = info_->routines.find(name); it != info_->routines.end()) make = &it->second;
  if (!make) {
    log(std::string(className()) + ": no routine named " + std::string(name));
    return 0;
  }
  if (!object_ || !object_->activeInHierarchy()) {
    log("Routine " + std::string(name) + " not started: object '" + (object_ ? object_->path() : std::string("?")) +
        "' is inactive");
    return 0;
  }
  RoutineId id = 0;
  // id keeps its 0 unless the inner start gets to assign it.
  world().guarded(*this, name, [&] { id = startRoutine((*make)(*this, arg), name); });
  return id;
}

void Component::stopRoutine(RoutineId id) { world().stopRoutine(id); }
void Component::stopAllRoutines() { world().stopRoutinesOf(*this); }

}  // namespace mw
