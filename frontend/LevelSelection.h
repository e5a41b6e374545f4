#pragma once
// The level-selection screen with the level buttons as sprites in the world.
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/packages/android/plugins.h"
#include "engine/physics/physics.h"
#include "levelflow/PublisherSettings.h"

namespace mw {

class LevelSelection : public Behaviour {
  MW_CLASS(LevelSelection)
 public:
  static void describe(ClassBuilder<LevelSelection>& c);

  std::vector<Ref<GameObject>> levels;  // the fifteen buttons, named like their level scenes
  int levelOpen = 0;
  Ref<GameObject> backBtn{"backBtn"};
  Ref<GameObject> left{"left"};
  Ref<GameObject> rite{"rite"};
  Ref<GameObject> loading{"loading"};
  std::string bsound;  // click clip
  RaycastHit hit;
  bool check = false;
  /// The exit-dialog plug-in (Android only); keeps its object once created.
  ExitDialogPlugin exitDialog{std::string(Publisher::kExitDialogPluginClass)};

  void awake() override;
  void start() override;
  void update() override;
};

/// Reads "LevelOpen" as the selection screens do when they load: logs it, stores 1 for 0
/// (and for a corrupt value below 1), 15 for 16. Returns the value stored afterwards.
int normaliseLevelOpen();

}  // namespace mw
