#pragma once
// Plain 2D math of the engine: points, sizes, rectangles and a 4x4 matrix (column-major, as GL
// takes it). Angles given to nodes are in degrees, clockwise, as a 2D game thinks of them.
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.0f; }
inline float radToDeg(float r) { return r * 180.0f / kPi; }

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    float cross(Vec2 o) const { return x * o.y - y * o.x; }
    Vec2 normalized() const { float l = length(); return l > 0 ? Vec2(x / l, y / l) : Vec2(); }
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float midY() const { return origin.y + size.height * 0.5f; }
    bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// Column-major 4x4 matrix: m[col * 4 + row]. Points are column vectors (p' = M * p).
struct Mat4 {
    float m[16];
    Mat4() { setIdentity(); }
    void setIdentity();
    static Mat4 identity() { return Mat4(); }
    static Mat4 translation(float x, float y, float z = 0);
    static Mat4 scaling(float sx, float sy, float sz = 1);
    static Mat4 rotationZ(float radians);
    // Orthographic projection of the box [left, right] x [bottom, top] x [near, far].
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    Mat4 operator*(const Mat4& o) const;
    Vec2 transformPoint(Vec2 p) const;
    Vec3 transformPoint(Vec3 p) const;
    // Inverse of an affine 2D transform (the only kind nodes build); a singular matrix gives identity.
    Mat4 inverseAffine() const;
    bool operator==(const Mat4& o) const;
};

inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A wide total brought back into int: it stops at the ends of the range instead of wrapping.
inline int saturatedInt(long long v) {
    constexpr long long lo = -2147483647LL - 1, hi = 2147483647LL;
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

}  // namespace engine
