// The effect file reader on files no editor writes: cut short at every byte, counts inflated,
// emitters nested far too deep, and a seeded mutation run over the sample files. Under the
// sanitizers each must end without a bad read, a crash or a runaway loop, keeping what was read
// completely before the damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>

#include "EffectTestSupport.h"
#include "GoldenEffect.h"
#include "engine/core/Node.h"
#include "qelCore/base/AssetReader.h"
#include "qelCore/component/editorData/EffectFileReader.h"
#include "qelCore/component/editorData/ParticleNode.h"

using cc::ExtendParticleData;
using cc::ExtendParticleDataManager;

namespace {

// Reads the bytes from a heap block of exactly their size, so that any read past the end is one
// the address sanitizer sees.
bool readExactly(ExtendParticleDataManager& m, const uint8_t* data, size_t size) {
    // An empty input still gets a block of one byte, so the reader is handed a real address with
    // size 0. The block is freed on return, so a pointer into it kept by the manager would show up
    // as a use after free in later checks.
    std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
    std::copy(data, data + size, block.get());
    return m.initWithData(block.get(), size);
}

// The names of a group's tree, as one text, to compare records.
void describe(const std::map<std::string, cc::ParticleEmitterEditorData>& emitters, std::string& out) {
    // The maps are walked in key order, so equal trees give equal texts whatever order their
    // records were read in. The recursion goes as deep as the emitters nest, which the reader
    // limits.
    for (const auto& [name, e] : emitters) {
        out += e.namePath + "(" + std::to_string(e.zOrder) + ")";
        describe(e.children, out);
    }
}
// Starts the text with the group and then adds each layer after a "|", followed by its emitters.
// An emitter is written as its path with its z order in brackets.
std::string describe(const cc::ParticleGroupEditorData& g) {
    std::string out = g.name + ":" + g.pathName;
    for (const auto& [name, layer] : g.layers) {
        out += "|" + layer.namePath;
        describe(layer.emitters, out);
    }
    return out;
}

size_t recordCount(const ExtendParticleDataManager& m) {
    // The event handlers are left out: they do not come from the file, and a damaged load has two
    // of them as well.
    return m.packedInfos.size() + m.groups.size() + m.particleData.size() + m.createZones.size() +
           m.clipTextures.size() + m.dynamicTextures.size() + m.paths.size();
}

// What holds for whatever a file gave: the values the reader keeps in range are in range.
void expectSane(const ExtendParticleDataManager& m) {
    // An ASSERT leaves only the function it stands in, so a failure here does not stop the calling
    // test. A caller with a long loop has to ask HasFatalFailure itself.
    for (const auto& [key, set] : m.particleData) {
        ASSERT_GE(set.totalParticles, 1);
        ASSERT_LE(set.totalParticles, ExtendParticleData::kMaxTotalParticles);
        // An empty name is allowed and means that the set names no texture; any other name has to
        // pass the asset name check.
        ASSERT_TRUE(set.textureName.empty() || cc::isSafeAssetName(set.textureName));
        for (const auto& [type, line] : set.timeLines) ASSERT_TRUE(ExtendParticleData::isTimeLineType(type));
    }
}

// A file of one group and one layer whose emitters nest `depth` levels deep.
std::vector<uint8_t> nestedEmitters(int depth, const std::string& groupName = "g") {
    effectgen::EffectBytes b;
    b.i16(100);
    b.i32(1);  // groups
    b.str(groupName);
    b.str("");
    b.num(0, 0);
    b.num(0, 0);
    b.i32(0);
    b.i32(1);  // layers
    b.str("l");
    b.str("");
    b.num(0, 0);
    b.num(0, 0);
    b.i32(0);
    // Each level announces one child and writes its record, and the child's own count follows
    // directly, so nothing has to be closed on the way back. The level also serves as z order, so
    // the deepest emitter has depth - 1.
    for (int level = 0; level < depth; ++level) {
        b.i32(1);
        b.str("e");
        b.num(0, 0);
        b.num(0, 0);
        b.i32(level);
    }
    b.i32(0);  // the innermost emitter's empty level
    // A record behind the groups shows whether reading went on: it must be there after an intact
    // file and absent after nesting that is too deep.
    b.i32(1);  // one parameter set after the groups
    for (int i = 0; i < 5; ++i) b.str("s");
    for (int i = 0; i < 4; ++i) b.i8(0);
    b.i32(20);
    b.num(0, 1);
    b.i32(1);
    for (int i = 0; i < 4; ++i) b.i8(0);
    b.i16(1);
    b.i16(0x0303);
    b.i8(1);
    b.i16(0);
    return b.bytes();
}

}  // namespace

TEST(EffectFileDamage, AFileCutAtAnyByteKeepsItsCompleteRecords) {
    for (const std::vector<uint8_t>& file :
         {effecttest::goldenEffect().bytes, effecttest::readBytes(effecttest::builtAsset("effects/samples.effect"))}) {
        ASSERT_GT(file.size(), 100u);
        // The undamaged file is the reference: whatever a shorter prefix yields is compared with
        // the record of the same name in here.
        ExtendParticleDataManager whole;
        ASSERT_TRUE(readExactly(whole, file.data(), file.size()));
        size_t previous = 0;
        // The cut stops one byte before the full size, so every prefix lacks something and must be
        // reported as a failure, even when only the last byte is gone.
        for (size_t cut = 0; cut < file.size(); ++cut) {
            ExtendParticleDataManager m;
            ASSERT_FALSE(readExactly(m, file.data(), cut)) << cut;
            const size_t records = recordCount(m);
            ASSERT_GE(records, previous) << "a longer prefix never holds fewer records, at " << cut;
            // Together with the check above, this makes the number of records rise or stay level
            // as the prefix grows. A drop would mean that a record already complete had been
            // thrown away because of damage behind it.
            previous = records;
            // A group cut in the middle must not appear at all, since its tree would differ from
            // the whole one. A name the whole file doesn't have makes at() throw and fails the
            // test too.
            for (const auto& [name, group] : m.groups) ASSERT_EQ(describe(group), describe(whole.groups.at(name))) << cut;
            for (const auto& [key, set] : m.particleData) {
                ASSERT_EQ(set.timeLines.size(), whole.particleData.at(key).timeLines.size()) << cut;
                ASSERT_EQ(set.emitterEvents.size(), whole.particleData.at(key).emitterEvents.size()) << cut;
            }
            for (const auto& [name, path] : m.paths) ASSERT_EQ(path.points.size(), whole.paths.at(name).points.size());
            // With no bytes at all no handlers are set up; from the first byte on both are there,
            // although the load fails.
            ASSERT_EQ(m.eventHandlers.size(), cut == 0 ? 0u : 2u) << cut;
        }
    }
}

TEST(EffectFileDamage, InflatedCountsStopTheReading) {
    const effecttest::GoldenEffect golden = effecttest::goldenEffect();
    ASSERT_GT(golden.counts.size(), 20u);
    for (const auto& count : golden.counts) {
        // As signed 32-bit numbers these are the largest value, the smallest one and a large
        // positive one of about 16.7 million.
        for (uint32_t value : {0x7FFFFFFFu, 0x80000000u, 0x00FFFFFFu}) {
            std::vector<uint8_t> file = golden.bytes;
            // Counts are stored high byte first. A two-byte count takes the upper half of the
            // value, so the three become 0x7FFF, 0x8000 and 0x00FF.
            if (count.width == 4) {
                for (int i = 0; i < 4; ++i) file[count.offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
            } else {
                file[count.offset] = static_cast<uint8_t>(value >> 24);
                file[count.offset + 1] = static_cast<uint8_t>(value >> 16);
            }
            ExtendParticleDataManager m;
            const bool whole = readExactly(m, file.data(), file.size());
            // Only the largest value has to make the load fail. The others may end either way, as
            // long as what was kept is in range.
            if (value == 0x7FFFFFFFu) {
                EXPECT_FALSE(whole) << "count at " << count.offset;
            }
            expectSane(m);
        }
    }
}

TEST(EffectFileDamage, EmittersNestedTooDeepStopTheReading) {
    using Reader = cc::EffectFileReader;
    {
        // Exactly at the limit the file must load completely, so the test also fails if the limit
        // is off by one on the strict side.
        const std::vector<uint8_t> file = nestedEmitters(Reader::kMaxEmitterDepth);
        ExtendParticleDataManager m;
        EXPECT_TRUE(readExactly(m, file.data(), file.size()));
        std::vector<std::string> parts = {"g", "l"};
        parts.insert(parts.end(), Reader::kMaxEmitterDepth, "e");
        const cc::ParticleEmitterEditorData* deepest = m.getParticleEmitterEditorData(parts);
        ASSERT_NE(deepest, nullptr);
        EXPECT_EQ(deepest->zOrder, Reader::kMaxEmitterDepth - 1);
        // "g\l" is 3 bytes, and each emitter adds a separator and its one-letter name, 2 bytes per
        // level.
        EXPECT_EQ(deepest->namePath.size(), std::string("g\\l").size() + 2 * Reader::kMaxEmitterDepth);
        EXPECT_EQ(m.particleData.size(), 1u);
    }
    // The first depth is one over the limit. The second would use a great deal of stack if the
    // reader went down to the end before noticing.
    for (int depth : {Reader::kMaxEmitterDepth + 1, 10000}) {
        const std::vector<uint8_t> file = nestedEmitters(depth);
        ExtendParticleDataManager m;
        EXPECT_FALSE(readExactly(m, file.data(), file.size())) << depth;
        // The group is dropped as a whole; its upper levels, read before the limit was reached,
        // are not kept.
        EXPECT_TRUE(m.groups.empty()) << depth;
        EXPECT_TRUE(m.particleData.empty()) << "nothing after the damage is read";
        EXPECT_EQ(m.eventHandlers.size(), 2u);
    }
    // Name paths longer than any editor makes stop the reading too.
    const std::vector<uint8_t> file = nestedEmitters(1, std::string(cc::EffectFileReader::kMaxNamePathBytes, 'g'));
    // The group name alone uses up the whole length allowed, so the path of anything below it is
    // too long, although the nesting is only one deep.
    ExtendParticleDataManager m;
    EXPECT_FALSE(readExactly(m, file.data(), file.size()));
    EXPECT_TRUE(m.groups.empty());
}

TEST(EffectFileDamage, ASeededMutationRunOfTheSampleFilesStaysClean) {
    std::vector<std::vector<uint8_t>> seeds = {effecttest::goldenEffect().bytes,
                                               effecttest::readBytes(effecttest::builtAsset("effects/samples.effect"))};
    for (int version = 100; version <= 105; ++version) {
        seeds.push_back(effecttest::readBytes(
            effecttest::builtAsset("effects/fountain_v" + std::to_string(version) + ".effect")));
    }
    for (const auto& seed : seeds) ASSERT_FALSE(seed.empty());

    // EFFECT_FUZZ_INPUTS sets the length of the run (for a longer search by hand).
    const char* requested = std::getenv("EFFECT_FUZZ_INPUTS");
    // A value that is not a number, zero or negative becomes 1, so the loop always runs at least
    // once.
    const long inputs = requested ? std::max(1L, std::atol(requested)) : 400000;
    // The fixed seed makes each run produce the same inputs, so a failure can be repeated. Adding
    // or reordering calls of random or below changes every input after that point.
    std::mt19937 random(20240626u);
    // The guard for 0 avoids a division by zero and gives index 0.
    auto below = [&](size_t n) { return n ? static_cast<size_t>(random() % n) : 0; };
    const uint32_t interesting[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};

    cc::ParticleNode* node = cc::ParticleNode::create();
    // The pool is drained inside the loop, which would destroy the node without this reference.
    node->retain();
    size_t loadedRecords = 0;
    for (long i = 0; i < inputs; ++i) {
        std::vector<uint8_t> input = seeds[below(seeds.size())];
        // One to six changes are stacked on a seed. Cutting or erasing can empty the input, and
        // then the rest is skipped because there is no position left to change.
        for (int mutations = 1 + static_cast<int>(below(6)); mutations > 0 && !input.empty(); --mutations) {
            const size_t at = below(input.size());
            switch (below(7)) {
                case 0: input[at] ^= static_cast<uint8_t>(1u << below(8)); break;
                // Only the first six values fit into one byte; the larger ones are used by the
                // next case.
                case 1: input[at] = static_cast<uint8_t>(interesting[below(6)]); break;
                case 2: {  // a 16- or 32-bit value, big-endian, where a count or length may be
                    const uint32_t v = interesting[below(std::size(interesting))];
                    const int width = below(2) ? 2 : 4;
                    // The value stops at the end of the input instead of growing it. With width 2
                    // only the low half is written: 0x7FFF gives 7F FF, but 0x80000000 gives 00
                    // 00.
                    for (int b = 0; b < width && at + b < input.size(); ++b) {
                        input[at + b] = static_cast<uint8_t>(v >> (8 * (width - 1 - b)));
                    }
                    break;
                }
                // Removes 1 to 64 bytes, fewer near the end, which shifts all later fields against
                // their expected places.
                case 3: input.erase(input.begin() + at, input.begin() + std::min(input.size(), at + 1 + below(64))); break;
                case 4: {  // a run repeated
                    const size_t n = std::min(input.size() - at, 1 + below(64));
                    // The run is copied out first, because inserting a vector's own range into
                    // itself is not allowed: the insert may move the elements it is reading.
                    std::vector<uint8_t> run(input.begin() + at, input.begin() + at + n);
                    input.insert(input.begin() + below(input.size()), run.begin(), run.end());
                    break;
                }
                // The new length may be 0, so empty inputs reach the reader as well.
                case 5: input.resize(at); break;
                default: {  // spliced with another seed
                    const std::vector<uint8_t>& other = seeds[below(seeds.size())];
                    const size_t from = below(other.size());
                    // Keeps the start of this input and adds the tail of the other seed, so
                    // records of different versions can meet at an arbitrary byte.
                    input.resize(at);
                    input.insert(input.end(), other.begin() + from, other.end());
                    break;
                }
            }
        }
        ExtendParticleDataManager m;
        // The result is ignored because a mutant may still be a valid file; what counts is the
        // state it leaves behind.
        readExactly(m, input.data(), input.size());
        expectSane(m);
        loadedRecords += recordCount(m);
        // What a file gave must also build into actions and sample as time lines.
        if (i % 8 == 0) {
            for (const auto& [name, path] : m.paths) {
                // Built once for its own sake and once more as part of a run, so both ways in meet
                // the mutant's values. The run is stopped at once, since the node is shared by all
                // inputs.
                m.getPathAction(name, node);
                m.runPathToNode(name, node);
                node->stopAllActions();
            }
            for (auto& [key, set] : m.particleData) {
                for (auto& [type, line] : set.timeLines) {
                    ExtendParticleData::TimeLineChecker checker(&line);
                    // The times cover the start, two points early on and one that may lie beyond
                    // the set's duration. Infinite or NaN values from the file must not come
                    // through.
                    for (float t : {0.0f, 0.3f, 1.0f, 7.5f}) ASSERT_TRUE(std::isfinite(checker.getTimeLineValue(t, set.duration)));
                }
            }
            // The actions built above wait in the pool until it is drained; without this they
            // would pile up over the whole run.
            engine::AutoreleasePool::instance().drain();
        }
        // Ends the run after a failure inside expectSane, which returns only from itself, so that
        // one broken input isn't followed by thousands of further reports.
        if (HasFatalFailure()) return;
    }
    node->release();
    engine::AutoreleasePool::instance().drain();
    // More than one record per input on average. If the reader turned nearly all mutants away at
    // the start, the checks above would pass without testing anything.
    EXPECT_GT(loadedRecords, static_cast<size_t>(inputs));  // the mutants still reach the records
}
