/*
 * Turns the loader's bucket from on-screen buttons or keys: start() takes the angle from the hand,
 * then each update() moves it by direction() and writes it back. The angle is kept here as a
 * signed number and not read back from the transform.
 */
#include "driving/BucketControl.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "levelflow/TimeController.h"

namespace mw {

namespace {
bool held(const Ref<GameObject>& button) {
  GameObject* o = button.get();
  auto* b = o && o->activeInHierarchy() ? o->getComponent<Button>() : nullptr;
  return b && b->pressed();
}
}  // namespace

void BucketControl::describe(ClassBuilder<BucketControl>& c) {
  c.field("hand", &BucketControl::hand, Field::Required)
      .field("curlButton", &BucketControl::curlButton)
      .field("tipButton", &BucketControl::tipButton)
      .field("speed", &BucketControl::speed)
      .field("tipped", &BucketControl::tipped)
      .field("curled", &BucketControl::curled);
}

void BucketControl::start() {
  float x = hand->transform().localEulerAngles().x;
  // Angles above 180 become negative, so 330 is stored as -30 and can be compared with the limits.
  angle = x > 180 ? x - 360 : x;
}

int BucketControl::direction() const {
  Input& in = Input::get();
  // W/Up and S/Down drive the loader; the bucket has keys of its own.
  bool curl = held(curlButton) || in.key(Key::I);
  bool tip = held(tipButton) || in.key(Key::K);
  // Curling and tipping together cancel out to 0, and the bucket holds still.
  return (curl ? 1 : 0) - (tip ? 1 : 0);
}

void BucketControl::update() {
  if (TimeController::isGamePaused || TimeController::isTimeOver) return;
  int d = direction();
  if (d == 0) return;
  // tipped is the lower limit and must not exceed curled, as std::clamp requires.
  angle = std::clamp(angle + static_cast<float>(d) * speed * gameTime().deltaTime, tipped, curled);
  hand->transform().setLocalEulerAngles({angle, 0, 0});
}

}  // namespace mw
