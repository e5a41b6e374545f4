#pragma once
// Canvas UI in the 800 x 480 reference layout: rects, images, buttons, sliders, text.
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/value.h"

namespace mw {

inline constexpr float kReferenceWidth = 800;
inline constexpr float kReferenceHeight = 480;

/// Where a UI element sits: x, y, width, height in reference pixels, from the top-left.
class RectTransform : public Component {
  MW_CLASS(RectTransform)
 public:
  static void describe(ClassBuilder<RectTransform>& c);
  bool wantsFrameCalls() const override { return false; }
  vec4 rect{0, 0, 100, 40};
  /// The rect in screen pixels, top-down.
  vec4 screenRect() const;
  /// Centre in screen pixels, bottom-up (where a press lands).
  vec2 screenCentre() const;
  bool contains(vec2 bottomUpPixel) const;
};

class Canvas : public Component {
  MW_CLASS(Canvas)
 public:
  static void describe(ClassBuilder<Canvas>& c);
  bool wantsFrameCalls() const override { return false; }
  int sortOrder = 0;
};

class Image : public Component {
  MW_CLASS(Image)
 public:
  static void describe(ClassBuilder<Image>& c);
  bool wantsFrameCalls() const override { return false; }
  std::string sprite;
  vec4 color{1, 1, 1, 1};
  float fillAmount = 1;  // horizontal fill from the left
};

class Text : public Component {
  MW_CLASS(Text)
 public:
  static void describe(ClassBuilder<Text>& c);
  bool wantsFrameCalls() const override { return false; }
  std::string text;
  vec4 color{1, 1, 1, 1};
  float fontSize = 20;  // reference pixels
  int alignment = 4;    // 0..8 like TextMesh
};

/// A press and release on the rect calls `onClick` on `target` (default: this object) by name.
class Button : public Component {
  MW_CLASS(Button)
 public:
  static void describe(ClassBuilder<Button>& c);
  bool wantsFrameCalls() const override { return false; }
  bool interactable = true;
  Ref<GameObject> target;
  std::string onClick;
  Arg argument;
  /// Calls the bound method now (what a press does).
  void click();
};

class Slider : public Component {
  MW_CLASS(Slider)
 public:
  static void describe(ClassBuilder<Slider>& c);
  bool wantsFrameCalls() const override { return false; }
  float minValue = 0;
  float maxValue = 1;
  Ref<GameObject> target;
  std::string onValueChanged;  // called with the new value (float)
  float value() const { return value_; }
  void setValue(float v);

 private:
  float value_ = 0;
};

/// The immediate-mode GUI pass, in top-down pixels. Behaviours call these from onGUI.
namespace Gui {
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};
void drawTexture(Rect r, const std::string& texture);
void setColor(vec4 c);
vec4 color();
/// Lower depth draws on top.
void setDepth(int depth);
void rotateAroundPivot(float degrees, vec2 pivot);
void resetMatrix();
/// What was drawn this frame (headless tests read it).
struct DrawCall {
  Rect rect;
  std::string texture;
  vec4 color;
  int depth;
  float rotation;
  vec2 pivot;
};
const std::vector<DrawCall>& drawnThisFrame();
}  // namespace Gui

void registerUiClasses();

}  // namespace mw
