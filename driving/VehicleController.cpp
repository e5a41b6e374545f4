/*
 * Moves the player from the excavators to the dumper by enabling and disabling their driving
 * components. excavatormovement calls ChangeCar() once the last load is in, finding this
 * controller through the main camera. Missing objects or components throw, so a wrongly built
 * scene stops with the field's name.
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

namespace {
// Returns a reference, so callers need no null test; the error names both the field and the
// component wanted.
template <class T>
T& componentOf(const Ref<GameObject>& object, const std::string& field, const char* what) {
  if (auto* c = object->getComponent<T>()) return *c;
  throw MissingReference(field + " (" + what + ")");
}
}  // namespace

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
  GameObject* camera = world.findWithTag("MainCamera");
  if (!camera) throw MissingReference("object tagged \"MainCamera\"");
  if (auto* controller = camera->getComponent<VehicleController>()) return *controller;
  throw MissingReference("VehicleController on '" + camera->path() + "'");
}

void VehicleController::start() {
  auto* listener = gameObject().getComponent<AudioListener>();
  if (!listener) throw MissingReference(gameObject().name + " (AudioListener)");
  listener->setEnabled(true);
}

void VehicleController::ChangeCar() {
  for (std::size_t i = 0; i < exc.size(); ++i) {
    // The chosen excavator is passed over: with three entries and a choice of 1, entries 0 and 2
    // are switched off.
    if (static_cast<int>(i) == world().settings().getInt(SettingsKeys::choice)) continue;
    const std::string field = "exc[" + std::to_string(i) + "]";
    // Wrapped again under its index, so an error can tell which entry is at fault.
    Ref<GameObject> entry(exc[i].get(), field);
    componentOf<CarController>(entry, field, "CarController").setEnabled(false);
    componentOf<Rotation>(entry, field, "Rotation").setEnabled(false);
  }
  // A kinematic body ignores forces, so wheel torque could not move the dumper before this.
  componentOf<Rigidbody>(dumper, "dumper", "Rigidbody").setKinematic(false);
  CarController& car = componentOf<CarController>(dumper, "dumper", "CarController");
  car.setEnabled(true);
  car.Default();
  componentOf<Rotation>(dumper, "dumper", "Rotation").setEnabled(true);
}

void VehicleController::ApplyBreaks(int) {
  // Sent by name, so it depends on the name CarController registers in describe().
  sendMessage(excavator1.get(), "ApplyBreaks");
  sendMessage(dumper.get(), "ApplyBreaks");
}

}  // namespace mw
