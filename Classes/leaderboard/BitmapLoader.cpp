/*
 * Loads avatars through a disk cache keyed by the MD5 of the URL. load shows a cached file at
 * once; otherwise it puts a Waiter in the shared inFlight map and, for the first waiter of that
 * file, sends a request. The reply reaches answer, which takes the waiters out of the map, decodes
 * and saves the image, drops the old texture and tells each waiter whose guard still holds.
 * Sprites are thus shown from the cache file in both cases.
 */
#include "leaderboard/BitmapLoader.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Md5.h"
#include "engine/base/Ref.h"
#include "engine/net/HttpClient.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace qel {
namespace {

// One sprite waiting for a download: what to show it in and whom to tell.
struct Waiter {
    engine::RefPtr<engine::Sprite> sprite;
    int tag = 0;
    cc::LifeGuard guard;
    BitmapLoader::Done done;
};

// Downloads in flight by cache file; the waiters of one URL share its download.
std::unordered_map<std::string, std::vector<Waiter>>& inFlight() {
    static std::unordered_map<std::string, std::vector<Waiter>> downloads;
    return downloads;
}

// The answer as an image, when it is one of an avatar's size.
bool decodeAvatar(const std::string& body, engine::Image* image) {
    int width = 0, height = 0;
    // The size is read from the header first, so a huge image is refused before memory is spent on
    // its pixels; a side of 2048 passes and 2049 does not.
    if (!engine::Image::readSize(body.data(), body.size(), &width, &height)) return false;
    if (width > BitmapLoader::kMaxAvatarSide || height > BitmapLoader::kMaxAvatarSide) {
        engine::log("avatar refused: %d x %d pixels", width, height);
        return false;
    }
    return image->initWithImageData(body.data(), body.size());
}

void tell(const Waiter& waiter, bool shown) {
    if (waiter.done) waiter.done(shown);
}

void answer(const std::string& file, const engine::HttpResponse& response) {
    auto it = inFlight().find(file);
    if (it == inFlight().end()) return;
    // The list leaves the map before a completion runs: a completion may call load again, which
    // can change the map or start a new download of the same file.
    std::vector<Waiter> waiters = std::move(it->second);
    inFlight().erase(it);

    bool saved = false;
    if (!response.succeed) {
        engine::log("onHttpRequestCompleted - Response failed %ld", response.responseCode);
        engine::log("onHttpRequestCompleted - Error buffer: %s", response.errorBuffer.c_str());
    } else {
        engine::Image image;
        if (decodeAvatar(response.body, &image)) {
            saved = image.saveToFile(file, false);
            if (!saved) engine::log("avatar not cached: cannot write %s", file.c_str());
        }
    }
    // The cache file's texture may be stale when the file was fetched again.
    if (saved) engine::TextureCache::getInstance()->removeTextureForKey(engine::TextureCache::fullPathForKey(file));
    for (const Waiter& waiter : waiters) {
        if (waiter.guard.expired()) continue;
        // A sprite noted with tag 3 and since reused for row 12 no longer matches, so its waiter
        // is told false and the picture is not replaced.
        const bool current = waiter.sprite->getTag() == waiter.tag;
        tell(waiter, saved && current && BitmapLoader::showFile(waiter.sprite.get(), file));
    }
}

}  // namespace

std::string BitmapLoader::md5(const std::string& text) { return engine::md5Hex(text); }

std::string BitmapLoader::cacheFolder() { return engine::FileUtils::getInstance()->getWritablePath() + kCacheFolder; }

std::string BitmapLoader::cachePath(const std::string& url) { return cacheFolder() + md5(url); }

bool BitmapLoader::showTexture(engine::Sprite* sprite, engine::Texture2D* texture) {
    if (!sprite || !texture) return false;
    sprite->setTexture(texture);
    sprite->setTextureRect(engine::Rect(engine::Vec2(), texture->getContentSize()));
    return true;
}

bool BitmapLoader::showFile(engine::Sprite* sprite, const std::string& path) {
    if (!sprite) return false;
    // A null texture from the cache ends as false in showTexture.
    return showTexture(sprite, engine::TextureCache::getInstance()->addImage(path));
}

size_t BitmapLoader::pendingDownloads() { return inFlight().size(); }

// The dropped waiters release their sprites, and their completions are not called.
void BitmapLoader::forgetDownloads() { inFlight().clear(); }

void BitmapLoader::load(const std::string& url, engine::Sprite* sprite, cc::LifeGuard guard, Done done) {
    if (!sprite) {
        if (done) done(false);
        return;
    }
    Waiter waiter{engine::RefPtr<engine::Sprite>(sprite), sprite->getTag(), std::move(guard), std::move(done)};
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(cacheFolder());
    const std::string file = cachePath(url);
    engine::log("loader start %s", url.c_str());

    if (files->isFileExist(file)) {
        if (showFile(sprite, file)) {
            tell(waiter, true);
            return;
        }
        // A cache file that does not load (cut short, damaged) is fetched again.
        files->removeFile(file);
    }

    auto pending = inFlight().find(file);
    if (pending != inFlight().end()) {
        pending->second.push_back(std::move(waiter));
        return;
    }
    // The waiter is listed before the request goes out, because answer drops a response whose file
    // has no entry.
    inFlight()[file].push_back(std::move(waiter));
    engine::HttpRequest request;
    request.url = url;
    request.method = engine::HttpMethod::Get;
    // The callback holds just the file path; sprites and completions stay in the map, where
    // forgetDownloads can drop them.
    request.callback = [file](const engine::HttpResponse& response) { answer(file, response); };
    engine::HttpClient::getInstance()->sendImmediate(std::move(request));
}

}  // namespace qel
