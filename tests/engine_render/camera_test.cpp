/*
 * Checks how a camera maps between world points, screen pixels and rays, which cameras a world
 * offers for drawing, and where the renderer may start among them. The parameterised tests share a
 * fixture that builds one tagged camera per case, then send points out to the screen and back, so
 * both directions must agree under perspective, orthographic, turned and part-screen views. The
 * plain tests build their own world and compare against figures worked out by hand. Screen size
 * comes first in the projection tests, since the expected pixels depend on it.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/classes.h"

namespace mw {
namespace {

// Compares each component on its own, so eps bounds the error per axis and not the distance
// between the points.
void expectNear(vec3 a, vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraCase {
  const char* name;
  bool orthographic;
  vec3 position;
  vec3 euler;
  vec4 viewport;
};

class CameraMath : public ::testing::TestWithParam<CameraCase> {
 protected:
  World world;
  Camera* cam = nullptr;
  // Runs before each case's test body, so cam is set by the time a test reads it. Only the
  // projection kind, viewport and pose come from the case; the field of view, orthographic size
  // and clip planes stay at the camera's defaults.
  void SetUp() override {
    world.setScreenSize(1280, 720);
    auto* o = world.createObject("Main Camera");
    o->tag = "MainCamera";
    cam = o->addComponent<Camera>();
    const CameraCase& c = GetParam();
    cam->orthographic = c.orthographic;
    cam->viewport = c.viewport;
    o->transform().setPosition(c.position);
    o->transform().setEulerAngles(c.euler);
  }
};

TEST_P(CameraMath, ScreenAndWorldRoundTrip) {
  const Transform& t = cam->transform();
  // The points are given in the camera's own frame, all with positive z, so they lie in front of
  // it whatever its pose. Turning and shifting them by the transform gives the world points to
  // project.
  for (vec3 local : {vec3(0, 0, 10), vec3(2, -1, 7), vec3(-3, 2, 25)}) {
    vec3 world = t.position() + t.rotation() * local;
    vec3 screen = cam->worldToScreenPoint(world);
    EXPECT_NEAR(screen.z, local.z, 1e-3f);  // z is the distance along the view
    expectNear(cam->screenToWorldPoint(screen), world);
    Ray ray = cam->screenPointToRay(vec2(screen));
    // The dot product gives the distance along the ray to the spot nearest the point, which holds
    // only for a direction of unit length. Measuring from ray.origin, not the camera's position,
    // lets the same check serve orthographic rays, which start away from the camera's centre.
    float along = glm::dot(world - ray.origin, ray.direction);
    expectNear(ray.point(along), world, 2e-3f);
  }
}

TEST_P(CameraMath, ViewCentreIsViewportCentre) {
  // The rect is x, y, width, height in pixels. For PerspectiveViewport on 1280 x 720 it is 640,
  // 180, 640, 360, so the centre must come out at (960, 360).
  vec4 r = cam->pixelRect();
  vec3 ahead = cam->transform().position() + cam->transform().forward() * 10.0f;
  vec3 s = cam->worldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, r.x + r.z / 2, 1e-2f);
  EXPECT_NEAR(s.y, r.y + r.w / 2, 1e-2f);
}

// Left-handed frame: right of the camera is right on screen, up is up (pixels are bottom-up).
TEST_P(CameraMath, RightIsRightAndUpIsUp) {
  const Transform& t = cam->transform();
  vec3 centre = cam->worldToScreenPoint(t.position() + t.forward() * 10.0f);
  vec3 right = cam->worldToScreenPoint(t.position() + t.forward() * 10.0f + t.right());
  vec3 up = cam->worldToScreenPoint(t.position() + t.forward() * 10.0f + t.up());
  EXPECT_GT(right.x, centre.x);
  EXPECT_NEAR(right.y, centre.y, 1e-2f);
  EXPECT_GT(up.y, centre.y);
}

// The generator's strings become part of the test names, so each case name must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraMath,
    ::testing::Values(CameraCase{"Perspective", false, {0, 1, -10}, {0, 0, 0}, {0, 0, 1, 1}},
                      CameraCase{"PerspectiveTurned", false, {5, 18, -60}, {20, 35, 0}, {0, 0, 1, 1}},
                      CameraCase{"PerspectiveViewport", false, {0, 0, 0}, {0, 270, 0}, {0.5f, 0.25f, 0.5f, 0.5f}},
                      CameraCase{"Orthographic", true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
                      CameraCase{"OrthographicTurned", true, {3, 4, 5}, {90, 0, 0}, {0, 0, 0.3f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, PerspectiveProjectsKnownPixel) {
  World w;
  w.setScreenSize(800, 600);
  auto* cam = w.createObject("cam")->addComponent<Camera>();
  cam->fieldOfView = 90;
  // At distance 10 a 90-degree view is 20 units tall: 5 units up is a quarter height up.
  vec3 s = cam->worldToScreenPoint({0, 5, 10});
  EXPECT_NEAR(s.x, 400, 1e-2f);
  EXPECT_NEAR(s.y, 450, 1e-2f);
  // A yaw of +90 (turning right) looks along +X.
  cam->transform().setEulerAngles({0, 90, 0});
  // The point now lies straight ahead, so it lands on the centre column and its screen z is 10,
  // its distance along the view, not its world z of 0.
  s = cam->worldToScreenPoint({10, 0, 0});
  EXPECT_NEAR(s.x, 400, 1e-2f);
  EXPECT_NEAR(s.z, 10, 1e-3f);
  expectNear(cam->screenPointToRay({400, 300}).direction, {1, 0, 0});
}

TEST(Camera, OrthographicRayIsParallelToView) {
  World w;
  w.setScreenSize(800, 480);
  auto* cam = w.createObject("cam")->addComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  // Pixel y counts from the bottom, so 480 is the top edge. orthographicSize is half the view's
  // height, which puts that ray's origin 5 units up; the right edge is 5 * 800 / 480 = 8.33 units
  // across.
  Ray top = cam->screenPointToRay({400, 480});
  expectNear(top.direction, {0, 0, 1});
  EXPECT_NEAR(top.origin.y, 5, 1e-4f);
  EXPECT_NEAR(cam->screenPointToRay({800, 240}).origin.x, 5 * 800.0f / 480, 1e-3f);
}

// A HUD laid out for 5:3 keeps its width on narrower screens and is unchanged on wider ones.
TEST(Camera, MinimumAspectKeepsTheOrthographicWidth) {
  struct Case {
    int width, height;
    float halfWidth, halfHeight;
  };
  // The limit is 5:3. At 1024 x 768 (4:3) the half width stays 2.4 * 5 / 3 = 4, so the half height
  // grows to 4 / (4 / 3) = 3. At 1920 x 1080 the screen is wider than the limit, so the half
  // height stays 2.4 and the width follows the screen.
  for (Case c : {Case{1024, 768, 4, 3}, Case{800, 480, 4, 2.4f}, Case{1920, 1080, 2.4f * 16 / 9, 2.4f}}) {
    World w;
    w.setScreenSize(c.width, c.height);
    auto* cam = w.createObject("hud")->addComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 2.4f;
    cam->minimumAspect = 800.0f / 480;
    vec3 corner = cam->screenToWorldPoint({float(c.width), float(c.height), 1});
    EXPECT_NEAR(corner.x, c.halfWidth, 1e-3f) << c.width << "x" << c.height;
    EXPECT_NEAR(corner.y, c.halfHeight, 1e-3f) << c.width << "x" << c.height;
    vec3 back = cam->worldToScreenPoint(corner);
    EXPECT_NEAR(back.x, float(c.width), 0.01f);
    EXPECT_NEAR(back.y, float(c.height), 0.01f);
  }
}

TEST(Camera, MainIsEnabledCameraOnActiveTaggedObject) {
  World w;
  auto* other = w.createObject("Other")->addComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);  // untagged
  auto* tagged = w.createObject("Main Camera");
  tagged->tag = "MainCamera";
  auto* cam = tagged->addComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  cam->setEnabled(true);
  tagged->setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  (void)other;
}

// The cameras are created in the order 2, -1, disabled, 0, so neither creation order nor its
// reverse would pass.
TEST(Camera, AllEnabledInDepthOrder) {
  World w;
  auto* pad = w.createObject("pad")->addComponent<Camera>();
  pad->depth = 2;
  auto* main = w.createObject("main")->addComponent<Camera>();
  main->depth = -1;
  auto* off = w.createObject("off")->addComponent<Camera>();
  off->setEnabled(false);
  auto* mid = w.createObject("mid")->addComponent<Camera>();
  mid->depth = 0;
  EXPECT_EQ(Camera::allEnabled(w), (std::vector<Camera*>{main, mid, pad}));
}

}  // namespace
}  // namespace mw

namespace mw {
namespace {

// What a camera that clears the whole screen to its colour leaves of the cameras before it:
// nothing, so the renderer starts there.
TEST(GlRenderer, StartsFromTheLastCameraThatClearsTheWholeScreen) {
  World world;
  // Every call adds another camera to the one world, so cameras of earlier cases are still there;
  // each case is kept apart by passing its own list.
  auto camera = [&](ClearFlags clear, vec4 viewport) {
    auto* c = world.createObject("Camera")->addComponent<Camera>();
    c->clearFlags = clear;
    c->viewport = viewport;
    return c;
  };
  const vec4 full{0, 0, 1, 1}, half{0, 0, 0.5f, 1};
  struct Case {
    const char* what;
    std::vector<std::pair<ClearFlags, vec4>> cameras;
    // An index into the case's list. With colour, colour, depth it is 1: the second camera wipes
    // out the first, while the third clears depth only and leaves the second's colours showing.
    std::size_t first;
  } cases[] = {
      {"one camera", {{ClearFlags::Color, full}}, 0},
      {"a second world camera over the first", {{ClearFlags::Color, full}, {ClearFlags::Color, full}}, 1},
      {"a HUD over the world", {{ClearFlags::Color, full}, {ClearFlags::Depth, full}}, 0},
      {"a picture in a part of the screen", {{ClearFlags::Color, full}, {ClearFlags::Color, half}}, 0},
      {"the second world camera under a HUD", {{ClearFlags::Color, full}, {ClearFlags::Color, full}, {ClearFlags::Depth, full}}, 1},
  };
  for (const Case& c : cases) {
    std::vector<Camera*> cams;
    for (auto [clear, viewport] : c.cameras) cams.push_back(camera(clear, viewport));
    EXPECT_EQ(GlRenderer::firstSeenCamera(cams), c.first) << c.what;
  }
}

}  // namespace
}  // namespace mw
