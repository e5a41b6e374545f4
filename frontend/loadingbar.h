#pragma once
// The loading screen: loads the chosen level in the background and shows its progress.
#include <memory>

#include "engine/core/class_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/ui.h"

namespace mw {

class loadingbar : public Behaviour {
  MW_CLASS(loadingbar)
 public:
  static void describe(ClassBuilder<loadingbar>& c);

  Ref<RectTransform> rectComponent{"rectComponent"};
  Ref<Image> imageComp{"imageComp"};
  std::shared_ptr<AsyncLoad> asych;

  void start() override;
  void update() override;

 private:
  Routine loadLevel();
};

}  // namespace mw
