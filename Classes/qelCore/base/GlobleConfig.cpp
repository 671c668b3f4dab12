#include "qelCore/base/GlobleConfig.h"

namespace cc {

std::string GlobleConfig::format(const std::string& pathFormat, const std::string& name) {
    // Only the first "%s" is a slot; no other conversion is honoured, so names cannot inject any.
    const size_t at = pathFormat.find("%s");
    if (at == std::string::npos) return pathFormat;
    return pathFormat.substr(0, at) + name + pathFormat.substr(at + 2);
}

}  // namespace cc
