#pragma once
// "Is the pointer over this object?" for buttons that are sprites in the world.
#include <memory>

#include "engine/core/class_registry.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace mw {

class Mybutton : public Behaviour {
  MW_CLASS(Mybutton)
 public:
  static void describe(ClassBuilder<Mybutton>& c);

  /// The shared instance that holds the ray and hit of every check; made at creation.
  static std::shared_ptr<Mybutton> mybutton;

  Ray ray;
  RaycastHit hit;

  void start() override;

  /// Whether the first collider under the pointer, seen from the main camera, is on `button`.
  static bool HitChecker(GameObject* button);
  /// The same seen from `camera`.
  static bool HitChecker(GameObject* button, const Ref<Camera>& camera);
};

}  // namespace mw
