#pragma once
// Coordinates: +Y up, +Z forward, +X right (left-handed); a positive yaw turns right.
// Euler angles are degrees, applied Z, then X, then Y; read back in 0..360.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace mw {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

/// Degrees per radian as the game's rules compute it (single precision).
inline constexpr float kRad2Deg = 57.2957763671875f;
inline constexpr float kDeg2Rad = 0.0174532924f;

inline constexpr vec3 kForward{0, 0, 1};
inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kRight{1, 0, 0};

/// Rotation from Euler degrees (Z, then X, then Y).
quat quatFromEuler(vec3 degrees);
/// Euler degrees of a rotation, each in [0, 360).
vec3 eulerFromQuat(quat q);
/// The representative with w >= 0, as behaviours read quaternion components.
quat canonical(quat q);
/// Rotation whose forward axis points along `direction`.
quat lookRotation(vec3 direction, vec3 up = kUp);
/// Angle in [0, 360).
float wrap360(float degrees);
/// Signed shortest difference b - a in (-180, 180].
float deltaAngle(float a, float b);

}  // namespace mw
