#pragma once
// The piece cycle that rods and slabs share: each piece of a bundle slides towards its
// place, is hidden before its move ends, and its placed copy appears with a progress step.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace mw {

class GameObject;

struct PiecePlan {
  /// The bundle whose children 0..pieces-1 are placed.
  Ref<GameObject> bundle;
  int pieces = 0;
  /// Runs first, before the start bonus is added.
  std::function<void()> begin;
  int startBonus = 0;
  /// Where piece i slides to, in the bundle's local space, read as its move starts.
  std::function<vec3(int i, const GameObject& piece)> target;
  std::vector<Ref<GameObject>> copies;
  /// Piece i shows copies[i + copyOffset].
  std::size_t copyOffset = 0;
  int progressPerPiece = 0;
  /// The object the piece moves name in their completion call "placeSalps".
  GameObject* completionTarget = nullptr;
  /// Runs once the last piece is placed.
  std::function<void()> done;
};

/// The pieces one after another, 0.35 s each. A copy the list lacks is skipped, its progress
/// step kept, so a short list still lets the task end.
Routine placePieces(PiecePlan plan);

/// Logs, as the scene loads, a copy list that cannot show every piece.
void reportShortCopies(const GameObject& owner, const char* className, const char* field, std::size_t have,
                       std::size_t need);

}  // namespace mw
