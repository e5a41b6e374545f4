#pragma once
// The crane's hook: the fix button, hooking a pillar, and setting the pillar row once the
// hook brings its pillar into the destination cube.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class GameDialogs;

class fixBlocks : public Behaviour {
  MW_CLASS(fixBlocks)
 public:
  static void describe(ClassBuilder<fixBlocks>& c);

  // ---- set in the scene ----
  /// Stands in the control panel's pedal slots while the crane is fixed (it needs an image).
  Ref<GameObject> emptyObj;
  Ref<GameObject> mainCam;
  Ref<GameObject> craneWait;
  /// The crane; its child 12 is lit while a pillar hangs on the hook.
  Ref<GameObject> crain;
  Ref<GameObject> slider1;
  Ref<GameObject> slider2;
  Ref<GameObject> gas;
  Ref<GameObject> brake;
  Ref<GameObject> left;
  Ref<GameObject> right;
  Ref<GameObject> handBrake;
  Ref<GameObject> craneCam;
  Ref<GameObject> arrow;  // may be absent
  Ref<GameObject> btnFix;
  std::string fixImage;
  std::string unFixImage;
  std::vector<Ref<GameObject>> finalPillars;
  std::vector<Ref<GameObject>> dummyPillars;

  // ---- run time ----
  /// True while the crane is free to drive, false while it is fixed.
  bool waitHandler = true;

  static constexpr std::size_t kCarryLamp = 12;

  void start() override;
  void onTriggerEnter(Collider& other) override;

  /// The fix button: fixes a free crane, frees a fixed one.
  void dropWait();
  /// Hides the control panel of the main camera's dialogs.
  void toggleUI();
  Routine AnimateAndPlacePillars();

  /// True from the pillar's arrival in the destination cube on.
  bool dropped() const { return dropped_; }

 private:
  void fix();
  void release();
  void hook(GameObject& pillar);
  void drop(GameObject& cube);
  GameDialogs& dialogs() const;
  bool readRow(FieldReader& r, std::vector<Ref<GameObject>>& row, bool& read);

  bool dropped_ = false;
  bool finalRead_ = false;
  bool dummyRead_ = false;
};

}  // namespace mw
