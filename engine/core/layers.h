#pragma once
// Layers by index; ray casts skip "Ignore Raycast" unless asked.
#include <string_view>

namespace mw {

inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerIgnoreRaycast = 2;
inline constexpr int kLayerWater = 4;
inline constexpr int kLayerUI = 5;
inline constexpr unsigned kAllLayers = ~0u;
inline constexpr unsigned kDefaultRaycastLayers = ~(1u << kLayerIgnoreRaycast);

/// Layer index of a name ("Default", "Ignore Raycast", "Water", "UI", or a number); -1 if unknown.
int layerFromName(std::string_view name);

}  // namespace mw
