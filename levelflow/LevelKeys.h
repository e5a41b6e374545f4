#pragma once
// The desktop keys of a level: Escape opens and closes the pause panel (on Android it stays
// the back key), C presses the camera-view button that is showing. Sits beside GameDialogs.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class LevelKeys : public Behaviour {
  MW_CLASS(LevelKeys)
 public:
  static void describe(ClassBuilder<LevelKeys>& c);
  void update() override;

 private:
  void escape();
  void nextView();
};

}  // namespace mw
