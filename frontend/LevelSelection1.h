#pragma once
// The level-selection screen with on-screen level buttons and a background loader.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/packages/android/plugins.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "levelflow/PublisherSettings.h"

namespace mw {

class LevelSelection1 : public Behaviour {
  MW_CLASS(LevelSelection1)
 public:
  static void describe(ClassBuilder<LevelSelection1>& c);

  /// The level chosen by the last `button` call; the loading bar reads it.
  static int levelNum;

  std::vector<Ref<GameObject>> levels;  // the fifteen buttons; child 0 of each is its lock icon
  int levelOpen = 0;
  Ref<GameObject> backBtn{"backBtn"};
  Ref<GameObject> left{"left"};
  Ref<GameObject> rite{"rite"};
  Ref<GameObject> loading{"loading"};
  Ref<GameObject> lockicon{"lockicon"};
  std::string bsound;
  /// Says what a press on a locked button needs ("Win level 1 first"); optional.
  Ref<Text> hint{"hint"};
  /// The picture of a locked tile (the tile under the lock's shade); empty: the tile keeps its own.
  std::string lockedSprite;
  RaycastHit hit;
  bool check = false;
  /// The exit-dialog plug-in (Android only); keeps its object once created.
  ExitDialogPlugin exitDialog{std::string(Publisher::kExitDialogPluginClass)};

  void awake() override;
  void start() override;
  void update() override;

  /// Bound to each level button with its level number.
  void button(int num);
  /// Bound to the back button: the vehicle shop.
  void backbuttton();

  /// A tile's record line: its stars and best time ("★★☆  1:05"), or nothing before a win.
  static std::string recordText(int stars, int bestSeconds);
  /// The child of a tile that shows its record.
  static constexpr const char* kRecordChild = "Record";

  /// The button number (as shown, 1 for the first) whose win opens button `entry` (0-based).
  static int levelToWinFor(int entry);

 private:
  void explainLocked(vec2 pointer);
  void showRecords();
  void showLockedTiles();
};

}  // namespace mw
