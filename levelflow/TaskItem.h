#pragma once
// When one item of a level's task (a mound, a patch, a marker) is done: the same for the
// guide arrow that leads to the items and the card that counts them.
namespace mw {

class GameObject;

/// A task has used up an item once it has hidden or destroyed it, or switched off every
/// collider on it (a trigger that stays in view).
bool taskItemDone(const GameObject* item);

}  // namespace mw
