#pragma once
// The parameter set of one emitter of an editor-made particle effect, with its time lines.
//
// A parameter set says how one emitter emits: its modes and flags, the resources it names
// (texture or packed-atlas frame, create zone, dynamic texture, motion path, death group), up to
// one time line per TimeLineType and two lists of timed events. The effect file reader stores
// each in cc::ExtendParticleDataManager::particleData under the emitter's name path; the extended
// particle system binds one by that name path and samples its time lines through one
// TimeLineChecker per type, resolved once when it binds:
//
//   const cc::ExtendParticleData* set = manager->getParticleDataByNamePath("fountain\\main\\water");
//   cc::ExtendParticleData::TimeLineChecker life(set->getTimeLineByType(cc::ExtendParticleData::Life));
//   float seconds = life.getTimeLineValue(elapsed, set->duration);           // emitter time
//   cc::ExtendParticleData::TimeLineChecker size(set->getTimeLineByType(cc::ExtendParticleData::SizeScale));
//   float percent = size.getTimeLineValue(lifeSpan - lifeLeft, lifeSpan);     // particle time
//
// Time lines. A time line is a list of keys (percent of a time span, value) in ascending percent
// as the file gives them (equal percents allowed, never re-sorted). getTimeLineValue(time, total)
// takes p = time x 100 / total and interpolates linearly between the keys around p:
// - at an interior key's percent the result is exactly that key's value; two keys at one percent
//   make a step (the later value from that percent on);
// - after the last key the last segment goes on with its slope (not clamped);
// - before the first key, and on a time line of one key, the first value holds;
// - a line of two equal values gives that value whatever the time or the total;
// - no keys, or no time line bound, gives 0; a total of 0 or less (or a time or total that is not
//   a number) is taken at the start of the span;
// - the result is always a finite float: no NaN or infinity leaves a time line.
// A type the set lacks therefore reads as 0; the consumers test the absence of the few types
// whose absence means something (43, 61, 64, 65; see TimeLineType).
//
// A checker remembers the segment it used last, so successive samples within one segment cost a
// few comparisons and a jump costs a binary search; the cache never changes a result, so one
// checker may serve every particle of a system in any order. Sampling allocates nothing.
//
// Pointers into a set (the checkers' time lines) stay valid until the set is erased through the
// manager, which tells its erase listeners first (ExtendParticleDataManager.h).
//
// Engine thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "qelCore/component/editorData/EventData.h"

namespace cc {

struct ExtendParticleData {
    // What each time line drives. Emitter time (elapsed time of the loop against the duration)
    // unless marked particle time (age against life span); lengths in points, angles in degrees,
    // colours 0 to 255, each variance scaled by a random number in [-1, 1) at emission.
    enum TimeLineType : int32_t {
        MaxParticles = 0,           // live-particle limit, times the system's count factor
        Life = 1,                   // life span in seconds
        LifeVar = 2,
        Angle = 3,                  // emission angle
        AngleVar = 4,
        GravityX = 5,               // gravity mode
        GravityY = 6,
        Speed = 7,                  // gravity mode, points per second
        SpeedVar = 8,
        SpeedScale = 9,             // particle time, percent: scales the position or radius step
        AreaWidth = 10,             // emission area (half of it is the spread)
        AreaHeight = 11,
        RadialAccel = 12,           // gravity mode
        RadialAccelVar = 13,
        TangentialAccel = 14,
        TangentialAccelVar = 15,
        RadialAccelScale = 16,      // percent, every update
        TangentialAccelScale = 17,  // percent, every update
        StartRadius = 18,           // radius mode
        StartRadiusVar = 19,
        EndRadius = 20,             // -1: the radius stays constant
        EndRadiusVar = 21,
        RotatePerSecond = 22,       // degrees per second around the centre
        RotatePerSecondVar = 23,
        StartSize = 24,             // uniform size
        StartSizeVar = 25,
        EndSize = 26,               // -1: the size stays constant
        EndSizeVar = 27,
        SizeScale = 28,             // particle time, percent (quad renderer)
        StartWidth = 29,            // separate sizes
        StartWidthVar = 30,
        EndWidth = 31,
        EndWidthVar = 32,
        WidthScale = 33,            // particle time, percent (quad renderer)
        StartHeight = 34,
        StartHeightVar = 35,
        EndHeight = 36,
        EndHeightVar = 37,
        HeightScale = 38,           // particle time, percent (quad renderer)
        StartSpin = 39,
        StartSpinVar = 40,
        EndSpin = 41,
        EndSpinVar = 42,
        StartRed = 43,              // absent: the colour block 43-58 is opaque white, no variance
        StartGreen = 44,
        StartBlue = 45,
        StartAlpha = 46,
        StartRedVar = 47,
        StartGreenVar = 48,
        StartBlueVar = 49,
        StartAlphaVar = 50,
        EndRed = 51,
        EndGreen = 52,
        EndBlue = 53,
        EndAlpha = 54,
        EndRedVar = 55,
        EndGreenVar = 56,
        EndBlueVar = 57,
        EndAlphaVar = 58,
        SpinOffset = 59,            // added to the start and end spin
        SpinOffsetVar = 60,         // one draw serves both
        AlphaOverride = 61,         // particle time, 0-255; negative leaves alpha alone; when present
        SpreadHalfWidth = 62,       // gravity mode, even angle spread
        SpreadJitter = 63,
        TurnPerUpdate = 64,         // particle time, degrees per update, gravity mode; when present
        BurstInterval = 65,         // seconds between bursts; when present
    };
    static constexpr int kTimeLineTypeCount = 66;
    static bool isTimeLineType(int type) { return type >= 0 && type < kTimeLineTypeCount; }

    // The capacity the reader allows: the engine particle system's range. (The quad renderer
    // hands larger systems to the renderer in pieces its 16-bit indices reach.)
    static constexpr int kMaxTotalParticles = 65536;

    struct TimeLinePropertyData {
        float percent = 0;  // 0 = start of the span, 100 = end
        float value = 0;
    };

    struct TimeLine {
        std::vector<TimeLinePropertyData> keys;  // ascending percent, as read
        float storedA = 0;  // carried by the file with every time line; nothing reads them
        float storedB = 0;
    };

    // Samples one time line; see the rules at the top. Default: bound to nothing (gives 0).
    struct TimeLineChecker {
        int cachedIndex = -1;               // key ending the segment used last; -1: none
        const TimeLine* timeLine = nullptr;  // not owned

        TimeLineChecker() = default;
        explicit TimeLineChecker(const TimeLine* line) : timeLine(line) {}
        // Binds another time line (or none) and forgets the cached segment.
        void bind(const TimeLine* line) {
            timeLine = line;
            cachedIndex = -1;
        }
        // The value at `time` within a span of length `total`.
        float getTimeLineValue(float time, float total);
    };

    // --- fields, with the defaults of a set the file has not filled ---------------------------
    int emitterMode = 0;            // 0 gravity, 1 radius
    int emitShape = 0;              // 0 rectangle, 1 ellipse, 2 the create zone createZoneName
    int positionType = 0;           // 0 free, 1 relative, 2 grouped
    int colorMode = 0;              // 0 all channels change, 1 none, 2 alpha only, 3 colour only
    bool emitOnEdge = false;        // start positions on the outline of the rectangle or ellipse
    bool sharedStartColor = false;  // one emission's particles share the first one's start colour
    bool sharedStartSize = false;   // ... and its start size
    bool constantSize = false;      // end size = start size
    bool inheritParentAngle = false;  // a nested emitter emits in its parent particle's direction
    bool inheritParentSpeed = false;  // ... at its parent particle's speed
    bool inheritParentColor = false;  // ... in its parent particle's colour
    bool evenAngleSpread = false;   // one emission's directions spread evenly (types 62, 63)
    float duration = 1.0f;          // seconds of one emission loop
    bool loopForever = true;
    bool rotationIsDir = false;     // a particle's rotation follows its direction of motion
    bool separateXYSize = false;    // separate widths and heights (types 29-38)
    bool autoRemoveOnFinish = false;  // a finished emitter reports to its layer and leaves the tree
    bool continuousEmission = true;   // false: bursts
    int maxLoops = 1;               // loops before stopping when not looping forever
    int totalParticles = 20;        // capacity, 1 to kMaxTotalParticles once read from a file
    std::string name;
    std::string namePath;           // the key in particleData: the emitter's name path
    engine::BlendFunc blendFunc{0, 0};      // GL blend factors (source, destination)
    engine::BlendFunc blendFuncCopy{0, 0};  // the record's second copy, always equal to blendFunc
    std::string textureName;        // particle image, or the frame of the packed atlas packedName
    std::string packedName;         // key in packedInfos; empty: no packed atlas
    std::string deathGroupName;     // group spawned where a particle dies; empty: none
    std::string createZoneName;     // key in createZones
    std::string dynamicTextureName; // key in dynamicTextures; empty: no frame animation
    std::string pathName;           // motion path run on the emitter whenever it restarts
    std::map<TimeLineType, TimeLine> timeLines;  // at most one per type
    std::vector<EventData> emitterEvents;   // ascending time, percent of the duration
    std::vector<EventData> particleEvents;  // ascending time, percent of the life span

    // The time line of that type, or null; never creates one.
    const TimeLine* getTimeLineByType(TimeLineType type) const;
    TimeLine* getTimeLineByType(TimeLineType type);
};

}  // namespace cc
