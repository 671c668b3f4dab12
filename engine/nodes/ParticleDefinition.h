#pragma once
// What a property-list particle file describes, and the texture and blending rules of particle
// systems: shared by the standard system (engine::ParticleSystem) and by systems built on other
// bases (the editor effects' extended system), so every particle system reads a file the same way.
//
//   ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(path);
//   ParticleDefinition def = readParticleDefinition(dict);        // every key, defaults when absent
//   Texture2D* texture = loadParticleTexture(dict, "effects/", path);
//   ParticleBlend drawn = adaptParticleBlend(def.blend, texture);  // blend and vertex-colour rule
//
// Keys (values that are not finite numbers read as 0):
//   "maxParticles"; "configName"; "angle", "angleVariance"; "duration" (-1, for ever, when absent);
//   "blendFuncSource", "blendFuncDestination" (GL factors; either one outside the GL ES set keeps
//   the premultiplied default); "startColor{Red,Green,Blue,Alpha}", "startColorVariance...",
//   "finishColor...", "finishColorVariance..."; "startParticleSize", "startParticleSizeVariance",
//   "finishParticleSize", "finishParticleSizeVariance"; "sourcePositionx", "sourcePositiony";
//   "sourcePositionVariancex", "sourcePositionVariancey"; "rotationStart", "rotationStartVariance",
//   "rotationEnd", "rotationEndVariance"; "emitterType" (1 radius, else gravity); gravity mode
//   "gravityx", "gravityy", "speed", "speedVariance", "radialAcceleration", "radialAccelVariance",
//   "tangentialAcceleration", "tangentialAccelVariance", "rotationIsDir"; radius mode "maxRadius",
//   "maxRadiusVariance", "minRadius", "minRadiusVariance", "rotatePerSecond",
//   "rotatePerSecondVariance"; "particleLifespan", "particleLifespanVariance"; "yCoordFlipped"
//   (1 when absent or 0); "textureFileName", "textureImageData" (loadParticleTexture).
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Value.h"

namespace engine {

class Texture2D;

struct ParticleDefinition {
    int maxParticles = 0;
    std::string configName;
    float angle = 0, angleVar = 0;
    float duration = -1;
    BlendFunc blend = BlendFunc::premultiplied();
    Color4F startColor, startColorVar, endColor, endColorVar;
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    Vec2 sourcePosition, posVar;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    bool radiusMode = false;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    float life = 0, lifeVar = 0;
    float yCoordFlipped = 1;
};

ParticleDefinition readParticleDefinition(const ValueMap& dictionary);

// The texture of a particle file: "textureFileName" (a plain relative name) beside the file's
// folder `dirname` ("" or ending in '/') first, then through the search paths, quietly passed
// over when missing; else the Base64 image of "textureImageData" (zlib, gzip or plain), cached
// under `cacheKey` (the file's full path; a key made from the data when empty). Null when
// neither gives a texture.
Texture2D* loadParticleTexture(const ValueMap& dictionary, const std::string& dirname, const std::string& cacheKey);

// How a particle system draws with a texture: the premultiplied default (ONE,
// ONE_MINUS_SRC_ALPHA) keeps premultiplied vertex colours on a premultiplied texture and becomes
// non-premultiplied blending on a texture without; any other blend function stays, with straight
// vertex colours.
struct ParticleBlend {
    BlendFunc blend;
    bool opacityModifyRGB = false;
};
ParticleBlend adaptParticleBlend(const BlendFunc& blend, const Texture2D& texture);
// The blend function of setBlendAdditive: additive (SRC_ALPHA, ONE), or the default that suits
// the texture (none: premultiplied).
BlendFunc particleBlendAdditive(bool additive, const Texture2D* texture);

}  // namespace engine
