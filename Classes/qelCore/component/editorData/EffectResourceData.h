#pragma once
// The shared resources of editor-made particle effects, each stored in the effect data manager
// by name and named by parameter sets:
//
//   PackedInfo                       a packed texture atlas: frames by name, each a list of
//                                    rectangles in atlas pixels (several: an animation's frames)
//   ParticleClipTextureData          an image (or an atlas frame) cut into columns x rows frames;
//                                    frame f lies in column f mod columns, row f / columns
//   ParticleDynamicTextrueData       a frame animation of particles over a clip texture
//   ParticleCustomCreateZoneData     an emission area drawn as a set of points
//
// Plain values owned by the manager's maps; the extended particle system may keep a pointer to
// a packed frame's rectangle list while it lives (packed atlases are never erased).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace cc {

struct PackedInfo {
    std::string name;
    std::string textureFile;  // the atlas image
    std::map<std::string, std::vector<engine::Rect>> frames;
};

struct ParticleClipTextureData {
    std::string name;
    std::string textureName;  // an image file, or a frame name of the packed atlas in use
    int columns = 0;
    int rows = 0;
};

struct ParticleDynamicSequenceData {
    int frame = 0;      // frame of the clip grid (or rectangle of the packed frame)
    int holdCount = 1;  // updates the frame is shown
};

// (The spelling "Textrue" is the record's own name in the effect tools.)
struct ParticleDynamicTextrueData {
    std::string name;
    int playMode = 0;               // 0 loop, 1 once and hold the last frame, other: hold the first
    bool randomStartFrame = false;  // each particle starts at a random step instead of step 0
    std::string clipName;           // key in clipTextures
    std::vector<ParticleDynamicSequenceData> sequence;
};

struct ParticleCustomCreateZoneData {
    std::string name;
    float offsetX = 0;  // subtracted from every point
    float offsetY = 0;
    // A point per entry: x in bits 31 to 16, y in bits 15 to 0, unsigned pixel coordinates of the
    // zone image with y growing downwards.
    std::vector<int32_t> points;

    static float pointX(int32_t point) { return static_cast<float>(static_cast<uint32_t>(point) >> 16); }
    static float pointY(int32_t point) { return static_cast<float>(static_cast<uint32_t>(point) & 0xFFFFu); }
};

}  // namespace cc
