#pragma once
// How the menu screens read the player: the pointer ray, the press, the back key, the click.
#include <string>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace mw {

/// Casts from `camera` through the pointer position (unlimited length); the ray is kept in
/// `ray`, the nearest hit in `hit`. The camera must exist (a missing one is a missing reference).
bool castPointerRay(const Ref<Camera>& camera, Ray& ray, RaycastHit& hit);
/// The same through the main camera.
bool castPointerRay(Ray& ray, RaycastHit& hit);
/// What the player pressed in this frame on a screen of 3D menu objects: the object under
/// the pointer's press (`ray` and `hit` keep the cast), or the item that the game controller
/// pressed (through the `MenuFocus` on `screen`); nullptr when neither.
GameObject* pressedMenuObject(GameObject& screen, Ray& ray, RaycastHit& hit);
/// The Android back key (Escape) was released in this frame and the platform is Android.
bool backKeyReleased();
/// Plays `clip` once on the audio source of `object` (a missing source is a missing reference).
void playClick(GameObject& object, const std::string& clip);

}  // namespace mw
