#include "frontend/MenuInput.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "frontend/MenuFocus.h"

namespace mw {

bool castPointerRay(const Ref<Camera>& camera, Ray& ray, RaycastHit& hit) {
  ray = camera->screenPointToRay(Input::get().pointerPosition());
  // Callers keep their hit between frames, so it is cleared first; a miss then cannot leave the
  // previous target behind.
  hit = RaycastHit{};
  return Physics::raycast(ray.origin, ray.direction, hit);
}

bool castPointerRay(Ray& ray, RaycastHit& hit) {
  Ref<Camera> main(Camera::main());
  // Names the reference so that a missing camera can be reported as "main camera".
  main.setField("main camera");
  return castPointerRay(main, ray, hit);
}

GameObject* pressedMenuObject(GameObject& screen, Ray& ray, RaycastHit& hit) {
  if (castPointerRay(ray, hit) && Input::get().pointerPressed()) return hit.gameObject();
  MenuFocus* focus = screen.getComponent<MenuFocus>();
  return focus ? focus->pressed() : nullptr;
}

bool backKeyReleased() {
  return Input::get().keyUp(Key::Escape) && world().platform() == kPlatformAndroid;
}

void playClick(GameObject& object, const std::string& clip) {
  object.require<AudioSource>().playOneShot(clip);
}

}  // namespace mw
