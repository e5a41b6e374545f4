/*
 * Turns a known layer name or a decimal index into a layer number.
 */
#include "engine/core/layers.h"

#include <charconv>

namespace mw {

int layerFromName(std::string_view name) {
  if (name == "Default") return kLayerDefault;
  if (name == "TransparentFX") return 1;
  if (name == "Ignore Raycast") return kLayerIgnoreRaycast;
  if (name == "Water") return kLayerWater;
  if (name == "UI") return kLayerUI;
  int n = -1;
  auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  // The whole text must be a number from 0 to 31: "7" gives 7, while "7a" and "32" give -1.
  if (ec != std::errc() || p != name.data() + name.size() || n < 0 || n > 31) return -1;
  return n;
}

}  // namespace mw
