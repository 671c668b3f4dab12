// The built-in parameter set "test1": an effect to try the particle system with before any
// effect file is loaded. Its lines keep the limit at 289 live particles, sweep gravity and speed
// from -1000 to 1000 over the loop, and switch the red of new particles off halfway through.
#include <initializer_list>

#include "qelCore/component/editorData/ExtendParticleDataManager.h"

namespace cc {

namespace {

using Type = ExtendParticleData::TimeLineType;
using Key = ExtendParticleData::TimeLinePropertyData;

// Pairs a timeline type with its keys. The list does not own them: it refers to an array that
// lives as long as the static table, so the list of a temporary Line must not be kept.
struct Line {
    Type type;
    std::initializer_list<Key> keys;
};

// 47 lines: types 0 to 9, 12 to 28 and 39 to 58.
const Line kLines[] = {
    {ExtendParticleData::MaxParticles, {{0, 289}, {100, 289}}},
    {ExtendParticleData::Life, {{0, 0.2f}, {49, 0.2f}, {50, 1.5f}, {100, 0.5f}}},
    {ExtendParticleData::LifeVar, {{0, 0.5f}, {100, 0}}},
    {ExtendParticleData::Angle, {{0, 360}, {100, 360}}},
    {ExtendParticleData::AngleVar, {{0, 360}, {100, 360}}},
    {ExtendParticleData::GravityX, {{0, 0}, {100, 0}}},
    {ExtendParticleData::GravityY, {{0, -1000}, {100, 1000}}},
    {ExtendParticleData::Speed, {{0, -1000}, {100, 1000}}},
    {ExtendParticleData::SpeedVar, {{0, 50}, {100, 50}}},
    {ExtendParticleData::SpeedScale, {{0, 100}, {20, 90}, {40, 80}, {60, 70}, {80, 60}, {100, 50}}},
    {ExtendParticleData::RadialAccel, {{0, 0}, {100, 0}}},
    {ExtendParticleData::RadialAccelVar, {{0, 0}, {100, 0}}},
    {ExtendParticleData::TangentialAccel, {{0, 0}, {50, 40}, {100, 0}}},
    {ExtendParticleData::TangentialAccelVar, {{0, 10}, {100, 10}}},
    {ExtendParticleData::RadialAccelScale, {{0, 100}, {100, 100}}},
    {ExtendParticleData::TangentialAccelScale, {{0, 100}, {100, 100}}},
    {ExtendParticleData::StartRadius, {{0, 100}, {100, 100}}},
    {ExtendParticleData::StartRadiusVar, {{0, 10}, {100, 10}}},
    {ExtendParticleData::EndRadius, {{0, -1}, {100, -1}}},
    {ExtendParticleData::EndRadiusVar, {{0, 0}, {100, 0}}},
    {ExtendParticleData::RotatePerSecond, {{0, 90}, {100, 90}}},
    {ExtendParticleData::RotatePerSecondVar, {{0, 0}, {100, 0}}},
    {ExtendParticleData::StartSize, {{0, 24}, {100, 24}}},
    {ExtendParticleData::StartSizeVar, {{0, 8}, {100, 8}}},
    {ExtendParticleData::EndSize, {{0, 48}, {100, 48}}},
    {ExtendParticleData::EndSizeVar, {{0, 4}, {100, 4}}},
    {ExtendParticleData::SizeScale, {{0, 100}, {50, 120}, {100, 60}}},
    {ExtendParticleData::StartSpin, {{0, 0}, {100, 0}}},
    {ExtendParticleData::StartSpinVar, {{0, 180}, {100, 180}}},
    {ExtendParticleData::EndSpin, {{0, 0}, {100, 0}}},
    {ExtendParticleData::EndSpinVar, {{0, 180}, {100, 180}}},
    {ExtendParticleData::StartRed, {{0, 100}, {50, 100}, {50.1f, 0}, {100, 0}}},
    {ExtendParticleData::StartGreen, {{0, 40}, {100, 40}}},
    {ExtendParticleData::StartBlue, {{0, 80}, {100, 80}}},
    {ExtendParticleData::StartAlpha, {{0, 255}, {100, 255}}},
    {ExtendParticleData::StartRedVar, {{0, 20}, {100, 20}}},
    {ExtendParticleData::StartGreenVar, {{0, 20}, {100, 20}}},
    {ExtendParticleData::StartBlueVar, {{0, 20}, {100, 20}}},
    {ExtendParticleData::StartAlphaVar, {{0, 0}, {100, 0}}},
    {ExtendParticleData::EndRed, {{0, 255}, {100, 255}}},
    {ExtendParticleData::EndGreen, {{0, 120}, {100, 120}}},
    {ExtendParticleData::EndBlue, {{0, 160}, {100, 160}}},
    {ExtendParticleData::EndAlpha, {{0, 0}, {100, 0}}},
    {ExtendParticleData::EndRedVar, {{0, 0}, {100, 0}}},
    {ExtendParticleData::EndGreenVar, {{0, 0}, {100, 0}}},
    {ExtendParticleData::EndBlueVar, {{0, 0}, {100, 0}}},
    {ExtendParticleData::EndAlphaVar, {{0, 0}, {100, 0}}},
};

}  // namespace

// Fills one set from the table and stores it only when it is complete. The keys of StartRed at 50
// and 50.1 squeeze its change from 100 to 0 into a tenth of a unit on a scale of 0 to 100.
void ExtendParticleDataManager::initTestData() {
    // A set already stored under this name stays as it is, so a second call changes nothing and
    // loses no edits.
    if (particleData.count("test1")) return;
    ExtendParticleData set;
    // The name, the path name and the map key are the same text; a rename has to change all of
    // them, the test above included.
    set.name = set.namePath = "test1";
    set.totalParticles = 20;
    for (const Line& line : kLines) {
        ExtendParticleData::TimeLine timeLine;
        // The keys are copied, so the set can be changed without touching the constant table.
        timeLine.keys.assign(line.keys.begin(), line.keys.end());
        // This number repeats the value of both MaxParticles keys, so the three have to change
        // together. Other types keep the default of storedB.
        if (line.type == ExtendParticleData::MaxParticles) timeLine.storedB = 289;
        // Each type stands once in the table, so no line meets an entry of its own type here.
        set.timeLines.emplace(line.type, std::move(timeLine));
    }
    particleData.emplace("test1", std::move(set));
}

}  // namespace cc
