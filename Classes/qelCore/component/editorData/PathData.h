#pragma once
// Motion paths of editor-made particle effects: a start position with a random spread, then
// segments, each a straight or cubic Bezier move with optional rotation, scale and skew and
// optional events, every number with its own spread and every step with its own ease.
//
//   cc::PathData path;
//   path.name = "drift";
//   path.repeatCount = 3;
//   path.parseStringToPathPointData(text);        // the points' text form (below)
//   manager->addPathData(std::move(path));
//   manager->runPathToNode("drift", node);        // ExtendParticleDataManager.h
//
// A path is stored in the effect data manager's `paths` and turned into the engine's timed
// actions there (getPathAction, runPathToNode, createEaseAction). Those actions copy every value
// and event they need, so erasing a path or replacing its points never leaves a running action
// with a pointer into it; a chained restart of a looping path looks the path up by name again.
//
// The engine's nodes are flat: the z components of the start, the moves, the rotations about x
// and y and the scale along z are read and drawn from the random engine like the others (so the
// sequence of random numbers matches the editor's), but nothing applies them.
//
// Text form (parseStringToPathPointData): points separated by "|", each point 48 fields
// separated by "&" in the order of PathPointData below (vectors x, y, z; integers and numbers as
// decimal text; a flag is true when its field reads as the integer 1); a piece with another
// number of fields is skipped. Field 47 holds the events: pieces separated by "#", five per
// event (type, name, param, value, text); a count of pieces that is not a multiple of five means
// no events.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "qelCore/component/editorData/EventData.h"

namespace cc {

// The editor's ease numbers, stored as ints in the records (ExtendParticleDataManager::
// createEaseAction wraps an action in the engine's matching ease; elastic eases have the period
// 0.3). Any other number means no action.
enum class EaseType : int {
    None = 0,
    BackIn = 1, BackInOut = 2, BackOut = 3,
    BounceIn = 4, BounceInOut = 5, BounceOut = 6,
    CircleIn = 7, CircleInOut = 8, CircleOut = 9,
    CubicIn = 10, CubicInOut = 11, CubicOut = 12,
    ElasticIn = 13, ElasticInOut = 14, ElasticOut = 15,
    ExponentialIn = 16, ExponentialInOut = 17, ExponentialOut = 18,
    QuadraticIn = 19, QuadraticInOut = 20, QuadraticOut = 21,
    QuarticIn = 22, QuarticInOut = 23, QuarticOut = 24,
    QuinticIn = 25, QuinticInOut = 26, QuinticOut = 27,
    SineIn = 28, SineInOut = 29, SineOut = 30,
};

// One segment. Vectors zero, flags false, numbers 0 unless the file or the text form sets them.
struct PathPointData {
    int kind = 0;               // 0 straight move, 1 cubic Bezier move, other: no move
    float duration = 0;         // seconds
    float durationSpread = 0;
    int moveEase = 0;           // an EaseType
    engine::Vec3 end;           // the move, or the Bezier end point, from where the segment starts
    engine::Vec3 endSpread;
    engine::Vec3 control1;      // Bezier control points from where the segment starts (z unused)
    engine::Vec3 control1Spread;
    engine::Vec3 control2;
    engine::Vec3 control2Spread;
    bool rotateRelative = false;  // rotate by (set) or to (clear)
    bool rotateEnabled = false;
    int rotateEase = 0;
    engine::Vec3 rotation;        // degrees about x, y, z
    engine::Vec3 rotationSpread;
    bool scaleRelative = false;
    bool scaleEnabled = false;
    int scaleEase = 0;
    engine::Vec3 scale;           // factors along x, y, z
    engine::Vec3 scaleSpread;
    bool skewRelative = false;
    bool skewEnabled = false;
    int skewEase = 0;
    engine::Vec2 skew;            // degrees along x, y
    engine::Vec2 skewSpread;
    std::vector<EventData> events;  // fired when the segment starts (time 0)

    // Number of fields of a point in the text form.
    static constexpr size_t kTextFieldCount = 48;
};

struct PathData {
    std::string name;
    bool loopForever = false;        // repeats until stopped
    int repeatCount = 0;             // passes when not looping
    bool randomizeEachPass = false;  // every pass draws afresh (looping: from a fresh start too)
    engine::Vec3 startOffset;        // start position from the node's origin
    engine::Vec3 startSpread;
    int easeType = 0;                // an EaseType over a whole pass
    std::vector<PathPointData> points;

    // Replaces the points with those of the text form (see the top of this file).
    void parseStringToPathPointData(const std::string& text);
};

}  // namespace cc
