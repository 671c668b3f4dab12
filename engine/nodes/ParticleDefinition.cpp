/*
 * Reads a particle dictionary into a plain ParticleDefinition, finds the texture it refers to, and
 * chooses blending that fits that texture's alpha. The reader replaces missing and non-finite
 * values but mostly leaves ranges alone, so limits such as the particle count are for the caller
 * to enforce. The texture comes from a named file if one loads, else from image data embedded in
 * the dictionary. The blend functions come last in the sequence, since they need to know whether
 * the loaded texture is premultiplied.
 */
#include "engine/nodes/ParticleDefinition.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/base/Base64.h"
#include "engine/base/Inflate.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// The fallback covers only an absent key; a NaN or infinity reads as 0. An absent "duration" thus
// gives -1, while an infinite one gives 0.
float readFloat(const ValueMap& dict, const char* key, float fallback = 0.0f) {
    const Value& v = valueForKey(dict, key);
    if (v.isNull()) return fallback;
    const float f = v.asFloat();
    return std::isfinite(f) ? f : 0.0f;
}

int readInt(const ValueMap& dict, const char* key, int fallback = 0) {
    const Value& v = valueForKey(dict, key);
    return v.isNull() ? fallback : v.asInt();
}

// An absent channel reads as 0, so a colour with no keys at all is fully transparent black.
Color4F readColor(const ValueMap& dict, const std::string& prefix) {
    return Color4F(readFloat(dict, (prefix + "Red").c_str()), readFloat(dict, (prefix + "Green").c_str()),
                   readFloat(dict, (prefix + "Blue").c_str()), readFloat(dict, (prefix + "Alpha").c_str()));
}

// GL blend factors a file may name: ZERO, ONE and 0x0300 to 0x0308 (the colour and alpha factors).
bool isBlendFactor(int v) { return v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0308); }

// Walks the name one '/' segment at a time and refuses a segment that is exactly "..": "a/../b"
// fails while "a..b/c" passes. Absolute names, backslashes and the empty name are refused at once.
bool isSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        // When the last segment ends at the end of the name, this steps one past it and ends the
        // loop.
        start = end + 1;
    }
    return true;
}

}  // namespace

ParticleDefinition readParticleDefinition(const ValueMap& dict) {
    ParticleDefinition d;
    d.maxParticles = readInt(dict, "maxParticles");
    d.configName = valueForKey(dict, "configName").asString();
    d.angle = readFloat(dict, "angle");
    d.angleVar = readFloat(dict, "angleVariance");
    d.duration = readFloat(dict, "duration", -1.0f);

    // The fallbacks are the default factors, so a file naming only one factor is combined with the
    // default for the other. If either is not accepted, the pair stays as it was, never half
    // replaced.
    const int src = readInt(dict, "blendFuncSource", int(d.blend.src));
    const int dst = readInt(dict, "blendFuncDestination", int(d.blend.dst));
    if (isBlendFactor(src) && isBlendFactor(dst)) d.blend = BlendFunc{uint32_t(src), uint32_t(dst)};

    d.startColor = readColor(dict, "startColor");
    d.startColorVar = readColor(dict, "startColorVariance");
    d.endColor = readColor(dict, "finishColor");
    d.endColorVar = readColor(dict, "finishColorVariance");

    d.startSize = readFloat(dict, "startParticleSize");
    d.startSizeVar = readFloat(dict, "startParticleSizeVariance");
    d.endSize = readFloat(dict, "finishParticleSize");
    d.endSizeVar = readFloat(dict, "finishParticleSizeVariance");

    d.sourcePosition = Vec2(readFloat(dict, "sourcePositionx"), readFloat(dict, "sourcePositiony"));
    d.posVar = Vec2(readFloat(dict, "sourcePositionVariancex"), readFloat(dict, "sourcePositionVariancey"));

    d.startSpin = readFloat(dict, "rotationStart");
    d.startSpinVar = readFloat(dict, "rotationStartVariance");
    d.endSpin = readFloat(dict, "rotationEnd");
    d.endSpinVar = readFloat(dict, "rotationEndVariance");

    d.radiusMode = readInt(dict, "emitterType") == 1;
    d.gravity = Vec2(readFloat(dict, "gravityx"), readFloat(dict, "gravityy"));
    d.speed = readFloat(dict, "speed");
    d.speedVar = readFloat(dict, "speedVariance");
    d.radialAccel = readFloat(dict, "radialAcceleration");
    d.radialAccelVar = readFloat(dict, "radialAccelVariance");
    d.tangentialAccel = readFloat(dict, "tangentialAcceleration");
    d.tangentialAccelVar = readFloat(dict, "tangentialAccelVariance");
    d.rotationIsDir = valueForKey(dict, "rotationIsDir").asBool();

    // The file's maximum radius is where a particle starts and its minimum is where it ends, so
    // the usual motion is inwards.
    d.startRadius = readFloat(dict, "maxRadius");
    d.startRadiusVar = readFloat(dict, "maxRadiusVariance");
    d.endRadius = readFloat(dict, "minRadius");
    d.endRadiusVar = readFloat(dict, "minRadiusVariance");
    d.rotatePerSecond = readFloat(dict, "rotatePerSecond");
    d.rotatePerSecondVar = readFloat(dict, "rotatePerSecondVariance");

    d.life = readFloat(dict, "particleLifespan");
    d.lifeVar = readFloat(dict, "particleLifespanVariance");
    // The value is used as a multiplier on movement, where 0 would freeze the particles; absent
    // and 0 both become 1, and -1 stays -1.
    const float flip = float(readInt(dict, "yCoordFlipped", 1));
    d.yCoordFlipped = flip == 0 ? 1.0f : flip;
    return d;
}

Texture2D* loadParticleTexture(const ValueMap& dict, const std::string& dirname, const std::string& cacheKey) {
    TextureCache* cache = TextureCache::getInstance();
    FileUtils* files = FileUtils::getInstance();
    const std::string name = valueForKey(dict, "textureFileName").asString();
    Texture2D* texture = nullptr;
    if (isSafeRelativeName(name)) {
        // Beside the property list first, then through the search paths; a file that is not
        // there is passed over quietly, as the embedded image may stand in for it.
        const std::string beside = dirname.empty() ? name : dirname + name;
        if (files->isFileExist(beside)) {
            texture = cache->addImage(beside);
        } else if (files->isFileExist(name)) {
            texture = cache->addImage(name);
        }
    }
    // A named file that exists but yields no texture also falls through to the embedded image.
    if (texture) return texture;
    const std::string data = valueForKey(dict, "textureImageData").asString();
    if (data.empty()) return nullptr;
    // Without a caller's key, the hash of the encoded text lets systems with the same embedded
    // image share one texture. The lookup comes before decoding, so a cached image is neither
    // decoded nor inflated again.
    const std::string key =
        !cacheKey.empty() ? cacheKey : "particle-image:" + std::to_string(std::hash<std::string>()(data));
    texture = cache->getTextureForKey(key);
    if (texture) return texture;
    std::vector<uint8_t> packed, plain;
    if (!base64Decode(data, packed) || packed.empty()) return nullptr;
    // The packing is recognised from the decoded bytes themselves. Data in neither format is taken
    // as an image file as it stands and moved into plain without a copy.
    const bool compressed = isGzipData(packed.data(), packed.size()) || isZlibData(packed.data(), packed.size());
    if (compressed && !inflateData(packed, plain)) return nullptr;
    if (!compressed) plain.swap(packed);
    Image image;
    if (plain.empty() || !image.initWithImageData(plain.data(), plain.size())) return nullptr;
    return cache->addImage(image, key);
}

ParticleBlend adaptParticleBlend(const BlendFunc& blend, const Texture2D& texture) {
    ParticleBlend out{blend, false};
    // Only the exact premultiplied pair is adapted. Applying the function again to its own result
    // with the same texture changes nothing, so callers may repeat it.
    if (blend == BlendFunc::premultiplied()) {
        if (texture.hasPremultipliedAlpha()) {
            out.opacityModifyRGB = true;
        } else {
            out.blend = BlendFunc::alphaNonPremultiplied();
        }
    }
    return out;
}

BlendFunc particleBlendAdditive(bool additive, const Texture2D* texture) {
    if (additive) return BlendFunc::additive();
    if (texture && !texture->hasPremultipliedAlpha()) return BlendFunc::alphaNonPremultiplied();
    return BlendFunc::premultiplied();
}

}  // namespace engine
