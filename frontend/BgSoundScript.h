#pragma once
// Background sound that keeps playing across scene loads.
#include "engine/core/class_registry.h"

namespace mw {

class BgSoundScript : public Behaviour {
  MW_CLASS(BgSoundScript)
 public:
  static void describe(ClassBuilder<BgSoundScript>& c);

  /// The object that survives loads; a later instance (the menu loaded again) removes itself.
  static Ref<GameObject> survivor;

  void start() override;
};

}  // namespace mw
