/*
 * Moves the sample scene's walker with keys and an on-screen joystick, then checks where it
 * stands, which way it faces and which clip plays. Each test starts from a freshly loaded scene
 * that has run one frame. Input is pushed as events, and the checks follow once some frames have
 * run. Some tests clear the walker's view, which makes directions follow the world's axes instead
 * of the camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/packages/walker/OnScreenJoystick.h"
#include "engine/packages/game_hold.h"
#include "engine/packages/walker/Walker.h"
#include "engine/physics/physics.h"
#include "engine/runtime/facilities.h"
#include "engine/runtime/runtime.h"

namespace mw {
namespace {

// The walker's sample scene (samples/walker.json): a wall ahead, a slope to the left.
class WalkerSample : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEngineClasses();
    // The hook is global, so one left behind by an earlier test could reach into this one.
    gameHoldsControls = nullptr;
    Log::clear();
    RuntimeOptions o;
    o.platform = platform();
    o.scenesDir = gameTreeDir() / "samples";
    rt_ = std::make_unique<Runtime>(o);
    ASSERT_TRUE(rt_->loadScene("walker")) << rt_->lastError();
    rt_->step();
  }
  virtual int platform() const { return kPlatformDesktop; }

  GameObject& walkerObject() { return *rt_->find("Walker"); }
  Walker& walker() { return walkerObject().require<Walker>(); }
  vec3 position() { return walkerObject().transform().position(); }
  vec3 facing() { return walkerObject().transform().forward(); }
  Animation& clips() { return walkerObject().require<Animation>(); }
  void key(Key k, bool down) {
    InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    e.key = k;
    rt_->pushInput(e);
  }
  // Counts 60 frames to a second and drops any fraction: 0.05 runs 3 frames, while 0.01 would run
  // none.
  void seconds(float s) { rt_->stepFrames(static_cast<int>(s * 60)); }
  Runtime& rt() { return *rt_; }

 private:
  std::unique_ptr<Runtime> rt_;
};

TEST_F(WalkerSample, WalksUntilTheWallStopsIt) {
  key(Key::W, true);
  seconds(3);
  EXPECT_GT(position().z, 4.5f) << "walked up to the wall";
  // The bound works out to 5.36, so the walker has to end between 4.5 and there.
  EXPECT_LT(position().z, 6 - 0.25f - 0.4f + 0.01f) << "and not into it";
  EXPECT_NEAR(position().x, 0, 0.05f);
  EXPECT_NEAR(position().y, 0, 0.1f) << "on the ground";
}

TEST_F(WalkerSample, WalksUpTheSlope) {
  walkerObject().transform().setPosition(vec3(-10, 0.05f, 0));
  walker().view = nullptr;  // straight up the ramp, whatever the camera sees
  key(Key::Up, true);
  seconds(2);
  EXPECT_GT(position().z, 7);
  EXPECT_GT(position().y, 1.5f) << "climbed the ramp";
  // Still touching the ramp, so the height was gained by climbing and not by leaving the ground.
  EXPECT_TRUE(walkerObject().require<CharacterController>().isGrounded());
}

TEST_F(WalkerSample, TurnsToFaceItsWay) {
  walker().view = nullptr;  // the world's axes, so the way asked for stays put
  struct Case {
    Key key;
    vec3 way;
  };
  // Left after D asks for a half turn, and 30 frames have to be enough for it. A dot product above
  // 0.99 allows about 8 degrees of error.
  for (Case c : {Case{Key::D, {1, 0, 0}}, Case{Key::Left, {-1, 0, 0}}, Case{Key::S, {0, 0, -1}}}) {
    SCOPED_TRACE(keyName(c.key));
    key(c.key, true);
    seconds(0.5f);
    EXPECT_GT(glm::dot(facing(), c.way), 0.99f);
    // Released before the next case, as two keys held at once would mix their directions.
    key(c.key, false);
    seconds(0.1f);
  }
}

TEST_F(WalkerSample, WalkWhileMovingIdleAtRestAndAgainstTheWall) {
  seconds(0.2f);
  EXPECT_TRUE(clips().isPlaying("idle"));
  key(Key::W, true);
  seconds(0.5f);
  EXPECT_TRUE(walker().walking());
  EXPECT_TRUE(clips().isPlaying("walk"));
  // W is still held here, so the return to idle comes from the lack of movement and not from the
  // key.
  seconds(3);  // pressed against the wall: no ground covered
  EXPECT_FALSE(walker().walking());
  EXPECT_TRUE(clips().isPlaying("idle"));
  key(Key::W, false);
  seconds(0.5f);
  EXPECT_TRUE(clips().isPlaying("idle"));
}

TEST_F(WalkerSample, TheJoystickWalksItSeenFromTheCamera) {
  auto& stick = rt().find("Controls/joystick")->require<OnScreenJoystick>();
  const vec2 c = stick.screenCentre();
  InputEvent down{InputEvent::Kind::MouseDown};
  down.position = c;
  rt().pushInput(down);
  seconds(0.05f);
  EXPECT_TRUE(stick.held());
  InputEvent move{InputEvent::Kind::MouseMove};
  // Twice the radius is held to the rim, so x reads 1 and not 2.
  move.position = c + vec2(stick.screenRadius() * 2, 0);  // past the rim: full right
  rt().pushInput(move);
  seconds(0.05f);
  EXPECT_NEAR(stick.value().x, 1, 1e-4f);
  EXPECT_NEAR(stick.value().y, 0, 1e-4f);
  seconds(0.5f);
  EXPECT_GT(position().x, 1) << "right on the stick walks right of the camera's view";

  // No mouse-up is sent: hiding alone has to reset the stick, or the walker would go on walking.
  rt().find("Controls/joystick")->setActive(false);
  seconds(0.05f);
  EXPECT_EQ(stick.value(), vec2(0)) << "hidden, it lets go";
  const vec3 at = position();
  seconds(0.5f);
  EXPECT_LT(glm::length(position() - at), 0.01f);
}

}  // namespace
}  // namespace mw
