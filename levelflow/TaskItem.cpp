/*
 * Decides from an object's visibility and colliders whether a task has used it up.
 */
#include "levelflow/TaskItem.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"

namespace mw {

bool taskItemDone(const GameObject* item) {
  if (!item || !item->activeInHierarchy()) return true;
  std::vector<Collider*> colliders = item->getComponents<Collider>();
  // Without the empty test, an active item that has no colliders would count as done.
  return !colliders.empty() &&
         std::none_of(colliders.begin(), colliders.end(), [](const Collider* c) { return c->enabled(); });
}

}  // namespace mw
