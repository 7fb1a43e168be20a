#include "platform/core/Math.hpp"

#include <algorithm>

namespace tarmac {

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

bool HeadingOnly(const Vec3& euler) {
  return euler.x == 0 && euler.z == 0;
}

}  // namespace

Mat3 Mat3::operator*(const Mat3& o) const {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  return r;
}

Vec3 Mat3::operator*(const Vec3& v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Mat3 Mat3::Transposed() const {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
  return r;
}

Mat3 RotationOf(const Vec3& euler) {
  double cx = std::cos(Radians(euler.x)), sx = std::sin(Radians(euler.x));
  double cy = std::cos(Radians(euler.y)), sy = std::sin(Radians(euler.y));
  double cz = std::cos(Radians(euler.z)), sz = std::sin(Radians(euler.z));
  Mat3 rx, ry, rz;
  rx.m[1][1] = cx, rx.m[1][2] = -sx, rx.m[2][1] = sx, rx.m[2][2] = cx;
  ry.m[0][0] = cy, ry.m[0][2] = sy, ry.m[2][0] = -sy, ry.m[2][2] = cy;
  rz.m[0][0] = cz, rz.m[0][1] = -sz, rz.m[1][0] = sz, rz.m[1][1] = cz;
  return ry * rx * rz;
}

Vec3 EulerOf(const Mat3& r) {
  // R = Ry Rx Rz gives m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z,
  // m11 = cos x cos z.
  double sinX = std::clamp(-r.m[1][2], -1.0, 1.0);
  double x = std::asin(sinX);
  double y, z;
  if (std::abs(sinX) < 1 - 1e-12) {
    y = std::atan2(r.m[0][2], r.m[2][2]);
    z = std::atan2(r.m[1][0], r.m[1][1]);
  } else {
    // Looking straight up or down: heading and roll turn about the same axis; all goes to y.
    y = std::atan2(-r.m[2][0], r.m[0][0]);
    z = 0;
  }
  return {x * kDegrees, y * kDegrees, z * kDegrees};
}

Vec3 RotateTurned(const Vec3& euler, const Vec3& v) {
  return RotationOf(euler) * v;
}

Vec3 ComposeTurned(const Vec3& parent, const Vec3& local) {
  if (HeadingOnly(parent) && HeadingOnly(local)) return {0, parent.y + local.y, 0};
  return EulerOf(RotationOf(parent) * RotationOf(local));
}

Vec3 RelativeEuler(const Vec3& parent, const Vec3& world) {
  if (IsZero(parent)) return world;
  if (HeadingOnly(parent) && HeadingOnly(world)) return {0, world.y - parent.y, 0};
  return EulerOf(RotationOf(parent).Transposed() * RotationOf(world));
}

}  // namespace tarmac
