// Frames per second of a level-sized scene in a 1280 x 720 window: 500 lit boxes, three
// cameras (world, pad overlay, overview) and a full HUD (canvas images, texts, a slider, the
// GUI pass). Needs a display (Xvfb) or SDL's offscreen driver; skips itself without GL.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {

// Draws through the immediate GUI in onGUI, while update only advances the wheel's angle, so
// drawing more than once in a frame would not turn it faster.
class Hud : public Component {
  MW_CLASS(Hud)
 public:
  static void describe(ClassBuilder<Hud>&) {}
  float turn = 0;
  void update() override { turn += 2; }
  void onGUI() override {
    Gui::setColor({1, 1, 1, 1});
    Gui::setDepth(2);
    // The pivot (150, 560) is the centre of the wheel's rectangle: 50 + 200 / 2 and 460 + 200 / 2.
    // The matrix has to be reset before the pedals, or they would be rotated about the same point.
    Gui::rotateAroundPivot(turn, {150, 560});
    Gui::drawTexture({50, 460, 200, 200}, "steering");
    Gui::resetMatrix();
    Gui::setDepth(1);
    for (int i = 0; i < 3; ++i) Gui::drawTexture({900.0f + 120 * i, 560, 100, 120}, "pedal");
  }
};

// Tries the real display first, if DISPLAY is set, then the offscreen driver, and returns the
// first window that reports ok. A failed window is destroyed before the next attempt. Null means
// that neither worked, and the caller must test for it.
std::unique_ptr<GameWindow> openWindow() {
  std::vector<std::string> drivers;
  if (const char* d = std::getenv("DISPLAY"); d && *d) drivers.push_back("x11");
  drivers.push_back("offscreen");
  for (const std::string& driver : drivers) {
    WindowOptions o;
    o.videoDriver = driver;
    // With pacing on, the frame cap would be measured instead of the rendering.
    o.pace = false;
    auto w = std::make_unique<GameWindow>(o);
    if (w->ok()) return w;
  }
  return nullptr;
}

void buildScene(World& w) {
  auto* camObj = w.createObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().setPosition({0, 18, -40});
  camObj->transform().setEulerAngles({25, 0, 0});
  camObj->addComponent<Camera>();

  auto* padObj = w.createObject("Pad Camera");
  padObj->transform().setPosition({0, 5, -15});
  auto* pad = padObj->addComponent<Camera>();
  // Drawn after the main camera, which keeps its default depth. It clears depth only, so the
  // picture already there stays as the background while its own objects are not hidden by older
  // depth values. Its viewport is 384 by 216 pixels of the 1280 by 720 window.
  pad->depth = 1;
  pad->clearFlags = ClearFlags::Depth;
  pad->viewport = {0.7f, 0, 0.3f, 0.3f};

  auto* topObj = w.createObject("Overview Camera");
  topObj->transform().setPosition({0, 60, 0});
  topObj->transform().setEulerAngles({90, 0, 0});
  auto* top = topObj->addComponent<Camera>();
  // The last of the three cameras, looking straight down from a height of 60. Being orthographic,
  // its scale comes from orthographicSize and not from that height.
  top->depth = 2;
  top->orthographic = true;
  top->orthographicSize = 30;
  top->viewport = {0.75f, 0.7f, 0.25f, 0.3f};

  auto* sun = w.createObject("Sun");
  sun->transform().setEulerAngles({50, 30, 0});
  sun->addComponent<Light>();

  auto* ground = w.createObject("Ground")->addComponent<MeshRenderer>();
  ground->mesh = "plane";
  ground->size = {100, 1, 100};
  ground->material.color = {0.55f, 0.45f, 0.3f, 1};
  for (int i = 0; i < 500; ++i) {
    auto* o = w.createObject("box" + std::to_string(i));
    // Rows of 25, two units apart: box 30 has x = 5 * 2 - 24 = -14, height 0.5 + 0 = 0.5 and z = 1
    // * 2 - 20 = -18. x runs from -24 to 24 and z from -20 to 18, which fits the ground plane.
    o->transform().setPosition({static_cast<float>(i % 25) * 2 - 24, 0.5f + static_cast<float>(i % 3),
                                static_cast<float>(i / 25) * 2 - 20});
    o->transform().setEulerAngles({0, static_cast<float>(i * 7), 0});
    auto* m = o->addComponent<MeshRenderer>();
    // Red has 5 steps and blue has 7, giving 35 different colours spread over the boxes, so they
    // do not all share one material value.
    m->material.color = {0.3f + 0.7f * static_cast<float>(i % 5) / 4, 0.4f, 0.2f + 0.1f * static_cast<float>(i % 7), 1};
  }
  auto* clock = w.createObject("Clock")->addComponent<TextMesh>();
  clock->text = "87 / 120";
  clock->gameObject().transform().setPosition({0, 6, 0});

  auto* canvas = w.createObject("HUD");
  canvas->addComponent<Canvas>();
  for (int i = 0; i < 16; ++i) {
    auto* b = w.createObject("Button" + std::to_string(i), canvas);
    // A pitch of 48 leaves 4 pixels between buttons 44 wide. The last starts at 10 + 48 * 15 = 730
    // and ends at 774, inside the window.
    b->addComponent<RectTransform>()->rect = {10.0f + 48 * static_cast<float>(i), 10, 44, 44};
    b->addComponent<Image>()->sprite = "button";
    b->addComponent<Button>();
    auto* t = b->addComponent<Text>();
    t->text = std::to_string(i + 1);
  }
  auto* status = w.createObject("Status", canvas);
  status->addComponent<RectTransform>()->rect = {250, 70, 300, 40};
  status->addComponent<Text>()->text = "Progress 42%   Cash 1500";
  auto* rope = w.createObject("Rope", canvas);
  rope->addComponent<RectTransform>()->rect = {600, 300, 180, 30};
  // Sets the position without raising a change event, as nothing here should react to it.
  rope->addComponent<Slider>()->setValueWithoutNotify(0.4f);
  w.createObject("Controls")->addComponent<Hud>();
}

void BM_RenderLevelScene(benchmark::State& state) {
  auto window = openWindow();
  if (!window) {
    state.SkipWithError("no GL context (run under Xvfb or with SDL_VIDEODRIVER=offscreen)");
    return;
  }
  // Declared after the window, so it is destroyed first, while the window it was attached to still
  // exists.
  World world;
  installInput(world);
  installUi(world);
  window->attach(world);
  buildScene(world);
  for (int i = 0; i < 5; ++i) {  // textures and meshes reach the GPU first
    window->pollEvents(world);
    world.step(1.0f / 60);
    window->drawOverlays(world, 1.0f / 60);
    window->present();
  }
  for (auto _ : state) {
    // The same four calls as in the warm-up, in the order of a real frame: events, simulation,
    // overlays on top of the picture, then present.
    window->pollEvents(world);
    world.step(1.0f / 60);
    window->drawOverlays(world, 1.0f / 60);
    window->present();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = window->renderer()->stats().drawCalls;
}
// Measured by the wall clock, because time spent waiting for the GPU or for present may not appear
// as CPU time and would make the frame rate look too high.
BENCHMARK(BM_RenderLevelScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace mw

BENCHMARK_MAIN();
