/*
 * Casts a ray from the main camera through each pointer press and, when it meets this button's own
 * collider, flips the flag that the cabin view and the picture follow. awake finds the cabin view
 * before start sets it from the flag.
 */
#include "driving/CameraSwitchScript.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderers.h"

namespace mw {

void CameraSwitchScript::describe(ClassBuilder<CameraSwitchScript>& c) {
  c.field("FlagForCameraChange", &CameraSwitchScript::FlagForCameraChange)
      .field("clip", &CameraSwitchScript::clip)
      .field("cam2", &CameraSwitchScript::cam2)
      .method("CameraEnableDisable", &CameraSwitchScript::CameraEnableDisable);
}

void CameraSwitchScript::awake() { InsideCamera = world().findWithTag("innerCamera"); }

void CameraSwitchScript::start() {
  if (world().scenes().activeIndex() <= kLastGameLevel) UpperCamera = &world().requireTagged("MainCamera").require<Camera>();
  // The scene's own picture is the one for the view being off, kept so a second press can restore
  // it.
  cam1 = gameObject().require<SpriteRenderer>().sprite;
  // The cabin view is found by its tag, so it is active when the scene loads; it starts off,
  // as the flag says.
  InsideCamera->setActive(FlagForCameraChange);
}

void CameraSwitchScript::update() {
  if (!Input::get().pointerPressed() || !pressedOnThisButton()) return;
  gameObject().require<AudioSource>().playOneShot(clip);
  FlagForCameraChange = !FlagForCameraChange;
  InsideCamera->setActive(FlagForCameraChange);
  gameObject().require<SpriteRenderer>().sprite = FlagForCameraChange ? cam2 : cam1;
}

// As the flag keeps its value, the next press works from the flag and not from what is showing.
void CameraSwitchScript::CameraEnableDisable(bool a) { InsideCamera->setActive(a); }

bool CameraSwitchScript::pressedOnThisButton() {
  ray_ = UpperCamera->screenPointToRay(Input::get().pointerPosition());
  hit_ = RaycastHit{};
  return Physics::raycast(ray_.origin, ray_.direction, hit_) && hit_.gameObject() == &gameObject();
}

}  // namespace mw
