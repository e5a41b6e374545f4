#pragma once
// The bucket: curled up inside a heap it takes a load, tipped down after leaving it pours.
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace mw {

class fillSand : public Behaviour {
  MW_CLASS(fillSand)
 public:
  static void describe(ClassBuilder<fillSand>& c);

  bool canFill = false;
  bool canDrop = false;
  /// One load for every bucket, kept across scene loads; the pour's hits clear it too.
  static inline bool isfilled = false;
  Ref<GameObject> hand{"hand"};
  Ref<GameObject> stone{"stone"};
  Ref<GameObject> stoneParticle{"stoneParticle"};
  Ref<GameObject> sandDes{"sandDes"};
  float angle = 0;
  /// On the step-hint line while the bucket is in a heap and empty, and while it is full:
  /// from behind the loader a player cannot see into the bucket.
  std::string inHeapHint;
  std::string fullHint;
  /// Said when a pour has added nothing to the progress within `kMissedAfter` seconds (the
  /// bucket was not over the target), until the bucket is in a heap again.
  std::string missedHint;
  static constexpr float kMissedAfter = 2;

  /// On the X component of the bucket's local rotation: about -20.7 degrees about X alone.
  static constexpr double kTilt = -0.18;
  static bool curledUp(double tilt) { return tilt >= kTilt; }
  static bool tippedDown(double tilt) { return tilt <= kTilt; }
  static constexpr int kGuideLevel = 6;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  /// What this bucket has on the hint line now ("" for nothing).
  const std::string& step() const { return told_; }

 private:
  void chooseLoad(std::size_t child);
  void tellStep();

  void watchThePour();

  bool full_ = false;
  bool missed_ = false;
  /// Seconds since the last pour, while it has added nothing; below zero when not watching.
  float sincePour_ = -1;
  int progressAtPour_ = 0;
  std::string told_;
};

}  // namespace mw
