/*
 * Builds, combines, applies and inverts the column-major transforms. The factory functions rely on
 * the constructor giving an identity matrix and overwrite only the entries they need.
 */
#include "engine/base/Math.h"

#include <cstring>

namespace engine {

void Mat4::setIdentity() {
    std::memset(m, 0, sizeof(m));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scaling(float sx, float sy, float sz) {
    Mat4 r;
    r.m[0] = sx;
    r.m[5] = sy;
    r.m[10] = sz;
    return r;
}

// A positive angle turns the x axis towards the y axis: 90 degrees takes (1, 0) to about (0, 1).
Mat4 Mat4::rotationZ(float radians) {
    Mat4 r;
    float c = std::cos(radians), s = std::sin(radians);
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

// Maps each range to -1..1, so opposite sides must differ. With l = 0 and r = 800, x = 400 gives
// 400 * 0.0025 - 1 = 0.
Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m[0] = 2.0f / (r - l);
    o.m[5] = 2.0f / (t - b);
    o.m[10] = -2.0f / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

// The right-hand matrix acts on a point first: translation(10, 0) * scaling(2, 2) takes (1, 0) to
// (12, 0).
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// Takes z as 0 and w as 1, with no perspective divide.
Vec2 Mat4::transformPoint(Vec2 p) const {
    return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Mat4 Mat4::inverseAffine() const {
    // 2D part [a c; b d] with translation (tx, ty); z passes through scaled by m[10].
    float a = m[0], b = m[1], c = m[4], d = m[5], tx = m[12], ty = m[13];
    float det = a * d - b * c;
    Mat4 r;
    if (det == 0.0f) return r;
    float inv = 1.0f / det;
    r.m[0] = d * inv;
    r.m[1] = -b * inv;
    r.m[4] = -c * inv;
    r.m[5] = a * inv;
    // The inverse translation is the original one, negated and passed through the inverted 2D
    // part: scale 2 with tx = 10 gives -5, so 12 returns to 12 * 0.5 - 5 = 1.
    r.m[12] = (c * ty - d * tx) * inv;
    r.m[13] = (b * tx - a * ty) * inv;
    r.m[10] = m[10] != 0.0f ? 1.0f / m[10] : 1.0f;
    r.m[14] = m[10] != 0.0f ? -m[14] / m[10] : 0.0f;
    return r;
}

// Compares bits, so 0.0 and -0.0 count as different.
bool Mat4::operator==(const Mat4& o) const { return std::memcmp(m, o.m, sizeof(m)) == 0; }

}  // namespace engine
