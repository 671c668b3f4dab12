#pragma once
// Lets GoogleTest print engine::Value in failure messages (as property-list text).
#include <ostream>

#include "engine/base/PropertyList.h"
#include "engine/base/Value.h"

namespace engine {
inline void PrintTo(const Value& v, std::ostream* os) { *os << "\n" << formatPlist(ValueVector{v}); }
}  // namespace engine
