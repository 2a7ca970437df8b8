#pragma once
// The angle factors the vehicles use as written, so that sprite rotations
// and pushes along a body's own axis come out the same everywhere.
namespace engine_angles {
inline constexpr float kDegreesPerRadian = 57.29578f;
inline constexpr float kRadiansPerDegree = 0.017453292f;
// A body's own downward axis is (−sin(a + kHalfTurn), cos(a + kHalfTurn)).
inline constexpr float kHalfTurn = 3.14159f;
}  // namespace engine_angles
