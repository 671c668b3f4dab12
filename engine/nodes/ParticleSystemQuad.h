#pragma once
// The particle system that draws: every live particle becomes a textured, coloured, rotated quad,
// and the quads of the system go to the renderer as one quad command (one draw call) per frame.
//
//   ParticleSystemQuad* sparks = ParticleSystemQuad::create("effects/sparks.plist");
//
// The quad array holds one quad per particle slot and is rewritten in place after each frame
// step (updateParticleQuads), so drawing allocates nothing; frames without a step (a paused
// scene) draw the quads of the last step. Nothing is queued while no particle lives.
//
// Texture coordinates cover the texture rectangle given with setTextureWithRect (the whole
// texture by default). Vertex colours are the particle's colour times the node's displayed colour
// and opacity, premultiplied when the blend function expects premultiplied alpha.
#include <vector>

#include "engine/nodes/ParticleSystem.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GLProgramState;

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();  // 150 particles, no texture
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create(const ValueMap& dictionary);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    bool initWithTotalParticles(int numberOfParticles) override;
    bool setTotalParticles(int total) override;

    void setTexture(Texture2D* texture) override;
    // Draws the particles with the rectangle of the texture (in pixels, origin top-left).
    virtual void setTextureWithRect(Texture2D* texture, const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void updateParticleQuads() override;
    const std::vector<Quad>& getQuads() const { return quads_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    ParticleSystemQuad();

protected:
    ~ParticleSystemQuad() override;
    void updateColor() override { quadsDirty_ = true; }

    std::vector<Quad> quads_;
    RefPtr<GLProgramState> programState_;
    Rect textureRect_;
    float u0_ = 0, v0_ = 0, u1_ = 1, v1_ = 1;
    bool quadsDirty_ = true;
};

}  // namespace engine
