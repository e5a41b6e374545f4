/*
 * Checks canvas buttons, sliders and draw lists by pushing input events into a small world and
 * reading what reached a recording component. The fixture registers the classes, installs input
 * and UI and makes the canvas before a test adds its elements. An event takes effect in the world
 * step that follows it, where the element under the pointer calls its target's method by the bound
 * name. Element rects are in reference units counted from the top left, while input positions are
 * screen pixels counted from the bottom, so the tests double a coordinate and then take y from
 * 960.
 */
#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/classes.h"

namespace mw {
namespace {

class Receiver : public Component {
  MW_CLASS(Receiver)
 public:
  static void describe(ClassBuilder<Receiver>& c) {
    // onClick and onValueChanged hold these strings, so a test must use them exactly. The three
    // signatures cover a call with no argument, with a button's int and with a slider's float.
    c.method("Btn_Next", &Receiver::next).method("SelectTile", &Receiver::select).method("ropeAni", &Receiver::slide);
  }
  void next() { ++nexts; }
  void select(int n) { selected.push_back(n); }
  void slide(float v) { values.push_back(v); }
  int nexts = 0;
  std::vector<int> selected;
  std::vector<float> values;
};

// A screen of 1600 x 960 (twice the reference layout) with a camera object holding the receiver.
class UiPresses : public ::testing::Test {
 protected:
  World world;
  Input* input = nullptr;
  Receiver* receiver = nullptr;
  GameObject* camera = nullptr;

  // The canvas has to exist before button() runs, because that looks it up by path to use as the
  // parent. The receiver sits on the camera object, which button() sets as the target.
  void SetUp() override {
    registerUiClasses();
    ClassRegistry::instance().add<Receiver>();
    world.setScreenSize(1600, 960);
    input = &installInput(world);
    installUi(world);
    camera = world.createObject("Main Camera");
    receiver = camera->addComponent<Receiver>();
    ClassRegistry::instance().bind(*receiver);
    world.createObject("Canvas")->addComponent<Canvas>();
  }

  // Adds a component and binds it at once, as SetUp() does by hand for the receiver.
  template <class T>
  T* add(GameObject* o) {
    T* c = o->addComponent<T>();
    ClassRegistry::instance().bind(*c);
    return c;
  }

  // Builds a button with its own image under the shared canvas. The rect is in reference units,
  // and without an argument the bound method is called with none.
  Button* button(const char* name, vec4 rect, const char* method, Arg arg = {}) {
    GameObject* o = world.createObject(name, world.findPath("Canvas"));
    add<RectTransform>(o)->rect = rect;
    add<Image>(o);
    auto* b = add<Button>(o);
    b->target = camera;
    b->onClick = method;
    b->argument = arg;
    return b;
  }

  // Pushes one event and runs one frame, so a press and its release never share a frame when sent
  // through here.
  void mouse(InputEvent::Kind kind, vec2 at) {
    InputEvent e{kind};
    e.position = at;
    input->push(e);
    world.step(1.0f / 60);
  }
  void click(vec2 at) {
    mouse(InputEvent::Kind::MouseDown, at);
    mouse(InputEvent::Kind::MouseUp, at);
  }
};

TEST_F(UiPresses, PressAndReleaseOnRectCallsBoundMethodWithArgument) {
  Button* next = button("Next", {600, 380, 150, 60}, "Btn_Next");
  button("Tile3", {20, 20, 100, 100}, "SelectTile", 3);
  // Reference (675, 410) from the top: screen (1350, 960 - 820) bottom-up.
  EXPECT_EQ(next->gameObject().getComponent<RectTransform>()->screenCentre(), vec2(1350, 140));
  click({1350, 140});
  EXPECT_EQ(receiver->nexts, 1);
  // The tile's centre is (70, 70) in reference units, so (140, 140) in pixels from the top and y
  // 820 from the bottom.
  click({140, 960 - 140});
  EXPECT_EQ(receiver->selected, std::vector<int>{3});
  click({800, 480});  // on nothing
  EXPECT_EQ(receiver->nexts, 1);
  EXPECT_EQ(receiver->selected.size(), 1u);
}

TEST_F(UiPresses, ReleaseElsewhereOrUnusableButtonDoesNotClick) {
  Button* b = button("Next", {0, 0, 100, 100}, "Btn_Next");
  // The rect covers screen x 0 to 200 and y 760 to 960 from the bottom, so this is its centre.
  mouse(InputEvent::Kind::MouseDown, {100, 860});
  EXPECT_TRUE(b->pressed());
  mouse(InputEvent::Kind::MouseUp, {700, 300});  // slid off before letting go
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(receiver->nexts, 0);

  // Each way of making the button unusable is undone before the next is tried, so that one state
  // alone has to stop the click. The last click shows that the button still works once all are
  // lifted.
  b->interactable = false;
  click({100, 860});
  b->interactable = true;
  b->setEnabled(false);
  click({100, 860});
  b->setEnabled(true);
  b->gameObject().setActive(false);
  click({100, 860});
  EXPECT_EQ(receiver->nexts, 0);

  b->gameObject().setActive(true);
  click({100, 860});
  EXPECT_EQ(receiver->nexts, 1);
}

TEST_F(UiPresses, TopmostElementTakesThePress) {
  button("Under", {0, 0, 200, 200}, "Btn_Next");
  GameObject* panel = world.createObject("Dialog", world.findPath("Canvas"));
  // The panel fills the whole 800 x 480 reference area and has no button, so its image alone is
  // what stops the press.
  add<RectTransform>(panel)->rect = {0, 0, 800, 480};
  Image* bg = add<Image>(panel);
  click({100, 860});
  EXPECT_EQ(receiver->nexts, 0);  // the dialog's background covers the button
  bg->setEnabled(false);
  click({100, 860});
  EXPECT_EQ(receiver->nexts, 1);

  // A canvas with a higher sort order draws (and takes presses) above scene order.
  GameObject* top = world.createObject("Top");
  add<Canvas>(top)->sortOrder = 5;
  // This tile has no image, so its button and rect are enough to take a press.
  GameObject* topButton = world.createObject("Tile", top);
  add<RectTransform>(topButton)->rect = {0, 0, 50, 50};
  auto* tb = add<Button>(topButton);
  tb->target = camera;
  tb->onClick = "SelectTile";
  tb->argument = 7;
  // Made last but on the first canvas, so scene order alone would put it on top. The click at (20,
  // 940) is reference (10, 10), inside both small rects, and the sort order decides.
  button("Later", {0, 0, 50, 50}, "Btn_Next");
  click({20, 940});
  EXPECT_EQ(receiver->selected, std::vector<int>{7});
  EXPECT_EQ(receiver->nexts, 1);
}

TEST_F(UiPresses, ButtonWithoutTargetCallsItsOwnObject) {
  Button* b = button("Self", {0, 0, 100, 100}, "Btn_Next");
  // With no target the call goes to the button's own object, so the camera's receiver must stay at
  // zero.
  b->target = nullptr;
  auto* own = add<Receiver>(&b->gameObject());
  click({50, 900});
  EXPECT_EQ(own->nexts, 1);
  EXPECT_EQ(receiver->nexts, 0);
}

TEST_F(UiPresses, AndroidTouchesPressButtons) {
  world.setPlatform(kPlatformAndroid);
  button("Next", {0, 0, 100, 100}, "Btn_Next");
  // Both events carry touch id 3, so a button must follow a touch whose id is not 0.
  input->push({InputEvent::Kind::TouchBegan, {50, 900}, 3});
  world.step(1.0f / 60);
  input->push({InputEvent::Kind::TouchEnded, {50, 900}, 3});
  world.step(1.0f / 60);
  EXPECT_EQ(receiver->nexts, 1);
  click({50, 900});  // the mouse arrives as touch 0
  EXPECT_EQ(receiver->nexts, 2);
}

TEST_F(UiPresses, SliderDragChangesValueAndCallsBinding) {
  GameObject* o = world.createObject("Rope", world.findPath("Canvas"));
  // The track is 1200 pixels wide from x 200. A press 300 pixels in gives 300 / 1200 of the range
  // 0 to 10, which is 2.5, and 900 pixels in gives 7.5.
  add<RectTransform>(o)->rect = {100, 400, 600, 40};  // screen x 200..1400
  auto* s = add<Slider>(o);
  s->minValue = 0;
  s->maxValue = 10;
  s->target = camera;
  s->onValueChanged = "ropeAni";
  float y = 960 - 840;
  mouse(InputEvent::Kind::MouseDown, {200 + 300, y});
  EXPECT_FLOAT_EQ(s->value(), 2.5f);
  mouse(InputEvent::Kind::MouseMove, {200 + 900, y});
  EXPECT_FLOAT_EQ(s->value(), 7.5f);
  mouse(InputEvent::Kind::MouseMove, {1580, 10});  // beyond the end, off the rect: still dragging
  EXPECT_FLOAT_EQ(s->value(), 10);
  mouse(InputEvent::Kind::MouseMove, {1590, 10});  // no change: no call
  mouse(InputEvent::Kind::MouseUp, {1590, 10});
  mouse(InputEvent::Kind::MouseMove, {200, y});    // released: no more drag
  // Three entries for the whole drag: the second move past the end stays clamped at 10 and adds
  // none, nor does the move after the release.
  EXPECT_EQ(receiver->values, (std::vector<float>{2.5f, 7.5f, 10}));

  // A value set from code is clamped to the range and still reported, hence the extra 0 in the
  // list. The 5 set without notice changes the value but not the list.
  s->setValue(-4);
  EXPECT_FLOAT_EQ(s->value(), 0);
  s->setValueWithoutNotify(5);
  EXPECT_EQ(receiver->values, (std::vector<float>{2.5f, 7.5f, 10, 0}));
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
}

// Each direction puts the minimum at its own end; the knob is drawn where a press sets the value.
TEST_F(UiPresses, SlidersRunInTheirDirection) {
  GameObject* o = world.createObject("Arm", world.findPath("Canvas"));
  add<RectTransform>(o)->rect = {100, 40, 40, 400};  // screen x 200..280, y 80..880 top-down
  auto* s = add<Slider>(o);
  s->maxValue = 4;
  struct Case {
    Slider::Direction direction;
    vec2 press;  // bottom-up
    float value;
  };
  const float top = 960 - 80, bottom = 960 - 880;
  // A quarter of the way down the 800 pixel track gives 1 of 4 from the top and 3 from the bottom.
  // Across the 80 pixel width, x 220 is a quarter from the left, so 1 or 3 again. The point at x
  // 900 lies off the track and clamps to 0.
  for (Case c : {Case{Slider::Direction::TopToBottom, {240, top - 200}, 1},
                 Case{Slider::Direction::TopToBottom, {240, bottom}, 4},
                 Case{Slider::Direction::BottomToTop, {240, top - 200}, 3},
                 Case{Slider::Direction::BottomToTop, {900, bottom - 50}, 0},
                 Case{Slider::Direction::RightToLeft, {220, top - 400}, 3},
                 Case{Slider::Direction::LeftToRight, {220, top - 400}, 1}}) {
    s->direction = c.direction;
    // The drag has to start on the slider, since one of the case points is outside it.
    mouse(InputEvent::Kind::MouseDown, {240, 960 - 480});  // the middle: 2 in every direction
    EXPECT_FLOAT_EQ(s->value(), 2);
    mouse(InputEvent::Kind::MouseMove, c.press);
    mouse(InputEvent::Kind::MouseUp, c.press);
    EXPECT_FLOAT_EQ(s->value(), c.value) << static_cast<int>(c.direction);
    // The knob is the last draw of the only slider. Its rect is x, y, width and height from the
    // top, so the centre's y is flipped before valueAt() reads it as a press.
    vec4 knob = collectUiDraws(world).back().rect;
    vec2 centre{knob.x + knob.z / 2, 960 - (knob.y + knob.w / 2)};
    EXPECT_FLOAT_EQ(s->valueAt(centre), c.value) << "the knob sits where the value is";
  }
}

// The knob overhangs the track's end at the minimum: a press on that part takes the slider
// as one on the track does; a press just beyond the knob takes nothing.
TEST_F(UiPresses, APressOnTheKnobBeyondTheTracksEndTakesTheSlider) {
  GameObject* o = world.createObject("Arm", world.findPath("Canvas"));
  add<RectTransform>(o)->rect = {100, 40, 40, 400};  // screen x 200..280, y 80..880 top-down
  auto* s = add<Slider>(o);
  s->direction = Slider::Direction::TopToBottom;
  s->maxValue = 4;
  // The knob is 40 pixels high and centred on the track's end at 80, so it covers 60 to 100 and
  // overhangs by 20.
  EXPECT_EQ(collectUiDraws(world).back().rect, vec4(200, 60, 80, 40)) << "the knob at the minimum";
  // The miss at 50 comes first because a hit moves the knob. The press at 70 is on the overhang,
  // and dragging on to the middle gives 2.
  for (float topDown : {50.0f, 70.0f}) {
    mouse(InputEvent::Kind::MouseDown, {240, 960 - topDown});
    mouse(InputEvent::Kind::MouseMove, {240, 960 - 480});
    mouse(InputEvent::Kind::MouseUp, {240, 960 - 480});
    EXPECT_FLOAT_EQ(s->value(), topDown < 60 ? 0 : 2) << "pressed at " << topDown;
  }
  EXPECT_EQ(uiElementAt(world, {240, 960 - 70}), nullptr) << "the knob has moved down with the value";
}

TEST_F(UiPresses, CanvasDrawsScaleTheReferenceLayout) {
  Button* b = button("Next", {100, 50, 200, 100}, "Btn_Next");
  b->gameObject().getComponent<Image>()->fillAmount = 0.25f;
  b->gameObject().getComponent<Image>()->sprite = "btn_next";
  auto* label = add<Text>(&b->gameObject());
  label->text = "Next";
  label->fontSize = 24;
  auto draws = collectUiDraws(world);
  // One draw for the image and one for the text, in that order; the button adds none of its own.
  ASSERT_EQ(draws.size(), 2u);
  // Draw rects keep the origin at the top left and are only scaled by two, as is the font size,
  // while the fill amount stays a fraction.
  EXPECT_EQ(draws[0].rect, vec4(200, 100, 400, 200));
  EXPECT_EQ(draws[0].texture, "btn_next");
  EXPECT_FLOAT_EQ(draws[0].fillAmount, 0.25f);
  EXPECT_EQ(draws[1].kind, UiDraw::Kind::Text);
  EXPECT_FLOAT_EQ(draws[1].fontSize, 48);
  b->gameObject().getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(collectUiDraws(world).size(), 1u);
}

}  // namespace
}  // namespace mw
