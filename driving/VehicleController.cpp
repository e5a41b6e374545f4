/*
 * Decides which vehicle the player works. On start it leaves one excavator of the list showing;
 * ChangeCar() later moves the driving controls to the dumper, which is how excavatormovement ends
 * its loading. Both read the stored choice anew, so it must not change between them.
 */
#include "driving/VehicleController.h"

#include <string>

#include "driving/CarController.h"
#include "driving/Rotation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "levelflow/SettingsKeys.h"

namespace mw {

void VehicleController::describe(ClassBuilder<VehicleController>& c) {
  c.field("exc", &VehicleController::exc)
      .field("dumper", &VehicleController::dumper)
      .field("excavator1", &VehicleController::excavator1)
      .field("excavator2", &VehicleController::excavator2)
      .method("ChangeCar", &VehicleController::ChangeCar)
      .method("ApplyBreaks", &VehicleController::ApplyBreaks)
      .method("ActiveExc", &VehicleController::ActiveExc);
}

VehicleController& VehicleController::ofMainCamera(World& world) {
  return world.requireTagged("MainCamera").require<VehicleController>();
}

void VehicleController::start() {
  gameObject().require<AudioListener>().setEnabled(true);
  showChosenExcavator();
}

// A choice the list does not hold (0 before the shop was ever used) falls back to the first entry.
void VehicleController::showChosenExcavator() {
  if (exc.empty()) return;
  const int choice = world().settings().getInt(SettingsKeys::choice);
  // With three entries, a stored 3 or -1 gives null here, as does an entry without an object.
  GameObject* chosen = choice >= 0 && static_cast<std::size_t>(choice) < exc.size() ? exc[choice].get() : nullptr;
  if (!chosen) chosen = exc.front().get();
  // The chosen entry is left as it is, not activated, so the scene must already have it active.
  for (const Ref<GameObject>& entry : exc)
    if (entry.get() && entry.get() != chosen) entry->setActive(false);
}

void VehicleController::ChangeCar() {
  for (std::size_t i = 0; i < exc.size(); ++i) {
    if (static_cast<int>(i) == world().settings().getInt(SettingsKeys::choice)) continue;
    GameObject& entry = requireAt(exc, i, "exc");
    entry.require<CarController>().setEnabled(false);
    entry.require<Rotation>().setEnabled(false);
  }
  // A kinematic body does not respond to forces, so the dumper is released before its controller
  // is switched on.
  dumper.require<Rigidbody>().setKinematic(false);
  CarController& car = dumper.require<CarController>();
  car.setEnabled(true);
  car.Default();
  dumper.require<Rotation>().setEnabled(true);
}

void VehicleController::ApplyBreaks(int) {
  // Only the method name is sent; the int parameter is ignored.
  sendMessage(excavator1.get(), "ApplyBreaks");
  sendMessage(dumper.get(), "ApplyBreaks");
}

}  // namespace mw
