/*
 * Supplies small value types for vectors, rotations and rays, and the float helpers that go with
 * them. The compound operators of Vec3 assign the result of the plain ones, so each formula stands
 * in one place. Rotating and inverting with Quat assume unit length, which normalized() restores
 * after rounding has built up over many products.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float len = length();
        // A vector too short to have a usable direction gives zero instead of a division by almost
        // nothing, so the result is not always of unit length.
        return len > 1e-12f ? *this / len : Vec3{};
    }
    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them flips the
    // sign.
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// Rotation as a unit quaternion. Euler angles are in degrees and are applied z, then x, then y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // Euler angles (degrees, each in [0, 360)) that give this rotation with euler().
    Vec3 eulerAngles() const;

    // The right-hand rotation acts first: a * b turns by b and then by a.
    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    // Negating x, y and z inverts a unit quaternion only; at another length the result is off by
    // the squared length.
    Quat inverse() const { return {-x, -y, -z, w}; }
    // Gives identity when the length is below 1e-12.
    Quat normalized() const;
};

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
    // The parameter is a true distance only while direction has unit length.
    constexpr Vec3 at(float distance) const { return origin + direction * distance; }
};

constexpr float clamp01(float t) {
    // NaN fails both tests and comes back as NaN.
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

// The easing every animated movement and count-up of the game uses.
constexpr float smoothstep(float a, float b, float t) {
    float u = clamp01(t);
    // The curve is flat at both ends. From 0 to 100, t = 0.25 gives 100 * (0.1875 - 0.03125) =
    // 15.625, and t = 0.5 gives 50.
    return a + (b - a) * (3 * u * u - 2 * u * u * u);
}

// Not clamped, unlike smoothstep(): lerp(10, 20, 1.5) is 25.
constexpr float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace eng
