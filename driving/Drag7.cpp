/*
 * Polls the pointer each frame and turns it into one press, drag, release sequence. While idle,
 * update() waits for a press whose ray hits this object; from the next frame on it drags while the
 * button or a touch is held, then releases once. Each stage changes its own state first and
 * invokes its ActionEvent last, so listeners see the new position and flag.
 */
#include "driving/Drag7.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace mw {

ActionEvent::Id ActionEvent::add(std::function<void()> callback) {
  callbacks_.emplace_back(next_, std::move(callback));
  return next_++;
}

void ActionEvent::remove(Id id) {
  std::erase_if(callbacks_, [id](const auto& c) { return c.first == id; });
}

void ActionEvent::invoke() const {
  // One removed during this round still runs; one added waits for the next invoke.
  auto snapshot = callbacks_;  // a callback may add or remove others
  for (auto& [id, callback] : snapshot) callback();
}

void Drag7::describe(ClassBuilder<Drag7>& c) {
  c.field("screenPoint", &Drag7::screenPoint).field("offset", &Drag7::offset);
}

void Drag7::start() { offset = transform().position() - pointerInWorld(); }

void Drag7::update() {
  Input& in = Input::get();
  if (!dragging_) {
    if (in.pointerPressed() && pointerOnThis()) OnMouseDown();
    return;
  }
  if (in.mouseButton(0) || in.touchCount() > 0) OnMouseDrag();
  else OnMouseUp();
}

void Drag7::OnMouseDown() {
  dragging_ = true;
  // Taken afresh at each grab, so the object does not jump to the pointer.
  offset = transform().position() - pointerInWorld();
  Input::get().setCursorVisible(false);
  ActionDownEvent.invoke();
}

void Drag7::OnMouseDrag() {
  transform().setPosition(pointerInWorld() + offset);
  ActionMoveEvent.invoke();
}

void Drag7::OnMouseUp() {
  dragging_ = false;
  Input::get().setCursorVisible(true);
  ActionUpEvent.invoke();
}

vec3 Drag7::pointerInWorld() const {
  vec2 p = Input::get().pointerPosition();
  return world().requireTagged("MainCamera").require<Camera>().screenToWorldPoint(vec3(p, screenPoint.z));
}

bool Drag7::pointerOnThis() {
  Camera& cam = world().requireTagged("MainCamera").require<Camera>();
  Ray ray = cam.screenPointToRay(Input::get().pointerPosition());
  RaycastHit hit;
  return Physics::raycast(ray.origin, ray.direction, hit) && hit.gameObject() == &gameObject();
}

}  // namespace mw
