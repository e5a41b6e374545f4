#pragma once
// The stages of a frame and the interface through which the engine facilities take part.
namespace mw {

class World;

/// The stages of a frame, in the order `World::step` runs them (frame.cpp), each timed
/// for the F3 overlay.
enum class Stage { Input, Physics, Update, UiPresses, Routines, Tweens, LateUpdate, Render, Gui, EndOfFrame, Count };
const char* stageName(Stage s);

/// A system's place in the frame. In every stage the systems are called in slot order,
/// whatever order they were installed in (systems of one slot keep their install order).
enum class SystemSlot {
  Input,      // the frame's events, before anything acts on them
  Physics,    // bodies, wheels, triggers and their contact calls
  Particles,  // after physics: particles move through the stepped bodies
  Audio,
  Ui,
  Render,
  Ads,        // the advertising stand-in's load timers and panels
  Scenes,     // the scene loader
  Extra,      // tests' and tools' own systems come last
};

/// An engine facility that takes part in the frame (input, physics, UI, render, audio).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual SystemSlot slot() const = 0;
  virtual void beginFrame(World&) {}
  virtual void fixedStep(World&, float) {}
  virtual void uiPresses(World&) {}
  virtual void render(World&) {}
  virtual void beginGui(World&) {}
  virtual void endGui(World&) {}
  virtual void endFrame(World&) {}
  /// Called before the objects of a scene are dropped by a load.
  virtual void sceneUnloading(World&) {}
};

}  // namespace mw
