#pragma once
// A pouring emitter's particle hits: loading the dumper ("rod"), unloading it on the plot
// ("plotMud", "plot") and pouring concrete into the mixer ("mixer", "mixer2").
#include <array>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mw {

class detectCollision : public Behaviour {
  MW_CLASS(detectCollision)
 public:
  static void describe(ClassBuilder<detectCollision>& c);

  Ref<GameObject> roadSand{"roadSand"};
  Ref<GameObject> sandIndicator{"sandIndicator"};
  Ref<GameObject> carCam{"carCam"};
  Ref<GameObject> mainCam{"mainCam"};
  Ref<GameObject> Exavator{"Exavator"};
  Ref<GameObject> dummyDumper{"dummyDumper"};
  Ref<GameObject> Dumper{"Dumper"};
  Ref<GameObject> destination{"destination"};
  Ref<GameObject> finalDes{"finalDes"};
  Ref<GameObject> concrete{"concrete"};
  Ref<GameObject> mixer{"mixer"};
  Ref<GameObject> sand{"sand"};
  Ref<GameObject> con{"con"};
  Ref<GameObject> dumperMud{"dumperMud"};
  Ref<GameObject> dumperDoor{"dumperDoor"};
  Ref<GameObject> DumperBack{"DumperBack"};
  int tag = 0;
  int fillCounter = 0;
  float percet = 0;
  bool isDone = false;
  vec4 orColor{1, 1, 1, 1};

  /// One loading stage: the heap height that reaches it, and what a "rod" hit in it does.
  struct Stage {
    float reachedAtHeight;
    vec3 target;
    float speed;
    int progress;
  };
  static const std::array<Stage, 4>& stages();

  void start() override;
  void update() override;
  void onParticleCollision(GameObject& other) override;

  Routine closeAnimation();
  Routine delay();
  Routine levelComplete();

 private:
  void handOverToDumper();
  void rodTest(GameObject& other);
  void mixerTest(GameObject& other);
  void mixer2Test(GameObject& other);
  void plotMudTest(GameObject& other);
  void resetIfEmpty(const Ref<GameObject>& heap);
  void setHitProgress(int percent);
  bool inLevel3() const;
};

}  // namespace mw
