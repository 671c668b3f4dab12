/*
 * Turns the particles held by the base system into textured quads and queues them for the
 * renderer. initWithTotalParticles sets up the base storage first, then the quads, the indices and
 * the program state that draw needs. After that, updateParticleQuads rewrites positions and
 * colours and steps the frame animation, and draw passes the live quads on. Particle i and quad i
 * share an index, so setTotalParticles grows both stores together. Texture coordinates are not
 * rewritten by the plain update, so they have to be put back whenever the quads are replaced.
 */
#include "qelCore/component/editorData/ParticleSystemQuadExtend.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/core/Director.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"

namespace {

using Data = cc::ExtendParticleData;

constexpr float kDegreesToRadians = 0.017453292f;
// Uses 3.14 for pi, so a half turn from atan2 comes out as about 180.09 degrees. Only the angles
// of directional particles go through it; writeCorners converts back with the finer constant
// above.
constexpr float kEditorDegreesPerRadian = 180.0f / 3.14f;

float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN: 0
// Clamps before the cast, because converting a float outside the byte range is undefined. The cast
// truncates: 0.5 gives 127, and only 1.0 gives 255.
uint8_t toByte(float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f); }

// The value every slot starts from: all corners at one point with alpha 0, so a quad not yet
// written covers no area.
engine::Quad zeroQuad() {
    engine::Quad q;
    for (engine::TexturedVertex* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
        v->position = engine::Vec3(0, 0, 0);
        v->color = engine::Color4B(0, 0, 0, 0);
        v->texCoord = engine::Vec2(0, 0);
    }
    return q;
}

void setTexCoords(engine::Quad& q, float left, float top, float right, float bottom) {
    q.tl.texCoord = engine::Vec2(left, top);
    q.bl.texCoord = engine::Vec2(left, bottom);
    q.tr.texCoord = engine::Vec2(right, top);
    q.br.texCoord = engine::Vec2(right, bottom);
}

// Quads and indices for a capacity, or false when the memory cannot be had.
bool allocateQuads(int capacity, std::vector<engine::Quad>& quads, std::vector<uint16_t>& indices) {
    try {
        quads.assign(static_cast<size_t>(capacity), zeroQuad());
        // Six indices per quad, capped at one draw's worth: a capacity of 40000 still gets 16384 *
        // 6 = 98304 entries, because every piece of a draw reuses them.
        indices.assign(static_cast<size_t>(std::min(capacity, ParticleSystemQuadExtend::kQuadsPerDraw)) * 6, 0);
    } catch (const std::bad_alloc&) {
        // Swapping with empty vectors gives the memory back, which clear() would not do; the quads
        // may already have been allocated when the indices fail.
        std::vector<engine::Quad>().swap(quads);
        std::vector<uint16_t>().swap(indices);
        return false;
    }
    return true;
}

}  // namespace

// --- creation and storage ----------------------------------------------------------------------

ParticleSystemQuadExtend::ParticleSystemQuadExtend() = default;
ParticleSystemQuadExtend::~ParticleSystemQuadExtend() = default;

ParticleSystemQuadExtend* ParticleSystemQuadExtend::create() {
    auto* system = new (std::nothrow) ParticleSystemQuadExtend();
    return system ? engine::autoreleaseIf(system, system->init()) : nullptr;
}

ParticleSystemQuadExtend* ParticleSystemQuadExtend::create(const std::string& plistFile) {
    auto* system = new (std::nothrow) ParticleSystemQuadExtend();
    return system ? engine::autoreleaseIf(system, system->initWithFile(plistFile)) : nullptr;
}

ParticleSystemQuadExtend* ParticleSystemQuadExtend::create(const engine::ValueMap& dictionary) {
    auto* system = new (std::nothrow) ParticleSystemQuadExtend();
    return system ? engine::autoreleaseIf(system, system->initWithDictionary(dictionary)) : nullptr;
}

ParticleSystemQuadExtend* ParticleSystemQuadExtend::createWithTotalParticles(int numberOfParticles) {
    auto* system = new (std::nothrow) ParticleSystemQuadExtend();
    return system ? engine::autoreleaseIf(system, system->initWithTotalParticles(numberOfParticles)) : nullptr;
}

bool ParticleSystemQuadExtend::initWithTotalParticles(int numberOfParticles) {
    // The base call comes first because allocMemory takes its size from totalParticles_.
    if (!ParticleSystemExtend::initWithTotalParticles(numberOfParticles)) return false;
    if (!allocMemory()) return false;
    initIndices();
    programState_ = engine::GLProgramState::createWithProgramName(engine::ProgramName::PositionTextureColor);
    return true;
}

bool ParticleSystemQuadExtend::allocMemory() { return allocateQuads(totalParticles_, quads_, indices_); }

void ParticleSystemQuadExtend::initIndices() {
    const size_t quads = indices_.size() / 6;
    for (size_t i = 0; i < quads; ++i) {
        // The largest value is 16383 * 4 + 3 = 65535, the last one 16 bits can hold, so
        // kQuadsPerDraw cannot be raised without wider indices.
        const uint16_t b = static_cast<uint16_t>(i * 4);
        uint16_t* q = &indices_[i * 6];
        q[0] = b;
        q[1] = static_cast<uint16_t>(b + 1);
        q[2] = static_cast<uint16_t>(b + 2);
        q[3] = static_cast<uint16_t>(b + 3);
        q[4] = static_cast<uint16_t>(b + 2);
        q[5] = static_cast<uint16_t>(b + 1);
    }
}

void ParticleSystemQuadExtend::setTotalParticles(int total) {
    total = boundedCapacity(std::clamp(total, 0, kMaxTotalParticles));
    // Compared with the allocated capacity, not the current total: after going from 100 down to
    // 20, a call with 80 reuses the arrays and only moves the total.
    if (total > particleData_.capacity) {
        // Everything new is had before anything old goes: a failure keeps the system as it was.
        ParticleDataExtend grown;
        std::vector<engine::Quad> quads;
        std::vector<uint16_t> indices;
        // Returning here also skips the emission rate and the reset, so running particles carry on
        // undisturbed.
        if (!grown.init(total) || !allocateQuads(total, quads, indices)) return;
        growNestedEmitters(total);
        // Has to run before the move below, while particleData_ still reports the old capacity:
        // growing from 100 to 250 charges 150.
        chargeNestedSlots(total - particleData_.capacity);
        particleData_ = std::move(grown);
        quads_.swap(quads);
        indices_.swap(indices);
        totalParticles_ = total;
        if (batchNode_) {
            // The new arrays carry no slot assignment from the old ones, so each particle is given
            // the atlas slot of its own index.
            for (int i = 0; i < total; ++i) particleData_.atlasSlot[i] = i;
        }
        initIndices();
        // The swapped-in quads have zero texture coordinates. The remembered rectangle restores
        // them, and without a texture this waits until one is set.
        if (texture_) initTexCoordsWithRect(textureRect_);
    } else {
        totalParticles_ = total;
    }
    // The rate that refills the whole total once per lifetime: 200 particles living 2 seconds give
    // 100 per second. A life of zero or less gives 0 instead of a division by zero.
    emissionRate_ = values_.life > 0.0f ? static_cast<float>(totalParticles_) / values_.life : 0.0f;
    resetSystem();
}

void ParticleSystemQuadExtend::setBatchNode(engine::Node* batchNode) {
    if (batchNode == batchNode_) return;
    ParticleSystemExtend::setBatchNode(batchNode);
}

std::string ParticleSystemQuadExtend::getDescription() const {
    char text[96];
    // The fixed text is 55 characters and each int takes at most 11, so the longest result, 77
    // characters and a terminator, fits the buffer.
    std::snprintf(text, sizeof text, "<ParticleSystemQuadExtend | Tag = %d, Total Particles = %d>", getTag(),
                  totalParticles_);
    return text;
}

// --- texture -----------------------------------------------------------------------------------

void ParticleSystemQuadExtend::initTexCoordsWithRect(const engine::Rect& rect) {
    // Kept so that setTotalParticles can apply it again. Example: x 16 and width 32 in points, at
    // scale 2 on a texture 128 pixels wide, give left 32 / 128 = 0.25 and right 0.25 + 64 / 128 =
    // 0.75.
    textureRect_ = rect;
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    const float x = rect.origin.x * scale, y = rect.origin.y * scale;
    const float w = rect.size.width * scale, h = rect.size.height * scale;
    float wide = texture_ ? static_cast<float>(texture_->pixelsWide()) : rect.size.width;
    float high = texture_ ? static_cast<float>(texture_->pixelsHigh()) : rect.size.height;
    // Written as a negated test so that NaN is caught along with zero and negative sizes; the
    // divisions below then stay defined.
    if (!(wide > 0.0f)) wide = 1.0f;
    if (!(high > 0.0f)) high = 1.0f;
    const float left = x / wide, top = y / high;
    const float right = left + w / wide, bottom = top + h / high;
    for (engine::Quad& q : quads_) setTexCoords(q, left, top, right, bottom);
}

void ParticleSystemQuadExtend::updateTexCoords() {
    if (texture_) initTexCoordsWithRect(engine::Rect(engine::Vec2(), texture_->getContentSize()));
}

void ParticleSystemQuadExtend::setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect) {
    // The same texture with another rectangle needs only new coordinates, so the base setter is
    // skipped.
    if (texture_ && texture && texture->name() == texture_->name() && texture == texture_.get()) {
        initTexCoordsWithRect(rect);
        return;
    }
    // The qualified call matters: this class's own setTexture leads back here and would recurse
    // without end. The coordinates follow it because they are divided by the new texture's pixel
    // size.
    ParticleSystemExtend::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuadExtend::setTexture(engine::Texture2D* texture) {
    setTextureWithRect(texture, texture ? engine::Rect(engine::Vec2(), texture->getContentSize()) : engine::Rect());
}

// --- quads -------------------------------------------------------------------------------------

void ParticleSystemQuadExtend::writeCorners(engine::Quad& q, float x, float y, float hw, float hh,
                                            float degrees) const {
    float cr = 1.0f, sr = 0.0f;
    if (degrees != 0.0f) {
        cr = std::cos(degrees * kDegreesToRadians);
        // The negated angle makes positive degrees turn clockwise with y up. At 90 degrees cr is 0
        // and sr is -1, so the top-left corner (-hw, hh) lands at (x + hh, y + hw), on the upper
        // right.
        sr = std::sin(-degrees * kDegreesToRadians);
    }
    auto corner = [&](engine::TexturedVertex& v, float cx, float cy) {
        v.position.x = x + cx * cr - cy * sr;
        v.position.y = y + cx * sr + cy * cr;
    };
    corner(q.tl, -hw, hh);
    corner(q.bl, -hw, -hh);
    corner(q.tr, hw, hh);
    corner(q.br, hw, -hh);
}

void ParticleSystemQuadExtend::updateParticleQuads() {
    // The live count is limited to the quads that exist, so the loops below cannot write past the
    // end.
    const int n = std::min(particleCount_, static_cast<int>(quads_.size()));
    if (n <= 0) return;
    ParticleDataExtend& p = particleData_;

    // Centres in node space (a batch node would hold them in its space).
    const engine::Vec2 offset = batchNode_ ? getPosition() : engine::Vec2();
    const Placement place(*this);
    const bool directional = emitterMode_ != kGravityMode && radiusRotationIsDir_;
    for (int i = 0; i < n; ++i) {
        const engine::Vec2 at = place.at(p, i);
        const float x = at.x + offset.x, y = at.y + offset.y;
        float w, h;
        if (separateXYSize_) {
            // The time line values are percentages: 50 on a width of 40 gives 20, and writeCorners
            // receives the half, 10.
            w = particleValue(Data::WidthScale, i) / 100.0f * p.width[i];
            h = particleValue(Data::HeightScale, i) / 100.0f * p.height[i];
        } else {
            w = h = particleValue(Data::SizeScale, i) / 100.0f * p.side[i];
        }
        float degrees = p.spin[i];
        if (directional) {
            // The direction of the last step, from +y toward +x.
            float d = std::atan2(p.positionX[i] - p.previousX[i], p.positionY[i] - p.previousY[i]) *
                      kEditorDegreesPerRadian;
            // atan2 returns negative angles for steps toward -x; adding a full turn brings them
            // into 0 to 360 before the quarter turn is added.
            if (d < 0.0f) d += 360.0f;
            // Replaces the particle's spin rather than adding to it. A step straight up gives d =
            // 0 and so 90 degrees, and a particle that has not moved gets the same.
            degrees = d + 90.0f;
        }
        writeCorners(quads_[static_cast<size_t>(i)], x, y, w * 0.5f, h * 0.5f, degrees);
    }

    const bool premultiply = drawsPremultipliedColours();
    for (int i = 0; i < n; ++i) {
        const float a = clamp01(p.alpha[i]);
        // Only the colour channels are scaled, never alpha: red 1 at alpha 0.5 is stored as 127
        // when premultiplied and as 255 otherwise, with alpha 127 in both cases.
        const float k = premultiply ? a : 1.0f;
        const engine::Color4B colour(toByte(clamp01(p.red[i]) * k), toByte(clamp01(p.green[i]) * k),
                                     toByte(clamp01(p.blue[i]) * k), toByte(a));
        engine::Quad& q = quads_[static_cast<size_t>(i)];
        q.tl.color = q.bl.color = q.tr.color = q.br.color = colour;
    }

    // Comes after the corners are written, because a grid without cells collapses the quad, and
    // writeCorners would open it again.
    updateFrameTexCoords();
}

void ParticleSystemQuadExtend::updateFrameTexCoords() {
    // Each early return in this method leaves the texture coordinates and the particles' frame
    // counters as they were.
    if (!data_ || data_->dynamicTextureName.empty() || !texture_) return;
    cc::ExtendParticleDataManager* effects = cc::ExtendParticleDataManager::getInstance();
    const cc::ParticleDynamicTextrueData* frames = effects->getParticleDynamicTextrueData(data_->dynamicTextureName);
    if (!frames || frames->sequence.empty()) return;
    auto clipEntry = effects->clipTextures.find(frames->clipName);
    if (clipEntry == effects->clipTextures.end()) return;
    const cc::ParticleClipTextureData& clip = clipEntry->second;
    const bool packed = !data_->packedName.empty();
    const bool noCells = !packed && (clip.columns <= 0 || clip.rows <= 0);
    // Multiplied as long long, since two large int counts could overflow an int.
    const long long cells = noCells ? 0 : static_cast<long long>(clip.columns) * clip.rows;
    const float wide = static_cast<float>(texture_->pixelsWide()), high = static_cast<float>(texture_->pixelsHigh());
    const int steps = static_cast<int>(frames->sequence.size());
    ParticleDataExtend& p = particleData_;
    const int n = std::min(particleCount_, static_cast<int>(quads_.size()));
    for (int i = 0; i < n; ++i) {
        // References into the particle arrays, so the changes made below carry over to the next
        // update.
        int& slot = p.frameSlot[i];
        int& hold = p.frameHold[i];
        if (slot < 0 || slot >= steps) {  // the record changed under the particle
            slot = 0;
            hold = frames->sequence[0].holdCount;
        }
        const cc::ParticleDynamicSequenceData& step = frames->sequence[static_cast<size_t>(slot)];
        engine::Quad& q = quads_[static_cast<size_t>(i)];
        if (noCells) {
            // A grid without cells has no frame to show.
            q.bl.position = q.tr.position = q.br.position = q.tl.position;
        } else if (hold == step.holdCount) {
            const int f = step.frame;
            if (packed) {
                if (frameRects_ && f >= 0 && f < static_cast<int>(frameRects_->size()) && wide > 0 && high > 0) {
                    const engine::Rect& r = (*frameRects_)[static_cast<size_t>(f)];
                    setTexCoords(q, r.minX() / wide, r.minY() / high, r.maxX() / wide, r.maxY() / high);
                }
            } else if (f >= 0 && f < cells) {
                // Frame 6 in a grid of 4 columns and 2 rows is row 1, column 2: left 0.5, top 0.5,
                // right 0.75, bottom 1.
                const int row = f / clip.columns, column = f % clip.columns;
                const float left = static_cast<float>(column) / static_cast<float>(clip.columns);
                const float top = static_cast<float>(row) / static_cast<float>(clip.rows);
                setTexCoords(q, left, top, left + 1.0f / static_cast<float>(clip.columns),
                             top + 1.0f / static_cast<float>(clip.rows));
            }
        }
        // Advance by the play mode; counts stop at int's lower end.
        switch (frames->playMode) {
            case 0:
                if (hold > INT_MIN) --hold;
                if (hold <= 0) {
                    slot = slot + 1 < steps ? slot + 1 : 0;
                    // Loading the new step's full count is what makes the next update write its
                    // frame. A count of zero or less shows the step for a single update.
                    hold = frames->sequence[static_cast<size_t>(slot)].holdCount;
                }
                break;
            case 1:
                if (hold < 0 && slot == steps - 1) break;  // the last frame, held
                if (hold > INT_MIN) --hold;
                if (hold <= 0) {
                    if (slot + 1 < steps) {
                        ++slot;
                        hold = frames->sequence[static_cast<size_t>(slot)].holdCount;
                    } else {
                        // A negative hold on the last slot is the finished state tested above;
                        // from then on the particle no longer advances.
                        hold = -1;
                    }
                }
                break;
            default:
                // Lowers hold once, just enough to differ from the step's count, so the frame is
                // not written again and the slot never moves.
                if (hold == step.holdCount && step.holdCount > INT_MIN) hold = step.holdCount - 1;
                break;
        }
    }
}

// --- drawing -----------------------------------------------------------------------------------

void ParticleSystemQuadExtend::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t) {
    const int live = std::min(particleCount_, static_cast<int>(quads_.size()));
    // With a batch node set, nothing is queued from here.
    if (live < 1 || !renderer || !programState_ || batchNode_ || indices_.empty()) return;
    const engine::DrawState state{texture_.get(), programState_.get(), drawnBlendFunc()};
    // Reads the quads as one flat run of vertices, four per quad. This depends on engine::Quad
    // holding tl, bl, tr, br in that order without padding, the order the indices count in.
    const engine::TexturedVertex* vertices = &quads_.front().tl;
    for (int first = 0; first < live; first += kQuadsPerDraw) {
        const int count = std::min(kQuadsPerDraw, live - first);
        // Indices count from the vertex pointer passed in, so every piece starts again at index 0.
        // 40000 live quads go out as 16384, 16384 and 7232.
        renderer->addTriangles(state, vertices + static_cast<size_t>(first) * 4, static_cast<size_t>(count) * 4,
                               indices_.data(), static_cast<size_t>(count) * 6, transform);
    }
}
