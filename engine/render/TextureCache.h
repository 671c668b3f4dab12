#pragma once
// Textures by key: the full path of the image file they were loaded from, as
// FileUtils::fullPathForFilename finds it (or a caller's key for textures made from images in
// memory), so "tile.png" and the full path of the same file name one texture. The cache holds one
// reference to each texture; a texture whose only reference is the cache's is unused.
// Director::end() empties the cache (the cache registers itself with it when first made).
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The cached texture of the file, loading it on first use. Null (and nothing cached) when the
    // file is missing or does not decode.
    Texture2D* addImage(const std::string& path);
    // Caches a texture made from the image under the key, replacing a texture of that key.
    Texture2D* addImage(const Image& image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture nothing but the cache references.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t textureCount() const { return textures_.size(); }

    // How a file name becomes a key: the full path the file is loaded from, or the name itself
    // when no file is found.
    static std::string fullPathForKey(const std::string& path);

private:
    TextureCache() = default;
    ~TextureCache() = default;

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
