#pragma once
// Vertex data the renderer draws, and the description of a vertex buffer's layout.
//
// Colour convention of the whole engine: textures hold premultiplied alpha (images are
// premultiplied when they become textures), vertex colours are premultiplied too (a node writes
// r*a, g*a, b*a, a), and the default blend function is BlendFunc::premultiplied()
// (ONE, ONE_MINUS_SRC_ALPHA).
#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

// The renderer's standard vertex: 24 bytes, position (x, y, z floats) at 0, colour (4 bytes) at
// 12, texture coordinates (u, v floats) at 16.
struct TexturedVertex {
    Vec3 position;
    Color4B color;
    Vec2 texCoord;
};
static_assert(sizeof(TexturedVertex) == 24, "TexturedVertex must stay 24 bytes");

// Four vertices drawn as two triangles (tl, bl, tr) and (br, tr, bl); 96 bytes.
struct Quad {
    TexturedVertex tl, bl, tr, br;
};
static_assert(sizeof(Quad) == 96, "Quad must stay 96 bytes");

// Premultiplies a straight colour by its alpha, the form vertex colours take.
constexpr Color4B premultiply(Color4B c) {
    return Color4B(uint8_t(c.r * c.a / 255), uint8_t(c.g * c.a / 255), uint8_t(c.b * c.a / 255), c.a);
}

// Fixed attribute locations of every engine program ("a_position", "a_color", "a_texCoord").
enum VertexAttrib : int { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoord = 2 };

// How one vertex of a buffer is laid out. An attribute with size 0 is absent.
struct VertexLayout {
    enum class Type : uint8_t { Float, UnsignedByte, UnsignedShort };
    struct Attrib {
        uint8_t size = 0;  // components
        Type type = Type::Float;
        bool normalized = false;
        uint16_t offset = 0;
    };
    uint16_t stride = 0;
    Attrib position, color, texCoord;

    // TexturedVertex.
    static constexpr VertexLayout textured() {
        VertexLayout l;
        l.stride = sizeof(TexturedVertex);
        l.position = {3, Type::Float, false, 0};
        l.color = {4, Type::UnsignedByte, true, 12};
        l.texCoord = {2, Type::Float, false, 16};
        return l;
    }
};

}  // namespace engine
