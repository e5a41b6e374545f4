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
}

void VehicleController::ChangeCar() {
  for (std::size_t i = 0; i < exc.size(); ++i) {
    if (static_cast<int>(i) == world().settings().getInt(SettingsKeys::choice)) continue;
    GameObject& entry = requireAt(exc, i, "exc");
    entry.require<CarController>().setEnabled(false);
    entry.require<Rotation>().setEnabled(false);
  }
  dumper.require<Rigidbody>().setKinematic(false);
  CarController& car = dumper.require<CarController>();
  car.setEnabled(true);
  car.Default();
  dumper.require<Rotation>().setEnabled(true);
}

void VehicleController::ApplyBreaks(int) {
  sendMessage(excavator1.get(), "ApplyBreaks");
  sendMessage(dumper.get(), "ApplyBreaks");
}

}  // namespace mw
