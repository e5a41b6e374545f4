#pragma once
// Canvas UI in the 800 x 480 reference layout: rects, images, buttons, sliders, text.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/value.h"
#include "engine/core/engine_system.h"
#include "engine/render/textures.h"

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

/// Reference layout to screen pixels on the current screen.
vec2 referenceToScreenScale(const World& world);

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
  /// Held down by a pointer that pressed it (drawn darker).
  bool pressed() const { return pressed_; }

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

class Slider : public Component {
  MW_CLASS(Slider)
 public:
  static void describe(ClassBuilder<Slider>& c);
  bool wantsFrameCalls() const override { return false; }
  /// Which end of the track holds the minimum; the last two make a vertical slider.
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
  bool interactable = true;
  float minValue = 0;
  float maxValue = 1;
  Ref<GameObject> target;
  std::string onValueChanged;  // called with the new value (float)
  float value() const { return value_; }
  /// Clamps to min..max; a change calls `onValueChanged` (on `target`, default this object).
  void setValue(float v);
  /// Sets the value without the call (loading, resets).
  void setValueWithoutNotify(float v);
  /// Where the value sits between min and max, 0..1.
  float normalizedValue() const;
  /// The value under a pointer at `bottomUpPixel` on this slider's track.
  float valueAt(vec2 bottomUpPixel) const;
  /// The knob, in top-down screen pixels: a handle across the track that overhangs its ends
  /// at the minimum and the maximum.
  vec4 knobRect() const;
  /// Whether a press at `bottomUpPixel` takes the slider: on the track, or on the knob where
  /// it overhangs an end.
  bool reaches(vec2 bottomUpPixel) const;

 private:
  friend class UiSystem;
  float value_ = 0;
};

/// Dispatches presses on buttons and sliders in the UI stage (mouse on a desktop, touches
/// on Android) and runs the GUI pass's per-frame recording.
class UiSystem : public EngineSystem {
 public:
  SystemSlot slot() const override { return SystemSlot::Ui; }
  void uiPresses(World& world) override;
  void beginGui(World& world) override;
  void endGui(World& world) override;
  void sceneUnloading(World&) override { pointers_.clear(); }

 private:
  struct Pointer {
    int id = 0;                    // -1 the mouse, else a finger
    std::weak_ptr<Component> held; // the Button or Slider it pressed
  };
  void pointerDown(World& world, int id, vec2 at);
  void pointerMove(int id, vec2 at);
  void pointerUp(int id, vec2 at, bool cancelled);
  std::vector<Pointer> pointers_;
};

/// Installs the UI stage (idempotent).
UiSystem& installUi(World& world);

/// The element a press at `bottomUpPixel` lands on (topmost RectTransform with an enabled
/// Image, Button or Slider), or nullptr.
GameObject* uiElementAt(const World& world, vec2 bottomUpPixel);

/// One canvas quad or text as the window draws it, in top-down screen pixels, back to front.
struct UiDraw {
  enum class Kind { Quad, Text } kind = Kind::Quad;
  vec4 rect{0};          // x, y, width, height
  std::string texture;   // empty: flat colour
  vec4 color{1};
  float fillAmount = 1;  // the quad shows its left part only
  std::string text;
  float fontSize = 20;   // screen pixels
  int alignment = 4;
};
std::vector<UiDraw> collectUiDraws(const World& world);

/// The immediate-mode GUI pass, in top-down pixels. Behaviours call these from onGUI.
namespace Gui {
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};
void drawTexture(Rect r, const std::string& texture);
void drawTexture(Rect r, const Texture& texture);
void setColor(vec4 c);
vec4 color();
/// Lower depth draws on top.
void setDepth(int depth);
int depth();
/// Turns later draws by `degrees` clockwise on screen about `pivot` (top-down pixels).
void rotateAroundPivot(float degrees, vec2 pivot);
void resetMatrix();
/// The current drawing matrix (top-down pixels in and out).
glm::mat3 matrix();
/// What was drawn this frame (headless tests read it).
struct DrawCall {
  Rect rect;
  std::string texture;
  vec4 color;
  int depth;
  float rotation;   // degrees clockwise, summed since the last reset
  vec2 pivot;       // the last pivot given
  glm::mat3 matrix; // what the window applies to the rect's corners
};
const std::vector<DrawCall>& drawnThisFrame();
/// This frame's draws back to front (higher depth first, then in call order).
std::vector<DrawCall> drawOrder();
/// Starts a new frame: clears the draws and resets colour, depth and matrix.
void beginFrame();
}  // namespace Gui

void registerUiClasses();

}  // namespace mw
