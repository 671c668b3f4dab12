/*
 * Looks up localized texts, builds and checks file names, formats a time and assembles clipped
 * thumbnails, keeping no state of its own. A text goes from id to key and from device language to
 * file, then through a random pick among the key's variants to the filling in of two placeholders.
 * Bad input is answered with a fallback, such as the first key, the English file or an empty text.
 */
#include "shell/FindTools.h"

#include <cstdint>

#include "engine/base/Random.h"
#include "engine/base/Value.h"
#include "engine/core/Node.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/FileUtils.h"

namespace {

// Indexed by the numeric value of fsTxtEnum, so a key must stand at the same position as its id;
// otherwise ids read the wrong texts.
const char* const kTextKeys[] = {
    "MissionGuide",          "MissionView",         "FindSuccess",       "FindFail",
    "MissionSuccess",        "MissionFail",         "MissionSuccessLabText", "AppNavShare_title",
    "ShareVideoRewardBtn",   "ShareSaveTopTitle",   "ShareSaveVideoTitle",   "ShareSavePicTitle",
    "ShowVideoAlert",        "showVideoAlertBtnTitle",
};

// Expects a value of 0 or more, which the caller ensures by clamping: 7 becomes 07 and 123 stays
// 123, while -5 would become 0-5.
std::string twoDigits(long long value) {
    std::string text = std::to_string(value);
    return value < 10 ? "0" + text : text;
}

}  // namespace

const char* FindTools::fromEnum(fsTxtEnum id) {
    const int index = static_cast<int>(id);
    if (index < 0 || index >= static_cast<int>(sizeof kTextKeys / sizeof kTextKeys[0])) return kTextKeys[0];
    return kTextKeys[index];
}

const char* FindTools::languageFile(engine::LanguageType language) {
    using engine::LanguageType;
    switch (language) {
        case LanguageType::Chinese: return "LumenUIImage/zh.plist";
        case LanguageType::French: return "LumenUIImage/fr.plist";
        case LanguageType::Italian: return "LumenUIImage/it.plist";
        case LanguageType::German: return "LumenUIImage/ge.plist";
        case LanguageType::Spanish: return "LumenUIImage/es.plist";
        case LanguageType::Russian: return "LumenUIImage/ru.plist";
        case LanguageType::Korean: return "LumenUIImage/ko.plist";
        case LanguageType::Japanese: return "LumenUIImage/ja.plist";
        case LanguageType::Portuguese: return "LumenUIImage/pt.plist";
        case LanguageType::Arabic: return "LumenUIImage/ar.plist";
        case LanguageType::Turkish: return "LumenUIImage/tr.plist";
        default: return "LumenUIImage/en.plist";
    }
}

size_t FindTools::variantIndex(int r, size_t n) {
    if (n == 0) return 0;
    // r / (max + 1) * n in single precision can round up to n for r near the maximum; integer
    // arithmetic gives the exact integer part, which is below n.
    const uint64_t range = static_cast<uint64_t>(engine::kPlainRandomMax) + 1;
    uint64_t value = r < 0 ? 0 : static_cast<uint64_t>(r);
    // Clamping to the top of the range keeps the index below n: with n = 3 the largest value gives
    // (range - 1) * 3 / range, which rounds down to 2.
    if (value >= range) value = range - 1;
    return static_cast<size_t>(value * n / range);
}

std::string FindTools::substitute(const std::string& text, const std::string& a, const std::string& b) {
    std::string result = text;
    size_t hash = result.find('#');
    if (hash != std::string::npos) result.replace(hash, 1, a);
    // The search runs over the text with a already inserted, so a star inside a can be the one
    // replaced: "# *" with a = "*" and b = "9" gives "9 *".
    size_t star = result.find('*');
    if (star != std::string::npos) result.replace(star, 1, b);
    return result;
}

std::string FindTools::getCurrentShowLabText(fsTxtEnum id, const std::string& a, const std::string& b) {
    const engine::ValueMap texts =
        engine::FileUtils::getInstance()->getValueMapFromFile(languageFile(engine::Application::getCurrentLanguage()));
    const engine::Value& variants = engine::valueForKey(texts, fromEnum(id));
    if (!variants.isVector()) return std::string();
    const engine::ValueVector& list = variants.asValueVector();
    if (list.empty()) return std::string();
    const size_t index = variantIndex(engine::plainRandom(), list.size());
    return substitute(list[index].asString(), a, b);
}

std::string FindTools::backPathFromCurrentName(const std::string& /*unused*/, const std::string& pictureKey) {
    if (!isPlainFileName(pictureKey)) return std::string();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string dir = files->getWritablePath();
    if (!files->isDirectoryExist(dir + kFindFolder)) return std::string();
    return dir + kFindFolder + "\\" + pictureKey + ".png";
}

std::string FindTools::backCurrentImgPathFromNameKey(const std::string& folder, const std::string& name,
                                                     const std::string& extension) {
    if (folder.empty()) return name + extension;
    return folder + "/" + name + extension;
}

engine::Node* FindTools::setCircleImg(const std::string& image, const std::string& stencil,
                                      const std::string& overlay) {
    engine::Sprite* holder = engine::Sprite::create();
    // Without an image the caller still gets a node it can place; the result is null only when the
    // holder itself could not be made.
    if (!holder || !engine::FileUtils::getInstance()->isFileExist(image)) return holder;
    engine::Sprite* picture = engine::Sprite::create(image);
    if (!picture) return holder;  // there, but not an image

    engine::Sprite* shape = stencil.empty() ? nullptr : engine::Sprite::create(stencil);
    if (shape) {
        engine::ClippingNode* clip = engine::ClippingNode::create(shape);
        if (!clip) return holder;
        // Threshold 0: only the stencil's texels with some alpha let the picture through.
        clip->setAlphaThreshold(0.0f);
        const float width = picture->getContentSize().width;
        // One factor serves both axes, so only the widths are matched: a picture 400 wide under a
        // stencil 100 wide is scaled by 0.25. A picture of width 0 keeps its scale, which avoids
        // dividing by zero.
        if (width > 0.0f) picture->setScale(shape->getContentSize().width / width);
        clip->addChild(picture);
        holder->addChild(clip);
    } else {
        // No stencil to cut with: the picture unclipped, at its own size.
        holder->addChild(picture);
    }

    if (!overlay.empty()) {
        // Order 1 puts the overlay above the picture, which was added without an order.
        if (engine::Sprite* ring = engine::Sprite::create(overlay)) holder->addChild(ring, 1);
    }
    return holder;
}

std::string FindTools::packageFromIntToStdString(int seconds) {
    const long long s = seconds < 0 ? 0 : seconds;
    const long long hours = s / 3600;
    const long long rest = s % 3600;
    // 3725 seconds give 1 hour and a rest of 125, hence 2 minutes and 5 seconds: 01:02:05.
    return twoDigits(hours) + ":" + twoDigits(rest / 60) + ":" + twoDigits(rest % 60);
}

bool FindTools::isPlainFileName(const std::string& name) {
    if (name.empty()) return false;
    // The explicit length 3 keeps the NUL in the set; without it the string would end before that
    // character.
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
    // Two dots in a row are refused anywhere, so a..b fails as well as .. itself.
    return name.find("..") == std::string::npos;
}
