#pragma once
// The loader's bucket tilt: held CURL or TIP buttons (or W / Up and S / Down on a desktop)
// turn the bucket about its hinge, between fully tipped and fully curled.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class BucketControl : public Behaviour {
  MW_CLASS(BucketControl)
 public:
  static void describe(ClassBuilder<BucketControl>& c);

  Ref<GameObject> hand{"hand"};
  Ref<GameObject> curlButton{"curlButton"};
  Ref<GameObject> tipButton{"tipButton"};
  float speed = 45;      // degrees per second
  float tipped = -40;    // degrees about the hinge; negative tips the load out
  float curled = 15;
  float angle = 0;

  void start() override;
  void update() override;

  /// -1 tipping, +1 curling, 0 held still, from the buttons and keys of this frame.
  int direction() const;
};

}  // namespace mw
