#pragma once
// Static helpers of the find and share screens: localized texts by id, the paths of find
// pictures, circular thumbnails and an hours:minutes:seconds text.
//
// Localized texts come from a property-list dictionary per device language,
// "LumenUIImage/<code>.plist", mapping each text key to an array of variants; one variant is
// picked at random. Languages without a file of their own read the English one.
#include <cstddef>
#include <string>

#include "engine/core/Application.h"

namespace engine {
class Node;
}

// The ids of the localized texts, in the order of their keys.
enum class fsTxtEnum : int {
    MissionGuide = 0,
    MissionView,
    FindSuccess,
    FindFail,
    MissionSuccess,
    MissionFail,
    MissionSuccessLabText,
    AppNavShare_title,
    ShareVideoRewardBtn,
    ShareSaveTopTitle,
    ShareSaveVideoTitle,
    ShareSavePicTitle,
    ShowVideoAlert,
    showVideoAlertBtnTitle,
};

class FindTools {
public:
    // The folder (and file-name prefix) of finished find pictures in the writable directory.
    static constexpr const char* kFindFolder = "_QEL_FINDSCENE";

    // The text key of an id ("MissionGuide" for a value outside the enumeration).
    static const char* fromEnum(fsTxtEnum id);

    // The language text file for a device language.
    static const char* languageFile(engine::LanguageType language);

    // A random variant of the text of `id` in the device language, with its first "#" replaced
    // by `a` and then the first "*" of the result by `b`. A missing file, key or variant list
    // gives "".
    static std::string getCurrentShowLabText(fsTxtEnum id, const std::string& a, const std::string& b);

    // The variant picked by the plain random number r (0..kPlainRandomMax) among n: the integer
    // part of r / (kPlainRandomMax + 1) * n, computed exactly, so always below n. 0 when n is 0.
    static size_t variantIndex(int r, size_t n);

    // Replaces the first "#" of `text` by `a`, then the first "*" of the result by `b`.
    static std::string substitute(const std::string& text, const std::string& a, const std::string& b);

    // The finished picture of a key: <writable>"_QEL_FINDSCENE\<key>.png" (one backslash, the file
    // lies in the writable directory itself). "" when the find folder does not exist or the key
    // is not a plain file name. The first argument is not used.
    static std::string backPathFromCurrentName(const std::string& unused, const std::string& pictureKey);

    // folder + "/" + name + extension, or name + extension when the folder is empty.
    static std::string backCurrentImgPathFromNameKey(const std::string& folder, const std::string& name,
                                                     const std::string& extension);

    // A node (an empty sprite) holding the image clipped to the stencil image's shape, scaled to
    // the stencil's width, with the overlay image above it; all centred on the holder's origin.
    // A missing image gives the empty holder; a missing stencil, the image unclipped at its own
    // size; a missing overlay adds nothing. Needs the GL context (images become textures).
    static engine::Node* setCircleImg(const std::string& image, const std::string& stencil,
                                      const std::string& overlay);

    // Seconds as "hh:mm:ss", each part at least two digits (hours of 100 and more in full).
    // Negative times read as 0.
    static std::string packageFromIntToStdString(int seconds);

    // True for a name that stays in the directory it is joined to: not empty, no '/', '\', NUL or
    // "..".
    static bool isPlainFileName(const std::string& name);
};
