#pragma once
// Small value types for positions, rotations and colours.
#include <cmath>

namespace tarmac {

struct Vec2 {
  double x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
  double Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline double Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, double t) {
  return a + (b - a) * t;
}

// Degrees to radians.
inline double Radians(double degrees) {
  return degrees * 3.14159265358979323846 / 180.0;
}

// The heading of a rotation given as Euler angles in degrees (y is the yaw): +z at yaw 0, +x at 90.
inline Vec3 ForwardOf(const Vec3& euler) {
  return {std::sin(Radians(euler.y)), 0.0, std::cos(Radians(euler.y))};
}

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace tarmac
