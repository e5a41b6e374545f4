#pragma once
// A game folder in small, for the class-state check's own test: what it must find and what not.
#include <functional>
#include <memory>

namespace mw {

template <class T>
class Holder {
 public:
  static inline T held{};  // not declared: found
};

class Lifter : public Behaviour {
  MW_CLASS(Lifter)
 public:
  static void describe(ClassBuilder<Lifter>& c);
  static Lifter& ofMainCamera(World& world);

  static inline int liftedSlabs = 0;  // declared in describe
  static bool armDown;                // not declared: found
  static constexpr float kTop = 3;    // a constant
  static const int kSlabs;            // a constant
  static inline std::function<void()> onLift;  // not declared: found
  enum class Stage { Down, Up };
  struct Pose {
    static inline int poses = 0;  // not declared: found, named by its own class
  };
  static inline std::shared_ptr<int> banner;  // declared through addClassState
  int perObject = 0;

 private:
  static void lift() { static int calls = 0; ++calls; }
};

}  // namespace mw
