#pragma once
// The tile level's dumper: stopped at the shop ("des2Cube") the player picks a tile design
// and confirms it, the tiles are loaded; at home ("des3Cube") the overview camera shows the
// house and the apply button lays the chosen tiles on its floor.
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/render/renderers.h"

namespace mw {

class Collider;

class Playercontroller : public Behaviour {
  MW_CLASS(Playercontroller)
 public:
  static void describe(ClassBuilder<Playercontroller>& c);

  Ref<GameObject> left;   // the design choice, shown at the shop
  Ref<GameObject> right;  // the apply control
  Ref<GameObject> up;     // the pointer's target once the tiles are loaded
  Ref<GameObject> mainCam;
  Ref<GameObject> carCam;
  Ref<GameObject> house;
  Ref<GameObject> bubles;
  std::vector<Material> newMaterials;
  /// The chosen design, 1-based.
  int SelectedTileNum = 1;

  static constexpr std::size_t kPointer = 10;
  static constexpr std::size_t kLoad = 12;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

  void SelectTile(int tileNum);
  void Selected();
  void changeTiles();
  void toggleUI();

  Routine levelComplete();
  Routine levelComplete2();

 private:
  const Material& chosen() const;
};

}  // namespace mw
