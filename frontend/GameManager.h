#pragma once
// The process-wide GameManager that the scenes expect.

namespace mw {

/// Process-wide game object kept for the scenes that expect it; no screen reads it.
class GameManager {
 public:
  /// Created on first use.
  static GameManager& Instance();

  int i_isStory = 1;
  int TimerObject = 60;

 private:
  GameManager() = default;
};

}  // namespace mw
