#pragma once
// The quad renderer of the extended particle system, the class editor effects instantiate: after
// every update each live particle becomes a textured, coloured, rotated quad in node space, frame
// animations (a clip grid or a packed atlas's frames) set the quads' texture coordinates, and the
// frame's draw queues the live quads with the engine's renderer as one command.
//
//   ParticleSystemQuadExtend* system = ParticleSystemQuadExtend::create();   // capacity 1
//   system->initWithExtendParticalDataNamePath("burst\\pop\\stars");          // grows to the set's
//   group->addChild(system);
//
// Quads: one per particle slot, 96 bytes (engine::Quad: corners top-left, bottom-left, top-right,
// bottom-right; x, y, z floats, RGBA bytes, u, v floats), rewritten in place after each update;
// quad i belongs to particle i. Corner (cx, cy) of a particle at (x, y) with angle r (degrees,
// positive clockwise) lands at (x + cx cos r + cy sin r, y - cx sin r + cy cos r). Sizes are the
// particle's size (or width and height) times the time lines 28 (or 33 and 38) at particle time,
// in percent: a set without the line draws quads of size 0. Vertex colours are the particle's
// colour in bytes, premultiplied when the system draws premultiplied colours.
//
// Indices: quad i of a draw is 4i, 4i+1, 4i+2, 4i+3, 4i+2, 4i+1 (triangles tl bl tr, br tr bl),
// 16-bit, kept for the first kQuadsPerDraw quads. A system of more live quads hands them to the
// renderer in pieces of kQuadsPerDraw, each with the same indices; the renderer draws them in one
// call where 32-bit indices exist and in one call per piece where they do not. The renderer copies
// the vertices into its own buffer, so the system holds no GL object: nothing to upload after a
// step and nothing to rebuild when the GL context is lost. No GL is called here.
//
// Frame animations, only with a bound set whose dynamicTextureName names a record with steps and
// a clip record, and with a texture: the step of each particle shows its frame (written on the
// first update of the step only). A packed atlas's frames are rectangles of the atlas in pixels;
// a clip grid of columns x rows cells runs row by row from the top-left (a grid without cells
// draws the particle as nothing; a frame outside the rectangles or cells keeps the last
// coordinates). Play modes: 0 loops, 1 plays once and holds the last frame, others hold the first.
// Hold counts count updates.
//
// Capacity only grows: setTotalParticles above the allocated count makes new arrays, quads,
// indices and nested-emitter systems first and lets the old ones go only when all were had (a
// failure keeps the old system); below it only the total changes. Either way the system resets.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"
#include "qelCore/component/editorData/ParticleSystemExtend.h"

namespace engine {
class GLProgramState;
class Renderer;
}  // namespace engine

class ParticleSystemQuadExtend : public ParticleSystemExtend {
public:
    // 16-bit indices reach 65,536 vertices.
    static constexpr int kQuadsPerDraw = 16384;

    // Capacity 1; effects bind a set afterwards.
    static ParticleSystemQuadExtend* create();
    static ParticleSystemQuadExtend* create(const std::string& plistFile);
    static ParticleSystemQuadExtend* create(const engine::ValueMap& dictionary);
    static ParticleSystemQuadExtend* createWithTotalParticles(int numberOfParticles);

    bool initWithTotalParticles(int numberOfParticles) override;
    // Zeroed quads for the total and the indices; false (and nothing held) when the memory
    // cannot be had.
    bool allocMemory();
    void initIndices();

    // Texture coordinates of every quad from a rectangle in points (times the content scale
    // factor, over the texture's pixels; v grows downwards).
    void initTexCoordsWithRect(const engine::Rect& rect);
    // The whole texture.
    void updateTexCoords();
    void setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect) override;
    void setTexture(engine::Texture2D* texture) override;
    void setDisplayFrame(engine::Texture2D* texture, const engine::Rect& rectInPoints) {
        setTextureWithRect(texture, rectInPoints);
    }

    void updateParticleQuads() override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    void setTotalParticles(int total) override;
    void setBatchNode(engine::Node* batchNode) override;
    std::string getDescription() const;

    const std::vector<engine::Quad>& getQuads() const { return quads_; }
    const std::vector<uint16_t>& getIndices() const { return indices_; }

    ParticleSystemQuadExtend();

protected:
    ~ParticleSystemQuadExtend() override;

private:
    void writeCorners(engine::Quad& quad, float x, float y, float hw, float hh, float degrees) const;
    void updateFrameTexCoords();

    std::vector<engine::Quad> quads_;
    std::vector<uint16_t> indices_;
    engine::RefPtr<engine::GLProgramState> programState_;
    engine::Rect textureRect_;  // in points; reapplied when the quads grow
};
