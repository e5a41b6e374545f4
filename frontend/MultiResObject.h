#pragma once
// Fits a sprite object of a 3D menu to the screen's aspect ratio.
#include "engine/core/class_registry.h"
#include "engine/render/camera.h"

namespace mw {

class MultiResObject : public Behaviour {
  MW_CLASS(MultiResObject)
 public:
  static void describe(ClassBuilder<MultiResObject>& c);

  Ref<Camera> camera{"camera"};  // the main camera when left empty
  int DefaultScreenWidth = 0;    // the screen the scene was laid out for, in pixels
  int DefaultScreenHeight = 0;
  bool MultiresScale = false;
  bool MultiresPosition = false;
  bool isBackground = false;

  void start() override;

  /// (layout height / layout width) x (screen width / screen height); 0 when the layout size is unset.
  float widthFactor() const;

 private:
  void stretchToView();
};

}  // namespace mw
