#pragma once
// Particles that fly, fall and hit colliders (the emitter's behaviours get the hit call).
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mw {

class ParticleSystem : public Component {
  MW_CLASS(ParticleSystem)
 public:
  static void describe(ClassBuilder<ParticleSystem>& c);
  bool wantsFrameCalls() const override { return false; }

  vec4 startColor{1, 1, 1, 1};  // affects newly emitted particles
  float emissionRate = 20;       // per second
  float lifetime = 2;
  float startSpeed = 5;
  float spread = 15;             // cone half-angle, degrees, around the object's forward
  float gravity = 1;             // times the world's gravity
  float size = 0.2f;
  vec3 shapeSize{0};             // box the particles start in, in local axes and metres (0: a point)
  int burst = 0;                 // emitted at once each time the emitter is switched on
  int maxParticles = 500;
  bool playOnAwake = true;
  bool collides = true;

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  std::size_t liveParticles() const { return particles_.size(); }

  struct Particle {
    vec3 position;
    vec3 velocity;
    vec4 color;
    float age;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  /// Emits `count` particles at once (also while stopped).
  void emit(int count);
  void clear() { particles_.clear(); }
  /// One physics step of emission, motion and hits.
  void simulate(float dt);

 private:
  void spawn();
  float random01();
  bool playing_ = false;
  bool awoken_ = false;
  float emitDebt_ = 0;
  unsigned rng_ = 0x2545F491u;
  std::vector<Particle> particles_;
};

/// Keyframed clips over the object's and children's local pose.
class Animation : public Component {
  MW_CLASS(Animation)
 public:
  static void describe(ClassBuilder<Animation>& c);
  bool wantsFrameCalls() const override { return true; }

  void play(const std::string& clip);
  void crossFade(const std::string& clip, float fadeLength = 0.3f);
  void stop(const std::string& clip = "");
  bool isPlaying(const std::string& clip = "") const;
  float clipLength(const std::string& clip) const;
  void update() override;
  void onEnable() override;
  /// Advances the playing clip by `dt` seconds and poses the objects.
  void advance(float dt);

  struct Key {
    float time = 0;
    vec3 position{0};
    vec3 rotation{0};  // Euler degrees
    vec3 scale{1};
    bool hasPosition = false, hasRotation = false, hasScale = false;
  };
  struct Track {
    std::string path;  // child path, "" for the object itself
    std::vector<Key> keys;
  };
  struct Clip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<Track> tracks;
  };
  std::vector<Clip> clips;
  std::string defaultClip;
  bool playAutomatically = false;

 private:
  const Clip* find(const std::string& name) const;
  void apply(const Clip& clip, float t, float weight);
  std::string playing_;
  float time_ = 0;
  std::string fadingFrom_;
  float fadeTime_ = 0, fadeLength_ = 0, fromTime_ = 0;
};

/// Adds the particle system simulation to the world's physics step (install physics first).
void installFx(World& world);
void registerFxClasses();

}  // namespace mw
