/*
 * Adjusts an object once, at start, to a screen whose shape differs from the layout's. A
 * background is stretched to fill the camera's view; other objects have their local x scale, x
 * position or both multiplied by widthFactor. Heights stay as laid out in that second case.
 */
#include "frontend/MultiResObject.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/renderers.h"

namespace mw {

void MultiResObject::describe(ClassBuilder<MultiResObject>& c) {
  c.field("camera", &MultiResObject::camera)
      .field("DefaultScreenWidth", &MultiResObject::DefaultScreenWidth)
      .field("DefaultScreenHeight", &MultiResObject::DefaultScreenHeight)
      .field("MultiresScale", &MultiResObject::MultiresScale)
      .field("MultiresPosition", &MultiResObject::MultiresPosition)
      .field("isBackground", &MultiResObject::isBackground);
}

float MultiResObject::widthFactor() const {
  if (DefaultScreenWidth == 0 || world().screenHeight() == 0) return 0;
  // The casts prevent integer division, which would make 480 / 800 zero. For an 800 x 480 layout
  // on a 1920 x 1080 screen this is 0.6 x 1.778, about 1.067.
  return (static_cast<float>(DefaultScreenHeight) / static_cast<float>(DefaultScreenWidth)) *
         (static_cast<float>(world().screenWidth()) / static_cast<float>(world().screenHeight()));
}

void MultiResObject::start() {
  if (!camera) {
    camera = Camera::main();
    camera.setField("camera");
  }
  // Being a background takes precedence: the scale and position flags are ignored, and no layout
  // size is needed.
  if (isBackground) {
    stretchToView();
    return;
  }
  if (DefaultScreenWidth == 0 || DefaultScreenHeight == 0) {
    // An unset layout size would scale the object to nothing or to infinity.
    log("MultiResObject on '" + gameObject().path() + "': DefaultScreenWidth and DefaultScreenHeight must be non-zero; left as laid out");
    return;
  }
  // A window with no height yet (minimised) has no aspect ratio to fit.
  if (world().screenHeight() == 0) return;
  const float f = widthFactor();
  if (MultiresScale) {
    vec3 s = transform().localScale();
    transform().setLocalScale({s.x * f, s.y, s.z});
  }
  if (MultiresPosition) {
    vec3 p = transform().localPosition();
    // Positions spread from the parent's origin: with a factor of 1.067 a local x of 100 becomes
    // about 106.7, while 0 stays put.
    transform().setLocalPosition({p.x * f, p.y, p.z});
  }
}

void MultiResObject::stretchToView() {
  auto* sprite = gameObject().getComponent<SpriteRenderer>();
  if (!sprite) return;
  // Happens before the size check, so a sprite without a size ends up at scale 1 rather than at
  // its laid-out scale.
  transform().setLocalScale({1, 1, 1});
  const float w = sprite->size.x;
  const float h = sprite->size.y;
  if (w == 0 || h == 0 || world().screenHeight() == 0) {
    log("MultiResObject on '" + gameObject().path() + "': the sprite has no size; not stretched");
    return;
  }
  // orthographicSize is half the view's height. With size 5 on a 1600 x 800 screen the view is 20
  // x 10, so a 4 x 5 sprite gets scale 5 by 2.
  const float viewHeight = camera->orthographicSize * 2;
  const float viewWidth = viewHeight / static_cast<float>(world().screenHeight()) * static_cast<float>(world().screenWidth());
  // This is a local scale, so it fills the view exactly only when the parents are unscaled.
  transform().setLocalScale({viewWidth / w, viewHeight / h, 1});
}

}  // namespace mw
