/*
 * Small constexpr value types for colours and blend factors, compared field by field. Default
 * colours are white, opaque where there is an alpha, so multiplying by one changes nothing. Bytes
 * become floats through explicit constructors that divide by 255; there is no conversion back.
 */
#pragma once
// Colours: bytes for vertex data and node tints, floats for GL clear colours and particles.
#include <cstdint>

namespace engine {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3B o) const { return !(*this == o); }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(Color4B o) const { return !(*this == o); }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Dividing by 255 rather than 256 makes a full byte exactly 1.0; 128 becomes about 0.502.
    constexpr explicit Color4F(Color4B c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    // Here alpha is already a float on the 0..1 scale and is not divided, unlike the colour bytes.
    constexpr explicit Color4F(Color3B c, float a_ = 1) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(a_) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Blend function as two GL enum values (source and destination factors).
struct BlendFunc {
    // The defaults equal premultiplied().
    uint32_t src = 1;        // GL_ONE
    uint32_t dst = 0x0303;   // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    // For colours already multiplied by their alpha: white at alpha 0.5 is stored as 0.5, and over
    // a 0.2 background gives 0.5 + 0.2 * 0.5 = 0.6.
    static constexpr BlendFunc premultiplied() { return {1, 0x0303}; }         // ONE, ONE_MINUS_SRC_ALPHA
    static constexpr BlendFunc alphaNonPremultiplied() { return {0x0302, 0x0303}; }  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    // The destination is kept in full, so drawing can only brighten it.
    static constexpr BlendFunc additive() { return {0x0302, 1}; }              // SRC_ALPHA, ONE
    static constexpr BlendFunc disabled() { return {1, 0}; }                   // ONE, ZERO
};

}  // namespace engine
