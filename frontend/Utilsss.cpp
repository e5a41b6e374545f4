#include "frontend/Utilsss.h"

#include "engine/core/world.h"

namespace mw {

// Through percent, like the rest of the layout code, so the rounding agrees with it.
float Utilsss::getX(float valX) {
  return valX / 800.0f * 100.0f / 100.0f * static_cast<float>(world().screenWidth());
}

float Utilsss::getY(float valY) {
  return valY / 480.0f * 100.0f / 100.0f * static_cast<float>(world().screenHeight());
}

}  // namespace mw
