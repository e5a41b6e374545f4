#pragma once
// The task kit: what every task does with the progress card and the result dialogs. Each call
// is one step, so a task's routine lists its own steps in its own order (one freezes its
// vehicle before the wait, another after it) and its file reads as its algorithm.
#include "engine/core/ref.h"

namespace mw {

class GameObject;
class Rigidbody;

namespace task {

/// The percentage on the progress card (`TimeController::Percentage`).
int progress();
void setProgress(int percent);
void addProgress(int percent);

/// Stops the vehicle where it stands: its rigid body turns kinematic, so it stays put under
/// the dialog. A vehicle without one is a missing reference naming it.
void freeze(Rigidbody& body);
void freeze(GameObject& vehicle);
void freeze(const Ref<GameObject>& vehicle);

/// The level's result dialogs, on the object tagged "MainCamera": success records the win
/// (unless the level was lost first), failure stops it counting.
void showSuccess();
void showFailure();

}  // namespace task
}  // namespace mw
