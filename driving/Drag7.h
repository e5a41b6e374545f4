#pragma once
// Drags its object with the pointer at a fixed depth from the main camera, keeping the
// offset it was grabbed at, and tells listeners when it goes down, moves and comes up.
#include <functional>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"

namespace mw {

/// Parameterless callbacks that can be added and removed (by the id `add` returns).
class ActionEvent {
 public:
  using Id = int;
  Id add(std::function<void()> callback);
  void remove(Id id);
  void invoke() const;
  bool empty() const { return callbacks_.empty(); }

 private:
  std::vector<std::pair<Id, std::function<void()>>> callbacks_;
  Id next_ = 1;
};

class Drag7 : public Behaviour {
  MW_CLASS(Drag7)
 public:
  static void describe(ClassBuilder<Drag7>& c);

  /// Only z is used: the depth from the camera at which the object is dragged.
  vec3 screenPoint{0};
  vec3 offset{0};
  ActionEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;

  void start() override;
  void update() override;

  void OnMouseDown();
  void OnMouseDrag();
  void OnMouseUp();

  bool dragging() const { return dragging_; }

 private:
  /// The pointer's world point at depth `screenPoint.z`, seen from the main camera.
  vec3 pointerInWorld() const;
  bool pointerOnThis();
  bool dragging_ = false;
};

}  // namespace mw
