#pragma once
// The spot where the loaded dumper tips its mud onto the plot (level 3's flag).
//
// From the follow camera the dumper hides the flag it stands on, so the flag's parts take
// `onColor` while the dumper is on the spot and `offColor` otherwise, and the hint line says
// which way and how far the flag is once the dumper is near. The TIP / CLOSE button comes
// here first: off the spot the body stays down and the line says why, since mud tipped
// there misses the plot. Until the dumper is the player's, it says nothing.
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mw {

class CarController;
class TimeController;

class TipSpot : public Behaviour {
  MW_CLASS(TipSpot)
 public:
  static void describe(ClassBuilder<TipSpot>& c);

  /// The dumper the player drives once it is loaded.
  Ref<CarController> dumper{"dumper"};
  /// The level's clock, whose dumper button tips and closes the body.
  Ref<TimeController> clock{"clock"};
  /// Metres from the flag, on the ground, that still count as on it (the size of its ring).
  float radius = 1.75f;
  /// Degrees the dumper may be turned from the flag's forward and still pour onto the plot.
  float maxTurn = 40;
  /// Within this many metres the line says which way and how far the flag is.
  float nearDistance = 15;
  /// Seconds the line says why a tip off the spot was refused.
  float reasonSeconds = 3;
  /// Rolling toward the flag, the line says to brake once it is this many seconds away.
  float brakeSeconds = 1.5f;
  /// Metres per second away from the flag above which the line says to brake first.
  float rollingSpeed = 1;
  vec4 offColor{1, 0.42f, 0, 1};
  vec4 onColor{0.18f, 0.8f, 0.25f, 1};

  enum class Place { Away, Near, Turned, On };
  /// Where the dumper is from the flag now.
  Place place() const;
  /// "Flag 6 m ahead: drive onto it": the way to the flag from the dumper, when it is near;
  /// "brake now" while it rolls onto the flag faster than it would stop there.
  std::string wayToFlag() const;

  /// The TIP / CLOSE button: tips on the spot, closes a tipped body anywhere.
  void tip();

  void start() override;
  void lateUpdate() override;
  void onDisable() override;

 private:
  void paint(bool on);
  std::string hint(Place at) const;
  void tell(std::string text);

  enum class Asked { Nothing, Tip, Close };
  Asked asked_ = Asked::Nothing;
  float refusedFor_ = 0;
  int painted_ = -1;  // -1 before the first paint, then whether `onColor` is on
  std::string told_;
};

}  // namespace mw
