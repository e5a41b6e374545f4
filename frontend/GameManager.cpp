/*
 * Builds the one GameManager on the first Instance() call and hands out that same object
 * afterwards.
 */
#include "frontend/GameManager.h"

namespace mw {

GameManager& GameManager::Instance() {
  static GameManager instance;
  return instance;
}

}  // namespace mw
