#pragma once
// Avatars for the leaderboard: each avatar URL is downloaded once and kept in an on-disk cache,
// and shown in a sprite only while that sprite still shows what it showed when asked.
//
//     sprite->setTag(row);   // pooled rows tag their sprite with the row's item index
//     qel::BitmapLoader::load(entry.info.picture, sprite, form->getLifeToken(), [sprite](bool shown) {
//         if (shown) sprite->setScale(130 / sprite->getContentSize().width);
//     });
//
// The cache: the folder <writable path>".cache/", one file per URL named by the 32 lower-case hex
// digits of the URL's MD5 (no extension), holding the decoded avatar as an RGB PNG (no alpha).
// Entries are never deleted, except a file that no longer loads, which is removed and fetched
// again.
//
// load:
//   - a cached URL shows at once: the sprite takes the file's texture (and its size) and the
//     completion gets true before load returns;
//   - otherwise the URL is fetched with the HTTP client's immediate mode. The answer must be a
//     PNG or JPEG whose header declares at most kMaxAvatarSide pixels a side; it is decoded and
//     saved. Then, while the guard has not expired, the sprite takes it when its tag is still the
//     one noted at the call (true), else it is left alone (false). Any failure (no answer, not an
//     image, too large, the save failed) gives false and leaves the sprite as it was;
//   - once the guard has expired (the form that asked has gone) an answer does nothing more than
//     fill the cache: neither the sprite nor the completion is touched.
// The loader keeps the sprite alive until its answer. Several loads of one URL that is not cached
// yet share one download. Engine thread only.
#include <functional>
#include <string>

#include "qelCore/base/NullClass.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace qel {

class BitmapLoader {
public:
    using Done = std::function<void(bool shown)>;

    static constexpr const char* kCacheFolder = ".cache/";
    // Avatars are small; a header declaring more than this a side is refused before decoding.
    static constexpr int kMaxAvatarSide = 2048;

    static void load(const std::string& url, engine::Sprite* sprite, cc::LifeGuard guard, Done done);

    // 32 lower-case hexadecimal digits of the text's MD5.
    static std::string md5(const std::string& text);
    // The cache folder, and the cache file of a URL.
    static std::string cacheFolder();
    static std::string cachePath(const std::string& url);

    // Shows a texture in a sprite with the texture's whole size (a sprite keeps its old rectangle
    // when only its texture changes). False for a null texture or sprite.
    static bool showTexture(engine::Sprite* sprite, engine::Texture2D* texture);
    // The same for an image file through the engine's texture cache.
    static bool showFile(engine::Sprite* sprite, const std::string& path);

    // Downloads waiting for their answer (for tests and reports).
    static size_t pendingDownloads();
    // Forgets the downloads waiting (their answers then do nothing), for an HTTP client that was
    // shut down with requests in flight.
    static void forgetDownloads();
};

}  // namespace qel
