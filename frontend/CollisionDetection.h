#pragma once
// On a walking character: its first touch of the object named "destination" pays 100 into
// the cash and ends the level in success; a touch of anything tagged "fail" fails it.
#include "engine/core/class_registry.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"

namespace mw {

class CollisionDetection : public Behaviour {
  MW_CLASS(CollisionDetection)
 public:
  static void describe(ClassBuilder<CollisionDetection>& c);

  static constexpr int kReward = 100;

  static bool val;     // the reward has been paid in this level
  static bool failed;  // the level has failed: the destination no longer pays

  Ref<GameObject> controls{"controls"};
  Ref<GameObject> playerCube{"playerCube"};
  Ref<TextMesh> tmCash{"tmCash"};

  void start() override;
  void onControllerColliderHit(ControllerColliderHit& hit) override;

 private:
  void reachDestination();
  void fail();
};

}  // namespace mw
