#pragma once
// What the benchmark programs share: clocks and memory figures, tile picture files, the game
// running headless, and a main that tears the game down before the program's statics go.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/EglContext.h"

class GameMainScene;
namespace engine {
namespace direct {
class FrameBuffer;
}
}  // namespace engine

namespace bench {

// --- Clocks and memory -----------------------------------------------------------------------

// The calling thread's own CPU time, in seconds: other processes on the machine do not count.
double threadCpuSeconds();
// The monotonic wall clock, in seconds.
double wallSeconds();
// The process's resident memory now, in bytes; 0 when it cannot be read.
size_t residentBytes();
// The process's peak resident memory so far, in megabytes.
double peakResidentMb();

// The two sides of a ratio, timed one after the other in every iteration of one run; their wall
// and thread CPU times add up here.
struct SideBySide {
    double firstCpu = 0, firstWall = 0, secondCpu = 0, secondWall = 0;

    void time(const std::function<void()>& first, const std::function<void()>& second);
    // Counters <first>_ms and <second>_ms (mean wall times over the iterations), wall_ratio and
    // cpu_ratio (first / second).
    void report(benchmark::State& state, const std::string& first, const std::string& second) const;
};

// Calls of the global operator new so far (every benchmark program counts them: the counting
// operator new is in bench/support/Allocations.cpp).
size_t allocationCount();

// --- Tile picture files ----------------------------------------------------------------------

// The colours of the generated pictures' palettes.
constexpr int kPaletteColours = 24;

// The palette part of a picture file: kPaletteColours colours numbered from 1.
std::string paletteText();
// side x side cells in diagonal bands of the palette's colours, and the palette; with holes,
// some cells scattered over the picture are empty (0).
std::string bandedPicture(int side, bool holes);

// --- The game, headless ----------------------------------------------------------------------

// An EGL context as the surface of a 720 x 1280 view (fixed width), a fresh writable directory
// under /tmp, the application's assets (built and checked-in), no notch, and the settings store
// and game data reloaded from the writable directory. Made once per program; shutDown() before
// the program's statics go, because the scenes' destructors reach the game's singletons.
struct GameEnvironment {
    std::unique_ptr<engine::EglContext> context;
    std::string dir;  // the writable directory, ending in '/'; empty when it could not be made

    // `name` names the view and the temporary directory; the context's pbuffer is
    // surfaceWidth x surfaceHeight pixels.
    GameEnvironment(const std::string& name, int surfaceWidth, int surfaceHeight);

    // False, with the benchmark marked skipped, when there is no context or writable directory.
    bool usable(benchmark::State& state) const;
    // Writes a file into the writable directory and returns its path.
    std::string write(const std::string& name, const std::string& text) const;
    // Ends the director (its scenes go) and removes the writable directory.
    void shutDown();
};

// One frame step of 1/60 s.
void frame();
// A new tile picture scene made the running one, with the picture file opened into it; `opened`
// (when given) tells whether the picture opened.
GameMainScene* runPicture(const std::string& file, const std::string& saveName, bool* opened = nullptr);
// Replaces the running scene with an empty one and lets the old one go.
void releaseScenes();
// The timed body of a capture benchmark: `capture` (true when its PNG was written), finished with
// glFinish, then an untimed frame step for its completion; skipped with an error when a capture
// was not written.
void timeCaptures(benchmark::State& state, const std::function<bool()>& capture);

// --- Timelapse frames ------------------------------------------------------------------------

// A frame buffer of its own that timelapse frames are pulled into, as the desktop host binds one
// around each drawFrame call. `videoFrame` is the scene's frame call: true once the video ended.
struct VideoTarget {
    std::unique_ptr<engine::direct::FrameBuffer> buffer;
    std::function<bool()> videoFrame;

    // A side x side target; no target (invalid) without a GL context.
    VideoTarget(int side, std::function<bool()> frameCall);
    ~VideoTarget();
    bool valid() const;
    // One frame call into the target, finished with glFinish; true when the video has ended.
    bool pull();
    // Pulls frames until the video ends (the next pull starts a new one).
    void endVideo();
};

// The timed body of a frame benchmark: `rewind` (the video placed at the frame to measure), then a
// pull, every iteration; counter allocs_per_frame, the operator new calls a frame made. The
// video still runs afterwards (endVideo ends it).
void timeVideoFrames(benchmark::State& state, VideoTarget& target, const std::function<void()>& rewind);
// The reference of the frame benchmarks: bind the target and clear it white, finished.
void timeClearTarget(benchmark::State& state, VideoTarget& target);

// Runs the benchmarks the command line asks for, then `shutDown`; the program's exit status.
int runBenchmarks(int argc, char** argv, void (*shutDown)());

}  // namespace bench
