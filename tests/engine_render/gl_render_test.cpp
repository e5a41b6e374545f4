// Renders small scenes into a real GL window (Xvfb, or SDL's offscreen EGL driver) and
// checks colours at known pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <stb_image_write.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/textures.h"
#include "engine/ui/ui.h"

namespace mw {
namespace {

std::unique_ptr<GameWindow> openTestWindow(int w, int h, std::string& why) {
  std::vector<std::string> drivers;
  if (const char* d = std::getenv("DISPLAY"); d && *d) drivers.push_back("x11");
  drivers.push_back("offscreen");
  for (const std::string& driver : drivers) {
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.videoDriver = driver;
    o.pace = false;
    auto win = std::make_unique<GameWindow>(o);
    if (win->ok()) return win;
    why += driver + ": " + win->error() + "; ";
  }
  return nullptr;
}

bool near(glm::u8vec4 px, glm::u8vec4 want, int tolerance = 40) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(px[i]) - int(want[i])) > tolerance) return false;
  return true;
}

::testing::AssertionResult colourAt(const Pixels& p, int x, int y, glm::u8vec4 want) {
  glm::u8vec4 px = p.at(x, y);
  if (near(px, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(px.r) << "," << int(px.g) << ","
                                       << int(px.b) << "; wanted " << int(want.r) << "," << int(want.g) << ","
                                       << int(want.b);
}

constexpr glm::u8vec4 kRed{255, 0, 0, 255}, kSky{51, 102, 230, 255}, kGreen{0, 255, 0, 255},
    kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255}, kMagenta{255, 0, 255, 255};

class TurnedSquare : public Component {
  MW_CLASS(TurnedSquare)
 public:
  static void describe(ClassBuilder<TurnedSquare>&) {}
  void onGUI() override {
    Gui::setColor({1, 0, 1, 1});
    Gui::rotateAroundPivot(45, {240, 60});
    Gui::drawTexture({220, 40, 40, 40}, "no_such_wheel");  // missing: a flat colour
  }
};

// The GL driver keeps one-time allocations in modules it unloads at exit, which the leak
// checker cannot name or suppress; allocations made while a GL window is open are not checked.
struct DriverLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  DriverLeaksIgnored() { __lsan_disable(); }
  ~DriverLeaksIgnored() { __lsan_enable(); }
#endif
};

class GlScene : public ::testing::Test {
 protected:
  DriverLeaksIgnored driverLeaks;  // first: outlives the window and the world
  std::unique_ptr<GameWindow> window;
  std::unique_ptr<World> world;

  void SetUp() override {
    std::string why;
    window = openTestWindow(320, 240, why);
    if (!window) GTEST_SKIP() << "no GL context can be made here (" << why << ")";
    world = std::make_unique<World>();
    installInput(*world);
    installUi(*world);
    window->attach(*world);
  }

  Camera* camera(vec3 pos, vec4 sky = vec4(0.2f, 0.4f, 0.9f, 1)) {
    auto* o = world->createObject("Main Camera");
    o->tag = "MainCamera";
    o->transform().setPosition(pos);
    auto* c = o->addComponent<Camera>();
    c->backgroundColor = sky;
    return c;
  }
  MeshRenderer* mesh(const char* name, const char* shape, vec3 pos, vec4 colour, bool lit = true) {
    auto* o = world->createObject(name);
    o->transform().setPosition(pos);
    auto* m = o->addComponent<MeshRenderer>();
    m->mesh = shape;
    m->material.color = colour;
    m->material.lit = lit;
    return m;
  }
  Pixels frame(const char* png) {
    window->pollEvents(*world);
    world->step(1.0f / 60);
    window->drawOverlays(*world, 1.0f / 60);
    Pixels p = window->readPixels();
    p.savePng(png);
    window->present();
    return p;
  }
};

TEST_F(GlScene, RedCubeInTheCentreOverBlueSky) {
  camera({0, 0, -5});
  // The light shines along +Z, straight onto the cube's face toward the camera.
  world->createObject("Sun")->addComponent<Light>();
  mesh("Cube", "box", {0, 0, 0}, {1, 0, 0, 1});
  // Left-handed frame: +X is to the right on screen, +Y up.
  mesh("Right", "sphere", {2.5f, 0, 0}, {0, 1, 0, 1}, false);
  mesh("Up", "box", {0, 1.6f, 0}, {1, 1, 0, 1}, false)->size = {0.5f, 0.5f, 0.5f};
  Pixels p = frame("render_red_cube.png");
  ASSERT_EQ(p.width, 320);
  EXPECT_TRUE(colourAt(p, 160, 120, kRed));
  EXPECT_TRUE(colourAt(p, 4, 4, kSky));
  EXPECT_TRUE(colourAt(p, 316, 236, kSky));
  // 2.5 units right at distance 5 with a 60-degree view: x = 160 + 2.5 / (5 tan 30) * 120.
  EXPECT_TRUE(colourAt(p, 160 + 104, 120, kGreen));
  EXPECT_TRUE(colourAt(p, 160 - 104, 120, kSky));
  EXPECT_TRUE(colourAt(p, 160, 120 + 66, kYellow));  // bottom-up pixels: up is a larger y
}

TEST_F(GlScene, CamerasDrawInDepthOrderInTheirViewports) {
  camera({0, 0, -5});
  mesh("Cube", "box", {0, 0, 0}, {1, 0, 0, 1}, false);
  // A pad camera over the lower-left quarter, clearing depth only, looking at a white box far away.
  auto* padObj = world->createObject("Pad Camera");
  padObj->transform().setPosition({100, 0, -3});
  auto* pad = padObj->addComponent<Camera>();
  pad->depth = 1;
  pad->clearFlags = ClearFlags::Depth;
  pad->viewport = {0, 0, 0.5f, 0.5f};
  mesh("Pad", "box", {100, 0, 0}, {1, 1, 1, 1}, false);
  Pixels p = frame("render_cameras.png");
  EXPECT_TRUE(colourAt(p, 80, 60, kWhite));      // the pad camera's view centre
  EXPECT_TRUE(colourAt(p, 4, 4, kSky));          // depth-only clear keeps the sky below
  EXPECT_TRUE(colourAt(p, 160, 120, kRed));
  pad->setEnabled(false);
  p = frame("render_cameras_off.png");
  EXPECT_TRUE(colourAt(p, 80, 60, kSky));
}

// What is left out of a frame must be only what the camera cannot see.
TEST_F(GlScene, ThingsReachingIntoTheViewAndSmallFarOnesAreDrawn) {
  camera({0, 0, -5});
  // Its centre is off the left edge, its right end well inside.
  mesh("Long", "box", {-5, 0, 0}, {1, 0, 0, 1}, false)->size = {8, 1, 1};
  // 4 pixels across at this distance: the coarsest mesh, still there.
  mesh("Far", "sphere", {0, 0, 300}, {0, 1, 0, 1}, false)->size = {6, 6, 6};
  Pixels p = frame("render_culling.png");
  EXPECT_TRUE(colourAt(p, 20, 120, kRed));
  EXPECT_TRUE(colourAt(p, 160, 120, kGreen));
}

// The ground hides what is sunk into it and shows what stands on it, however it is drawn:
// a sphere half in the ground shows only its upper half, a dome on it all of itself, and
// what stands nearer still hides what stands behind it.
TEST_F(GlScene, GroundHidesWhatIsSunkAndShowsWhatStandsOnIt) {
  camera({0, 0.5f, -10});
  mesh("Ground", "box", {0, -0.5f, 0}, {1, 1, 1, 1}, false)->size = {200, 1, 200};
  MeshRenderer* ball = mesh("Ball", "sphere", {0, 0, 0}, {1, 0, 0, 1}, false);
  ball->size = {2, 2, 2};
  // World height 0 at distance 10 lies 10 pixels below the centre; the sunk half would reach
  // down to 31, where the ground in front of it shows.
  Pixels p = frame("render_ground_sunk.png");
  EXPECT_TRUE(colourAt(p, 160, 120, kRed));
  EXPECT_TRUE(colourAt(p, 160, 120 - 22, kWhite));
  ball->mesh = "dome";
  mesh("Post", "box", {0.8f, 0.5f, -2}, {0, 1, 0, 1}, false)->size = {0.4f, 1, 0.4f};
  p = frame("render_ground_dome.png");
  EXPECT_TRUE(colourAt(p, 160, 120, kRed));
  EXPECT_TRUE(colourAt(p, 160, 120 - 22, kWhite));
  EXPECT_TRUE(colourAt(p, 160 + 17, 120, kGreen));  // the post, nearer, over the dome
}

// A HUD camera clears depth only, so its things show over a world that is nearer.
TEST_F(GlScene, HudCamerasDrawOverTheWorldWhateverItsDepth) {
  Camera* main = camera({0, 0, -5});
  main->cullingMask = ~((1u << 8) | (1u << 9));
  mesh("Wall", "box", {0, 0, -3}, {1, 0, 0, 1}, false)->size = {20, 20, 1};
  auto hud = [&](const char* name, float depth, vec3 at, int layer) {
    auto* o = world->createObject(name);
    o->transform().setPosition(at);
    auto* c = o->addComponent<Camera>();
    c->depth = depth;
    c->clearFlags = ClearFlags::Depth;
    c->cullingMask = 1u << layer;
  };
  // A see-through sprite alone, then a solid box far from its camera.
  hud("Sprites", 1, {200, 0, -5}, 9);
  auto* spot = world->createObject("Spot");
  spot->layer = 9;
  spot->transform().setPosition({198.85f, 0, 0});
  auto* sprite = spot->addComponent<SpriteRenderer>();
  sprite->color = {0, 1, 0, 1};
  hud("Boxes", 2, {100, 0, -50}, 8);
  MeshRenderer* far = mesh("Far box", "box", {101, 0, 0}, {1, 1, 1, 1}, false);
  far->gameObject().layer = 8;
  far->size = {4, 4, 1};
  Pixels p = frame("render_hud_depth.png");
  EXPECT_TRUE(colourAt(p, 160 - 48, 120, kGreen));
  EXPECT_TRUE(colourAt(p, 160 + 2, 120, kWhite));
  EXPECT_TRUE(colourAt(p, 300, 20, kRed));
}

TEST_F(GlScene, CanvasAndGuiPassDrawOverTheScene) {
  camera({0, 0, -5});
  auto* ui = world->createObject("HUD");
  ui->addComponent<Canvas>();
  auto* panel = world->createObject("Panel", ui);
  panel->addComponent<RectTransform>()->rect = {0, 0, 200, 120};  // top-left quarter of 800 x 480
  panel->addComponent<Image>()->color = {0, 1, 0, 1};
  auto* half = world->createObject("Bar", ui);
  half->addComponent<RectTransform>()->rect = {400, 360, 400, 120};  // bottom-right strip
  auto* bar = half->addComponent<Image>();
  bar->color = {1, 1, 0, 1};
  bar->fillAmount = 0.5f;

  world->createObject("Car")->addComponent<TurnedSquare>();
  Pixels p = frame("render_ui.png");
  EXPECT_TRUE(colourAt(p, 40, 240 - 30, kGreen));
  EXPECT_TRUE(colourAt(p, 200, 240 - 30, kSky));
  EXPECT_TRUE(colourAt(p, 180, 20, kYellow));   // left half of the bar
  EXPECT_TRUE(colourAt(p, 300, 20, kSky));      // the unfilled half
  EXPECT_TRUE(colourAt(p, 240, 240 - 60, kMagenta));
  // A square turned 45 degrees: its old corner is now outside, its diagonal tip inside.
  EXPECT_TRUE(colourAt(p, 222, 240 - 42, kSky));
  EXPECT_TRUE(colourAt(p, 240, 240 - 84, kMagenta));
}

// The GUI font carries levels it never reads (so that it samples as the sprites do): its
// glyphs still come from its full-size level, white and sharp on the sky.
TEST_F(GlScene, CanvasTextShowsItsGlyphs) {
  camera({0, 0, -5});
  auto* ui = world->createObject("HUD");
  ui->addComponent<Canvas>();
  auto* label = world->createObject("Label", ui);
  label->addComponent<RectTransform>()->rect = {0, 0, 800, 480};
  auto* text = label->addComponent<Text>();
  text->text = "HHHH";
  text->fontSize = 120;
  Pixels p = frame("render_ui_text.png");
  int white = 0, sky = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      if (near(p.at(x, y), kWhite, 8)) ++white;
      else if (near(p.at(x, y), kSky, 8)) ++sky;
    }
  EXPECT_GT(white, 300) << "the glyphs' strokes";
  EXPECT_GT(sky, 300) << "between and around them";
}

// The UI draws flat quads without a texture and opaque ones without blending: a see-through
// quad must still show what is under it, a sprite its texture, and the world drawn in the next
// frame must not inherit the UI's state.
TEST_F(GlScene, SeeThroughQuadsBlendSpritesShowTheirTextureAndTheWorldDrawsAfterTheUi) {
  const std::filesystem::path assets = std::filesystem::temp_directory_path() / "marlowick_ui_probe";
  std::filesystem::create_directories(assets / "textures");
  const std::vector<std::uint8_t> blue(8 * 8 * 4, 0);
  std::vector<std::uint8_t> px = blue;
  for (std::size_t i = 0; i < px.size(); i += 4) px[i + 2] = px[i + 3] = 255;
  ASSERT_TRUE(stbi_write_png((assets / "textures" / "probe.png").string().c_str(), 8, 8, 4, px.data(), 8 * 4));
  const std::filesystem::path before = assetRoot();
  setAssetRoot(assets);
  clearTextureCache();

  camera({0, 0, -5});
  mesh("Cube", "box", {0, 0, 0}, {1, 0, 0, 1}, false);
  auto* ui = world->createObject("HUD");
  ui->addComponent<Canvas>();
  auto* veil = world->createObject("Veil", ui);
  veil->addComponent<RectTransform>()->rect = {0, 0, 200, 120};  // top-left, over the sky
  veil->addComponent<Image>()->color = {1, 1, 1, 0.5f};
  auto* sprite = world->createObject("Sprite", ui);
  sprite->addComponent<RectTransform>()->rect = {600, 0, 200, 120};  // top-right, 8 x 8 drawn large
  sprite->addComponent<Image>()->sprite = "probe";
  auto* edge = world->createObject("Edge", ui);
  edge->addComponent<RectTransform>()->rect = {0, 360, 200, 120};  // bottom-left, opaque
  edge->addComponent<Image>()->color = {0, 1, 0, 1};

  for (const char* png : {"render_ui_kinds_1.png", "render_ui_kinds_2.png"}) {
    Pixels p = frame(png);
    EXPECT_TRUE(colourAt(p, 40, 240 - 30, {153, 178, 242, 255})) << png;  // half white over the sky
    EXPECT_TRUE(colourAt(p, 280, 240 - 30, {0, 0, 255, 255})) << png;
    EXPECT_TRUE(colourAt(p, 40, 30, kGreen)) << png;
    EXPECT_TRUE(colourAt(p, 160, 120, kRed)) << png;
    EXPECT_TRUE(colourAt(p, 160, 240 - 30, kSky)) << png;
  }
  setAssetRoot(before);
  clearTextureCache();
  std::filesystem::remove_all(assets);
}

// Where the GL has separate stages the shadings share one vertex stage (one compile before
// the first frame where there were three); the picture must be the one drawn with a program
// of its own for each shading: lit faces, a lit round shape, an unlit one, see-through glass
// and text.
TEST_F(GlScene, SharedVertexStageDrawsWhatAProgramForEachShadingDraws) {
  camera({0, 0.5f, -5});
  auto* sun = world->createObject("Sun");
  sun->transform().setEulerAngles({50, 30, 0});
  sun->addComponent<Light>();
  mesh("Crate", "box", {-1.2f, 0, 0}, {1, 0.3f, 0.2f, 1})->transform().setEulerAngles({20, 35, 0});
  mesh("Ball", "sphere", {1.2f, 0, 0}, {0.2f, 0.8f, 0.3f, 1});
  mesh("Lamp", "cylinder", {0, -1, 0}, {1, 1, 0.2f, 1}, false);
  mesh("Glass", "quad", {0, 0.3f, -1}, {0.3f, 0.4f, 1, 0.5f});
  auto* label = world->createObject("Label");
  label->transform().setPosition({0, 1.3f, -1.5f});
  auto* text = label->addComponent<TextMesh>();
  text->text = "Marlowick";
  text->characterSize = 0.4f;
  const Pixels shared = frame("render_shared_stage.png");
  installRenderer(*world).setBackend(
      std::make_unique<GlRenderer>(window->gles(), std::weak_ptr<void>{}, GlRenderer::Stages::OnePerProgram));
  const Pixels own = frame("render_program_each.png");
  ASSERT_EQ(shared.rgba.size(), own.rgba.size());
  int differing = 0, largest = 0;
  for (std::size_t i = 0; i < own.rgba.size(); ++i) {
    const int d = std::abs(int(shared.rgba[i]) - int(own.rgba[i]));
    differing += d > 1;
    largest = std::max(largest, d);
  }
  EXPECT_EQ(differing, 0) << "largest difference " << largest;
  int lit = 0;
  for (int y = 0; y < own.height; ++y)
    for (int x = 0; x < own.width; ++x) lit += !near(own.at(x, y), kSky, 10);
  EXPECT_GT(lit, 2000) << "the scene is on screen";
}

TEST_F(GlScene, TextMeshDrawsItsTextAroundTheAnchor) {
  camera({0, 0, -5});
  auto* o = world->createObject("Clock");
  auto* t = o->addComponent<TextMesh>();
  t->text = "88 / 120";
  t->characterSize = 1;
  t->color = {1, 1, 1, 1};
  auto count = [](const Pixels& p, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = x0; x < x1; ++x) n += near(p.at(x, y), kWhite, 60);
    return n;
  };
  Pixels p = frame("render_text.png");
  // Middle-centre anchor: ink on both sides of the centre line.
  EXPECT_GT(count(p, 100, 160), 100);
  EXPECT_GT(count(p, 160, 220), 100);
  t->anchor = 3;  // middle-left: the text starts at the centre
  p = frame("render_text_left.png");
  EXPECT_LT(count(p, 0, 158), 5);
  EXPECT_GT(count(p, 160, 320), 200);
}

// HUD sprites drawn larger than their texture show its texels, drawn smaller their average,
// and a see-through solid colour blends over the world.
TEST_F(GlScene, HudSpritesLargeAndSmallAndSeeThroughColours) {
  const std::filesystem::path assets = std::filesystem::temp_directory_path() / "marlowick_sprite_probe";
  std::filesystem::create_directories(assets / "textures");
  const std::uint8_t halves[] = {255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255};  // red | blue
  ASSERT_TRUE(stbi_write_png((assets / "textures" / "halves.png").string().c_str(), 2, 2, 4, halves, 2 * 4));
  std::vector<std::uint8_t> checks(16 * 16 * 4, 255);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if ((x + y) % 2)
        for (int c = 0; c < 3; ++c) checks[static_cast<std::size_t>((y * 16 + x) * 4 + c)] = 0;
  ASSERT_TRUE(stbi_write_png((assets / "textures" / "checks.png").string().c_str(), 16, 16, 4, checks.data(), 16 * 4));
  const std::filesystem::path before = assetRoot();
  setAssetRoot(assets);
  clearTextureCache();

  Camera* main = camera({0, 0, -5});
  main->cullingMask = ~(1u << 9);
  mesh("Wall", "box", {0, 0, 0}, {1, 0, 0, 1}, false)->size = {20, 20, 1};
  MeshRenderer* veil = mesh("Veil", "box", {-1, 0, -2}, {1, 1, 1, 0.5f}, false);
  veil->material.transparent = true;
  // A HUD camera 24 pixels a unit (half its height, 5 units, over 120 pixels).
  auto* hudObj = world->createObject("HUD Camera");
  hudObj->transform().setPosition({200, 0, -5});
  auto* hud = hudObj->addComponent<Camera>();
  hud->orthographic = true;
  hud->depth = 1;
  hud->clearFlags = ClearFlags::Depth;
  hud->cullingMask = 1u << 9;
  auto sprite = [&](const char* name, const char* texture, vec3 at, vec2 size) {
    auto* o = world->createObject(name);
    o->layer = 9;
    o->transform().setPosition(at);
    auto* s = o->addComponent<SpriteRenderer>();
    s->sprite = texture;
    s->size = size;
  };
  sprite("Large", "halves", {200 + 2, 2, 0}, {4, 2});      // 96 x 48 pixels from 2 x 2 texels
  sprite("Small", "checks", {200 + 2, -2, 0}, {0.25f, 0.25f});  // 6 pixels from 16 texels
  Pixels p = frame("render_hud_sprites.png");
  EXPECT_TRUE(colourAt(p, 208 - 40, 120 + 48, kRed));  // the texels themselves, not a blur of them
  EXPECT_TRUE(colourAt(p, 208 + 40, 120 + 48, {0, 0, 255, 255}));
  EXPECT_TRUE(colourAt(p, 208, 120 - 48, {128, 128, 128, 255}));  // black and white averaged
  EXPECT_TRUE(colourAt(p, 160 - 69, 120, {255, 128, 128, 255}));  // half white over the red wall
  setAssetRoot(before);
  clearTextureCache();
  std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace mw
