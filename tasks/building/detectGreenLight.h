#pragma once
// A rod bundle: dropped into one of the three destination cubes, it is set down at that
// cube's drop point and its eight rods are laid one by one (34 + 32 + 34 percent).
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class detectGreenLight : public Behaviour {
  MW_CLASS(detectGreenLight)
 public:
  static void describe(ClassBuilder<detectGreenLight>& c);

  // ---- set in the scene ----
  Ref<GameObject> waitLifter;
  std::vector<Ref<GameObject>> trackRodsBundle1;
  std::vector<Ref<GameObject>> trackRodsBundle2;
  /// Entries 0 and 1 appear as placement 3 begins; 2..9 belong to rods 0..7.
  std::vector<Ref<GameObject>> trackRodsBundle3;
  Ref<GameObject> carCam;
  Ref<GameObject> mainCam;

  static constexpr int kRods = 8;
  static constexpr std::size_t kMarker = 8;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

  Routine placeSalps1();
  Routine placeSalps2();
  Routine placeSalps3();
  Routine levelComplete();

  /// True from the drop on: the bundle is set down and can be neither carried nor dropped again.
  bool dropped() const { return dropped_; }

 private:
  void drop(GameObject& cube, vec3 point, const char* routine);
  Routine place(std::vector<Ref<GameObject>> copies, std::size_t copyOffset, int bonus, bool restoreAtEnd);
  void restore();

  bool dropped_ = false;
};

}  // namespace mw
