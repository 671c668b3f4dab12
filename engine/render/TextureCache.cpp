#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {
TextureCache*& instancePointer() {
    static TextureCache* cache = nullptr;
    return cache;
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    TextureCache*& cache = instancePointer();
    if (!cache) {
        cache = new TextureCache();
        // Once per process: the director's shut-down empties whichever cache exists then (a
        // destroyed and made again instance included).
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            Director::getInstance()->addPurgeHook([] {
                if (TextureCache* current = instancePointer()) current->removeAllTextures();
            });
        }
    }
    return cache;
}

void TextureCache::destroyInstance() {
    TextureCache*& cache = instancePointer();
    delete cache;
    cache = nullptr;
}

std::string TextureCache::fullPathForKey(const std::string& path) {
    // A name with no file behind it (or a key of an image made in memory) stays as it is.
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string key = fullPathForKey(path);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    Image image;
    if (!image.initWithImageFile(key)) return nullptr;
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) {
        log("TextureCache: cannot make a texture of \"%s\"", key.c_str());
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    if (key.empty()) return nullptr;
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) return nullptr;
    textures_[fullPathForKey(key)] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(fullPathForKey(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(fullPathForKey(key)); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A texture still waiting in the autorelease pool has an extra count that the pool
        // will drop; it is unused all the same.
        Texture2D* texture = it->second.get();
        uint32_t pending = AutoreleasePool::instance().contains(texture) ? 1 : 0;
        if (texture->referenceCount() <= 1 + pending) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
