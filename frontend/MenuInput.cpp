#include "frontend/MenuInput.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace mw {

bool castPointerRay(const Ref<Camera>& camera, Ray& ray, RaycastHit& hit) {
  ray = camera->screenPointToRay(Input::get().pointerPosition());
  hit = RaycastHit{};
  return Physics::raycast(ray.origin, ray.direction, hit);
}

bool castPointerRay(Ray& ray, RaycastHit& hit) {
  Ref<Camera> main(Camera::main());
  main.setField("main camera");
  return castPointerRay(main, ray, hit);
}

bool backKeyReleased() {
  return Input::get().keyUp(Key::Escape) && world().platform() == kPlatformAndroid;
}

void playClick(GameObject& object, const std::string& clip) {
  object.require<AudioSource>().playOneShot(clip);
}

}  // namespace mw
