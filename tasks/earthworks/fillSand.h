#pragma once
// Sand filling with the loader bucket. The pour's particle hits clear its filled flag, so
// the flag lives here for them ahead of the task itself.

namespace mw {

class fillSand {
 public:
  static inline bool isfilled = false;
};

}  // namespace mw
