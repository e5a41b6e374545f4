#pragma once
// Makes a vehicle drivable: pads to torques, the steer angle, engine pitch, spinning tyres.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace mw {

class CarController : public Behaviour {
  MW_CLASS(CarController)
 public:
  static void describe(ClassBuilder<CarController>& c);

  // ---- set in the scene ----
  /// 0-1 front (steered), 2-3 rear (driven), 4-5 extra wheels of a six-wheeler.
  std::vector<Ref<GameObject>> wheels;
  std::vector<Ref<GameObject>> frdisks;
  std::vector<Ref<GameObject>> tyre;
  vec3 Center_of_Mass{0};
  vec3 Center_of_Mass_Break{0};
  float enginePower = 1;
  Ref<GameObject> GasPad{"GasPad"};
  Ref<GameObject> BreakPad{"BreakPad"};
  Ref<GameObject> GearPad{"GearPad"};
  Ref<GameObject> joystick{"joystick"};
  Ref<GameObject> hornButton{"hornButton"};
  Ref<GameObject> cameraS{"cameraS"};
  Ref<GameObject> inerCam{"inerCam"};
  std::string gearForward, gearReverse, joyForward, joyReverse;
  Ref<Camera> hcamera{"hcamera"};
  std::string sound_carIdle, sound_raceUp, hornSound;
  bool isGameHasMoreTires = false;
  bool StartTheCar = false;
  bool EngineStart = true;
  /// This vehicle's steer angle at full wheel lock when none is stored; 0: the game's default.
  float maxSteer = 0;

  // ---- run time ----
  float power = 0;
  float brake = 0;
  float steer = 0;
  float divider = 30;
  bool isForwardGear = false;
  bool isjoystickup = false;
  bool isPaused = false;
  bool isGameOver = false;
  bool isGameStart = false;
  bool isFourWheelDrive = false;
  bool camS = false;
  int platform = 0;
  RaycastHit hit;
  Ray ray;
  Ref<AudioSource> carIdle_audio{"carIdle_audio"};
  Ref<AudioSource> raceUp_audio{"raceUp_audio"};
  bool soundPlay = true;
  bool soundStopFlag = true;

  // Shared by every vehicle of the scene.
  static bool apply_gas;
  static bool apply_brakes;
  static bool touchDown;

  void start() override;
  void update() override;

  WheelCollider* GetCollider(int n) const;
  void Default();
  void ApplyBreaks();
  void Pause(bool val);
  void SetGameOverWithCrash(bool val);
  void isGameStarted(bool temp);
  void stopAllSounds();
  void SoundStop();
  void SoundPlayOneTime();
  void RotateTyres();
  bool isTouchDown() const;
  bool isTouchMoved() const;
  bool isTouchEnded() const;

  /// The maximum steer angle: a stored "steer" value (0 or below counts as absent), else
  /// the vehicle's own limit, else the game's default.
  static float steerLimitFrom(int stored, bool present, float vehicleLimit = 0);

 private:
  Rigidbody& body() const;
  bool castFrom(vec2 screenPoint, Ray& r);
  bool hitIs(const Ref<GameObject>& o) const;
  void placePad(const Ref<GameObject>& pad, float referenceX);
  void toggleGear();
  void toggleInnerCamera();
  void playHorn();
  void touchPath();
  void mousePath();
  void keyPath();
};

}  // namespace mw
