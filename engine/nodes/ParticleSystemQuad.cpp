/*
 * Turns each live particle of the base simulation into a textured, coloured quad and hands them
 * all to the renderer in one call. Initialisation sizes the quad array and gets the program state;
 * afterwards each frame step rewrites the quads in place, and a draw rewrites them only when the
 * dirty flag reports a change since. Particle slot i feeds quad i, so the quad array must not be
 * shorter than the particle count.
 */
#include "engine/nodes/ParticleSystemQuad.h"

#include <cmath>
#include <new>

#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Clamps first, because converting an out-of-range float to an integer is undefined; the fraction
// is then cut off, so 0.5 gives 127.
uint8_t toByte(float v) { return static_cast<uint8_t>(clampf(v, 0.0f, 1.0f) * 255.0f); }

}  // namespace

ParticleSystemQuad::ParticleSystemQuad() = default;
ParticleSystemQuad::~ParticleSystemQuad() = default;

ParticleSystemQuad* ParticleSystemQuad::create() {
    auto* system = new ParticleSystemQuad();
    return autoreleaseIf(system, system->init());
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new ParticleSystemQuad();
    return autoreleaseIf(system, system->initWithFile(plistFile));
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary) {
    auto* system = new ParticleSystemQuad();
    return autoreleaseIf(system, system->initWithDictionary(dictionary));
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    auto* system = new ParticleSystemQuad();
    return autoreleaseIf(system, system->initWithTotalParticles(numberOfParticles));
}

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    try {
        quads_.assign(size_t(numberOfParticles), Quad());
    } catch (const std::bad_alloc&) {
        return false;
    }
    programState_ = GLProgramState::createWithProgramName(ProgramName::PositionTextureColor);
    return programState_.get() != nullptr;
}

bool ParticleSystemQuad::setTotalParticles(int total) {
    // The quads grow before the base class accepts the new total, so no slot is ever without a
    // quad. A failed resize leaves both as they were, and a smaller total keeps the larger array.
    if (total > int(quads_.size())) {
        try {
            quads_.resize(size_t(total));
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return ParticleSystem::setTotalParticles(total);
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    setTextureWithRect(texture, texture ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    ParticleSystem::setTexture(texture);
    textureRect_ = rect;
    if (texture && texture->pixelsWide() > 0 && texture->pixelsHigh() > 0) {
        const float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
        // Pixels become fractions of the texture: a rectangle from x = 32 to 64 in a texture 128
        // wide gives u from 0.25 to 0.5.
        u0_ = rect.minX() / w;
        v0_ = rect.minY() / h;
        u1_ = rect.maxX() / w;
        v1_ = rect.maxY() / h;
    } else {
        u0_ = v0_ = 0;
        u1_ = v1_ = 1;
    }
    // The coordinates are stored in each quad, so the existing quads are stale until rewritten.
    quadsDirty_ = true;
}

void ParticleSystemQuad::updateParticleQuads() {
    quadsDirty_ = false;
    const int n = particleCount_;
    if (n <= 0) return;
    const ParticleData& p = particleData_;

    // Centres in node space by position type (see ParticleSystem).
    Mat4 worldToNode;
    if (positionType_ == PositionType::FREE) worldToNode = getWorldToNodeTransform();
    const Vec2 current = getPosition();

    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f;

    for (int i = 0; i < n; ++i) {
        float x = p.posX[i], y = p.posY[i];
        if (positionType_ == PositionType::FREE) {
            // The stored start is a world point; mapping it through the emitter's present
            // transform cancels the emitter's moves. The particle's own offset is added
            // afterwards, along the node's axes.
            const Vec2 start = worldToNode.transformPoint(Vec2(p.startPosX[i], p.startPosY[i]));
            x += start.x;
            y += start.y;
        } else if (positionType_ == PositionType::RELATIVE) {
            // Subtracting the present position undoes the emitter's own move: start 100, offset 5
            // and an emitter now at 130 give -25, which is still 105 in the parent.
            x += p.startPosX[i] - current.x;
            y += p.startPosY[i] - current.y;
        }
        const float half = p.size[i] * 0.5f;
        Quad& q = quads_[size_t(i)];
        if (p.rotation[i] != 0) {
            // Positive rotation turns clockwise.
            const float r = -degToRad(p.rotation[i]);
            const float c = std::cos(r), s = std::sin(r);
            // Rotates a corner offset about the particle's centre. At 90 degrees c is 0 and s is
            // -1, so the top-left corner lands at the top right, a clockwise turn.
            auto corner = [&](float cx, float cy) { return Vec3(x + cx * c - cy * s, y + cx * s + cy * c, 0); };
            q.tl.position = corner(-half, half);
            q.bl.position = corner(-half, -half);
            q.tr.position = corner(half, half);
            q.br.position = corner(half, -half);
        } else {
            q.tl.position = Vec3(x - half, y + half, 0);
            q.bl.position = Vec3(x - half, y - half, 0);
            q.tr.position = Vec3(x + half, y + half, 0);
            q.br.position = Vec3(x + half, y - half, 0);
        }
        // Alpha is clamped before it scales the colour, so a value above 1 cannot brighten
        // premultiplied RGB. With full red and alpha 0.5, red is stored as 127 when premultiplied
        // and as 255 otherwise.
        const float a = clampf(p.colorA[i], 0.0f, 1.0f) * opacity;
        const float m = opacityModifyRGB_ ? a : 1.0f;
        const Color4B color(toByte(p.colorR[i] * tr * m), toByte(p.colorG[i] * tg * m), toByte(p.colorB[i] * tb * m),
                            toByte(a));
        q.tl.color = q.bl.color = q.tr.color = q.br.color = color;
        q.tl.texCoord = Vec2(u0_, v0_);
        q.bl.texCoord = Vec2(u0_, v1_);
        q.tr.texCoord = Vec2(u1_, v0_);
        q.br.texCoord = Vec2(u1_, v1_);
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (particleCount_ <= 0 || !texture_ || !renderer || !programState_) return;
    // Catches texture or colour changes made after the last step, for instance while the scene is
    // paused.
    if (quadsDirty_) updateParticleQuads();
    const DrawState state{texture_.get(), programState_.get(), blendFunc_};
    renderer->addQuads(state, quads_.data(), size_t(particleCount_), transform);
}

}  // namespace engine
