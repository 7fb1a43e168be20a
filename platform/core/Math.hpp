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

// A rotation as a 3x3 matrix acting on column vectors.
struct Mat3 {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Mat3 operator*(const Mat3& o) const;
  Vec3 operator*(const Vec3& v) const;
  Mat3 Transposed() const;
};

// Euler angles in degrees compose as a heading (y), then a pitch (x, positive tips the nose
// down), then a roll (z): R = Ry * Rx * Rz, so a pure heading turns +z toward +x as ForwardOf.
Mat3 RotationOf(const Vec3& euler);
// The Euler angles of a rotation, each in (-180, 180]; at a pitch of +-90 the roll is 0.
Vec3 EulerOf(const Mat3& rotation);
inline bool IsZero(const Vec3& v) {
  return v.x == 0 && v.y == 0 && v.z == 0;
}
Vec3 RotateTurned(const Vec3& euler, const Vec3& v);
Vec3 ComposeTurned(const Vec3& parent, const Vec3& local);
// v turned by the Euler angles; exact when the angles are zero (the common case, inline).
inline Vec3 Rotate(const Vec3& euler, const Vec3& v) {
  return IsZero(euler) ? v : RotateTurned(euler, v);
}
// The rotation `local` applied within a frame turned by `parent`, as Euler angles. Headings
// alone add up exactly (no wrapping), so a turned parent with level children stays exact.
inline Vec3 ComposeEuler(const Vec3& parent, const Vec3& local) {
  if (IsZero(parent)) return local;
  if (IsZero(local)) return parent;
  return ComposeTurned(parent, local);
}
// The local rotation that gives `world` inside a frame turned by `parent`.
Vec3 RelativeEuler(const Vec3& parent, const Vec3& world);

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace tarmac
