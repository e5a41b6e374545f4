#pragma once
// The bus in traffic, once its driver is aboard: each knock costs a life (the icons go one by
// one), a traffic car that was hit stands 3 s and drives on, and the last life, a civilian or a
// passenger run over fail the level with the reason on screen.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class CharterScript;
class TextMesh;

class heicalcollision : public Behaviour {
  MW_CLASS(heicalcollision)
 public:
  static void describe(ClassBuilder<heicalcollision>& c);

  static constexpr float kTrafficCarStands = 3;

  std::vector<Ref<GameObject>> playerLife;
  /// Lives left; the icon at lifeCount - 1 is the last one shown.
  int lifeCount = 5;
  /// The last life is gone: knocks count no more until one ends.
  bool isCollided = false;
  /// The number of the traffic car hit last.
  int tag = 0;
  std::vector<Ref<GameObject>> traficCars;
  Ref<TextMesh> levelFailText{"levelFailText"};
  Ref<GameObject> carcontrol{"carcontrol"}, cartitlecontrolbutton{"cartitlecontrolbutton"}, carcamera{"carcamera"};

  void start() override;
  void onCollisionEnter(Collision& collision) override;
  void onCollisionExit(Collision& collision) override;

  Routine levelFailed();
  Routine addCharterScripttoTraficCar(Ref<CharterScript> car);

 private:
  void loseLife();
  void stopTrafficCar(GameObject& car);
  void fatalHit(GameObject& person, const std::string& message);
  void skipped(const std::string& what) const;
};

}  // namespace mw
