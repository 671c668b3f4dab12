#include "qelCore/component/editorData/ExtendParticleData.h"

#include <cfloat>
#include <cmath>

#include "engine/nodes/ParticleSystem.h"
#include "qelCore/base/Tools.h"

namespace cc {

static_assert(ExtendParticleData::kMaxTotalParticles == engine::ParticleSystem::kMaxParticles,
              "a parameter set's capacity stays within the engine particle system's range");

namespace {

using Key = ExtendParticleData::TimeLinePropertyData;

// A finite float: NaN becomes 0, values beyond float's range stop at its ends.
float finiteFloat(double v) {
    if (std::isnan(v)) return 0.0f;
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

// The first key whose percent is greater than p, or the last key when none is. A plain binary
// search over the stored order: keys out of order give some index in range, never a bad one.
int segmentEnd(const std::vector<Key>& keys, float p) {
    int lo = 0, hi = static_cast<int>(keys.size());
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (keys[static_cast<size_t>(mid)].percent > p) hi = mid;
        else lo = mid + 1;
    }
    return lo < static_cast<int>(keys.size()) ? lo : static_cast<int>(keys.size()) - 1;
}

}  // namespace

int EventData::handlerKey() const { return Tools::toInt(static_cast<double>(type)); }

float ExtendParticleData::TimeLineChecker::getTimeLineValue(float time, float total) {
    if (!timeLine) return 0.0f;
    const std::vector<Key>& keys = timeLine->keys;
    const int count = static_cast<int>(keys.size());
    if (count == 0) return 0.0f;
    if (count == 2 && keys[0].value == keys[1].value) return finiteFloat(keys[0].value);

    // Position in percent; a span of no length (or a value that is not a number) is its start.
    float p = 0.0f;
    if (total > 0.0f && std::isfinite(total) && std::isfinite(time)) {
        p = finiteFloat(static_cast<double>(time) * 100.0 / static_cast<double>(total));
    }

    int end = cachedIndex;
    if (time == 0.0f || end < 0 || end >= count) {
        end = segmentEnd(keys, p);
    } else if (p >= keys[static_cast<size_t>(end)].percent ||
               (end >= 1 && p < keys[static_cast<size_t>(end - 1)].percent)) {
        end = segmentEnd(keys, p);
    }
    cachedIndex = end;

    const Key& b = keys[static_cast<size_t>(end)];
    if (end == 0) return finiteFloat(b.value);  // before the first key, or a single key
    const Key& a = keys[static_cast<size_t>(end - 1)];
    const double width = static_cast<double>(b.percent) - a.percent;
    if (width == 0.0) return finiteFloat(b.value);  // a step: the later key from its percent on
    const double v = a.value + (static_cast<double>(b.value) - a.value) * (static_cast<double>(p) - a.percent) / width;
    return std::isfinite(v) ? finiteFloat(v) : finiteFloat(b.value);
}

const ExtendParticleData::TimeLine* ExtendParticleData::getTimeLineByType(TimeLineType type) const {
    auto it = timeLines.find(type);
    return it == timeLines.end() ? nullptr : &it->second;
}

ExtendParticleData::TimeLine* ExtendParticleData::getTimeLineByType(TimeLineType type) {
    auto it = timeLines.find(type);
    return it == timeLines.end() ? nullptr : &it->second;
}

}  // namespace cc
