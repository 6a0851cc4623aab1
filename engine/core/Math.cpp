#include "engine/core/Math.h"

namespace eng {
namespace {

float normalizeDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) {
        d += 360.0f;
    }
    return d >= 360.0f ? 0.0f : d;
}

} // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz
    return angleAxis(yDeg, {0, 1, 0}) * angleAxis(xDeg, {1, 0, 0}) * angleAxis(zDeg, {0, 0, 1});
}

Vec3 Quat::eulerAngles() const {
    // Matrix R = Ry * Rx * Rz; read the angles back from its entries.
    float r02 = 2 * (x * z + w * y);
    float r12 = 2 * (y * z - w * x);
    float r22 = 1 - 2 * (x * x + y * y);
    float r10 = 2 * (x * y + w * z);
    float r11 = 1 - 2 * (x * x + z * z);
    float r20 = 2 * (x * z - w * y);
    float r00 = 1 - 2 * (y * y + z * z);

    // cos x from two entries rather than asin(sin x): asin loses half its digits near ±90°.
    float sx = -r12;
    float cx = std::sqrt(r10 * r10 + r11 * r11);
    float ax = std::atan2(sx, cx);
    float ay, az;
    if (cx > 1e-6f) {
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    } else {
        // gimbal lock: only y ∓ z is defined; put it all in y
        ay = std::atan2(-r20, r00);
        az = 0;
    }
    return {normalizeDegrees(ax * kRad2Deg), normalizeDegrees(ay * kRad2Deg),
            normalizeDegrees(az * kRad2Deg)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
}

Quat Quat::normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) {
        return identity();
    }
    return {x / len, y / len, z / len, w / len};
}

} // namespace eng
