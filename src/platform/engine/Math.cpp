/*
 * Builds rotations, takes them apart again and provides the vector helpers around them. Directions
 * too short to normalise become zero, and the rotation builders answer those with the identity.
 * Angles are degrees at the interface and radians inside.
 */
#include "platform/engine/Math.h"

#include <cmath>

namespace engine::math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalized(axis);
    if (SqrMagnitude(n) == 0) return Identity();
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quaternion Euler(const Vector3& d) {
    // The rightmost factor acts first. EulerAngles reads its matrix elements on the basis of this
    // exact product, so the two must change together.
    return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

static float Wrap360(float deg) {
    // fmod keeps the sign: -90 stays -90 here and becomes 270 on the next line.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;  // -0.00001 must read 0, not 359.99999
    return r;
}

Vector3 EulerAngles(const Quaternion& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float r12 = m[2][1];
    float x, y, z;
    // This element is -sin(x). Near x = 90 or -90 degrees cos(x) vanishes, and both atan2 calls
    // would get two values close to zero.
    if (std::fabs(r12) < 0.99999f) {
        x = std::asin(-r12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put the whole yaw into y
        x = r12 < 0 ? kPi / 2 : -kPi / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : Vector3(0);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (SqrMagnitude(f) == 0) return Identity();
    Vector3 r = glm::cross(up, f);
    // With up parallel to forward the cross product has no direction, so a world axis replaces it:
    // x, unless forward itself lies mostly along x, then z. Forward (0, 1, 0) with the default up
    // gives right (0, 0, 1).
    if (SqrMagnitude(r) < 1e-10f) r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
    r = Normalized(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Normalized(from), b = Normalized(to);
    if (SqrMagnitude(a) == 0 || SqrMagnitude(b) == 0) return Identity();
    float d = glm::dot(a, b);
    if (d < -0.999999f) {  // opposite: any perpendicular axis will do
        Vector3 axis = glm::cross(kRight, a);
        if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(kPi, Normalized(axis));
    }
    Vector3 c = glm::cross(a, b);
    // (1 + cos, cross product) points the same way as the half-angle quaternion, so normalising is
    // enough. At 90 degrees, (1, axis) becomes about (0.707, 0.707 * axis). Near 180 degrees all
    // four parts approach zero, hence the branch above.
    return glm::normalize(Quaternion(1 + d, c.x, c.y, c.z));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; the result lies
    // between 0 and 180.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(Clamp(d, 0.0f, 1.0f)) * kRad2Deg;
}

float Angle(const Vector3& a, const Vector3& b) {
    float den = glm::length(a) * glm::length(b);
    if (den < 1e-12f) return 0;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    return std::acos(Clamp(glm::dot(a, b) / den, -1.0f, 1.0f)) * kRad2Deg;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returns the target itself within the last step, so it never overshoots: with a step of 1
    // towards 5, 4.5 gives 5.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0) return target;
    return current + d / len * maxDelta;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0 ? v / len * maxLength : v;
}

Matrix4 InverseOrthogonal(const Matrix4& m) {
    const Vector3 c0(m[0]), c1(m[1]), c2(m[2]), t(m[3]);
    const float l0 = glm::dot(c0, c0), l1 = glm::dot(c1, c1), l2 = glm::dot(c2, c2);
    if (l0 == 0 || l1 == 0 || l2 == 0) return glm::inverse(m);
    // A column (2, 0, 0) has squared length 4 and gives the row (0.5, 0, 0), whose dot product
    // with the column is 1.
    const Vector3 r0 = c0 / l0, r1 = c1 / l1, r2 = c2 / l2;
    Matrix4 inv;
    inv[0] = Vector4(r0.x, r1.x, r2.x, 0);
    inv[1] = Vector4(r0.y, r1.y, r2.y, 0);
    inv[2] = Vector4(r0.z, r1.z, r2.z, 0);
    inv[3] = Vector4(-glm::dot(r0, t), -glm::dot(r1, t), -glm::dot(r2, t), 1);
    return inv;
}

}  // namespace engine::math
