#pragma once
// Hands control from the excavators to the dumper once it is loaded.
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class VehicleController : public Behaviour {
  MW_CLASS(VehicleController)
 public:
  static void describe(ClassBuilder<VehicleController>& c);

  /// The VehicleController of the object tagged "MainCamera"; throws MissingReference when there is none.
  static VehicleController& ofMainCamera(World& world);

  /// The level's excavators; the one the player chose sits at the stored "choice".
  std::vector<Ref<GameObject>> exc;
  Ref<GameObject> dumper{"dumper"};
  Ref<GameObject> excavator1{"excavator1"};
  Ref<GameObject> excavator2{"excavator2"};

  /// Hides every excavator but the one at the stored "choice": only that one is worked.
  void start() override;

  /// Switches the driving controls of every excavator but the chosen one off, and the dumper's on.
  void ChangeCar();
  void ApplyBreaks(int a);
  void ActiveExc() {}

 private:
  void showChosenExcavator();
};

}  // namespace mw
