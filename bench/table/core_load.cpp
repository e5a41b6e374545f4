/*
 * Times the same three loads twice: once as components, routines and tweens in an engine world,
 * and once as loops over plain vectors. Both functions take one CoreLoad, run its warm-up frames
 * untimed, then divide the time of the counted frames by their number. The pairs of loops must
 * keep the same arithmetic, or the difference no longer shows the engine's own cost. Results go
 * through keep, so the compiler cannot remove work that nobody reads.
 */
#include "bench/table/core_load.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/table/measure.h"
#include "engine/core/class_registry.h"
#include "engine/core/math.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace bench {
namespace {
using namespace mw;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kWait = 0.5f;
constexpr float kLeg = 0.5f;

class Oscillator : public Behaviour {
  MW_CLASS(Oscillator)
 public:
  static void describe(ClassBuilder<Oscillator>&) {}
  float phase = 0, speed = 1, value = 0;
  void update() override {
    phase += speed * gameTime().deltaTime;
    value = std::sin(phase) * 2 + 0.5f;
  }
};

// Shared by all the tickers and never reset, so its value carries over from one call to the next;
// it exists only to give the wake-ups a visible effect.
long long gTicks = 0;

class Ticker : public Behaviour {
  MW_CLASS(Ticker)
 public:
  static void describe(ClassBuilder<Ticker>&) {}
  bool wantsFrameCalls() const override { return false; }
  Routine tick() {
    for (;;) {
      co_await wait(kWait);
      ++gTicks;
    }
  }
};

void fill(World& w, const CoreLoad& load) {
  for (int i = 0; i < load.behaviours; ++i) {
    auto* o = w.createObject("osc" + std::to_string(i))->addComponent<Oscillator>();
    // Speeds repeat every seven objects, from 1 to 2.5 in steps of 0.25. plainArrayFrameMs uses
    // the same formula.
    o->speed = 1 + static_cast<float>(i % 7) * 0.25f;
  }
  for (int i = 0; i < load.routines; ++i) {
    auto* t = w.createObject("tick" + std::to_string(i))->addComponent<Ticker>();
    t->startRoutine(t->tick(), "tick");
  }
  for (int i = 0; i < load.tweens; ++i) {
    GameObject* o = w.createObject("tween" + std::to_string(i));
    startTween(*o, scaleTo(vec3(2)).time(kLeg).easing(Ease::Linear).looping(Loop::PingPong));
  }
}
}  // namespace

double engineCoreFrameMs(const CoreLoad& load) {
  auto w = std::make_unique<World>();
  fill(*w, load);  // every routine starts in this frame
  for (int i = 0; i < load.warmupFrames; ++i) w->step(kDt);
  double start = threadSeconds();
  for (int i = 0; i < load.frames; ++i) w->step(kDt);
  double ms = (threadSeconds() - start) * 1000 / load.frames;
  keep(gTicks);
  return ms;
}

double plainArrayFrameMs(const CoreLoad& load) {
  const auto nb = static_cast<std::size_t>(load.behaviours);
  const auto nr = static_cast<std::size_t>(load.routines);
  const auto nt = static_cast<std::size_t>(load.tweens);
  std::vector<float> phase(nb, 0), speed(nb), value(nb, 0);
  for (std::size_t i = 0; i < nb; ++i) speed[i] = 1 + static_cast<float>(i % 7) * 0.25f;
  std::vector<double> wake(nr, kWait);
  long long ticks = 0;
  std::vector<float> elapsed(nt, 0);
  std::vector<vec3> scale(nt, vec3(1));
  double time = 0;

  auto frame = [&] {
    time += kDt;
    for (std::size_t i = 0; i < nb; ++i) {
      phase[i] += speed[i] * kDt;
      value[i] = std::sin(phase[i]) * 2 + 0.5f;
    }
    for (std::size_t i = 0; i < nr; ++i)
      if (time >= wake[i]) {
        ++ticks;
        // The next wait counts from the current frame, not from the missed due time, so a late
        // wake-up is not made up for.
        wake[i] = time + kWait;
      }
    for (std::size_t i = 0; i < nt; ++i) {
      elapsed[i] += kDt;
      // Turns elapsed time into a ping-pong position. At 0.75 s, fmod(0.75, 1) / 0.5 gives u =
      // 1.5, so k = 2 - 1.5 = 0.5 and the scale is 1.5 on its way back from 2 to 1.
      float u = std::fmod(elapsed[i], 2 * kLeg) / kLeg;
      float k = u <= 1 ? u : 2 - u;
      scale[i] = vec3(1 + k);
    }
    keep(value.data());
    keep(scale.data());
  };
  for (int i = 0; i < load.warmupFrames; ++i) frame();
  double start = threadSeconds();
  for (int i = 0; i < load.frames; ++i) frame();
  double ms = (threadSeconds() - start) * 1000 / load.frames;
  keep(ticks);
  return ms;
}

}  // namespace bench
