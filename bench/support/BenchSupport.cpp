/*
 * Takes clock, memory and allocation readings around pieces of work and turns the differences into
 * benchmark counters, and sets up the engine headlessly for the programs that need it.
 * GameEnvironment makes the GL context, temporary folder and view; the scene helpers then work
 * through the shared Director, so they come after a usable environment and before its shutDown.
 * The text helpers generate the same picture for the same arguments, and the video helpers draw
 * into an off-screen buffer.
 */
#include "support/BenchSupport.h"

#include <GLES2/gl2.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/direct/FrameBuffer.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIScreen.h"
#include "shell/GameDataManager.h"
#include "tile/GameMainScene.h"

namespace bench {

namespace {

double clockSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

double threadCpuSeconds() { return clockSeconds(CLOCK_THREAD_CPUTIME_ID); }

double wallSeconds() { return clockSeconds(CLOCK_MONOTONIC); }

// The second field of statm is the resident size in pages, so 2,560 pages of 4,096 bytes give
// 10,485,760. A file that cannot be opened or parsed gives 0.
size_t residentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// The peak never falls within a process, so a later benchmark reports at least the figure of the
// earlier ones.
double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The middle reading ends the first part and starts the second. Sums build up over calls and
// report divides them by the iterations, so call this once per iteration. CPU time covers the
// calling thread only; work on other threads shows just in the wall time.
void SideBySide::time(const std::function<void()>& first, const std::function<void()>& second) {
    const double c0 = threadCpuSeconds(), w0 = wallSeconds();
    first();
    const double c1 = threadCpuSeconds(), w1 = wallSeconds();
    second();
    const double c2 = threadCpuSeconds(), w2 = wallSeconds();
    firstCpu += c1 - c0;
    firstWall += w1 - w0;
    secondCpu += c2 - c1;
    secondWall += w2 - w1;
}

// With 200 iterations, 3 s against 2 s of wall time gives 15 ms, 10 ms and a wall_ratio of 1.5. A
// ratio is 0 when the second part measured no time.
void SideBySide::report(benchmark::State& state, const std::string& first, const std::string& second) const {
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters[first + "_ms"] = firstWall / n * 1e3;
    state.counters[second + "_ms"] = secondWall / n * 1e3;
    state.counters["wall_ratio"] = secondWall > 0 ? firstWall / secondWall : 0;
    state.counters["cpu_ratio"] = secondCpu > 0 ? firstCpu / secondCpu : 0;
}

std::string paletteText() {
    std::string text = "line " + std::to_string(kPaletteColours) + "\n";
    char line[32];
    for (int k = 1; k <= kPaletteColours; ++k) {
        // Each channel wraps at 256: k = 5 gives 265, 485 and 755, hence 9, 229 and 243, written
        // as "#09E5F3FF 5".
        std::snprintf(line, sizeof line, "#%02X%02X%02XFF %d\n", (k * 53) % 256, (k * 97) % 256, (k * 151) % 256, k);
        text += line;
    }
    return text;
}

std::string bandedPicture(int side, bool holes) {
    std::string text = "line " + std::to_string(side) + " " + std::to_string(side) + "\n";
    text.reserve(size_t(side) * side * 4);
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            // Integer division by 11 holds a colour for three or four cells along a row, which
            // makes the bands. Adding 1 keeps 0 free for holes; in row 0 these fall at columns 0,
            // 97, 194 and so on.
            const int colour = (r * 7 + c * 3) / 11 % kPaletteColours + 1;
            text += (holes && (r * 31 + c * 17) % 97 == 0) ? "0" : std::to_string(colour);
            text += ' ';
        }
        text += '\n';
    }
    return text + paletteText();
}

// An early return leaves either context null or dir empty, which is how usable tells the two
// failures apart. The writable path is set before the two reloads, so they run with the new folder
// in place.
GameEnvironment::GameEnvironment(const std::string& name, int surfaceWidth, int surfaceHeight) {
    context = engine::EglContext::create(surfaceWidth, surfaceHeight);
    if (!context) return;
    std::string pattern = "/tmp/" + name + "_XXXXXX";
    const char* made = mkdtemp(pattern.data());
    if (!made) return;
    dir = std::string(made) + "/";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(dir);
    files->setAssetsPath(BENCH_ASSETS_DIR);
    files->setSearchPaths({BENCH_BUILD_ASSETS_DIR, BENCH_ASSETS_DIR});
    cc::UIScreen::setNotchQuery([] { return false; });
    engine::UserDefault::getInstance()->reload();
    qel::GameDataManager::getInstance()->reload();
    engine::GLView* view = engine::GLView::create(name);
    view->setSurface(context.get());
    view->setFrameSize(720, 1280);
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
    engine::Director::getInstance()->setOpenGLView(view);
}

bool GameEnvironment::usable(benchmark::State& state) const {
    if (!context) state.SkipWithError("no EGL context");
    else if (dir.empty()) state.SkipWithError("no writable directory");
    else return true;
    return false;
}

std::string GameEnvironment::write(const std::string& name, const std::string& text) const {
    engine::FileUtils::getInstance()->writeStringToFile(text, dir + name);
    return dir + name;
}

// Clearing dir makes usable return false from here on.
void GameEnvironment::shutDown() {
    engine::Director::getInstance()->end();
    if (!dir.empty()) engine::FileUtils::getInstance()->removeDirectory(dir);
    dir.clear();
}

void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }

// The scene is returned even when the picture did not open; only opened, which may be null, tells.
GameMainScene* runPicture(const std::string& file, const std::string& saveName, bool* opened) {
    GameMainScene* scene = GameMainScene::createScene();
    engine::Director::getInstance()->replaceScene(scene);
    const bool done = scene->initTileMap(file, saveName, false);
    if (opened) *opened = done;
    return scene;
}

void releaseScenes() {
    engine::Director::getInstance()->replaceScene(GameMainScene::createScene());
    frame();
    frame();
}

void timeCaptures(benchmark::State& state, const std::function<bool()>& capture) {
    bool written = true;
    for (auto _ : state) {
        // capture() stands left of && so that it still runs after an earlier failure, while one
        // failure keeps written false.
        written = capture() && written;
        glFinish();
        state.PauseTiming();
        frame();  // its completion
        state.ResumeTiming();
    }
    if (!written) state.SkipWithError("the capture was not written");
}

VideoTarget::VideoTarget(int side, std::function<bool()> frameCall)
    : buffer(std::make_unique<engine::direct::FrameBuffer>(side, side)), videoFrame(std::move(frameCall)) {}

VideoTarget::~VideoTarget() = default;

bool VideoTarget::valid() const { return buffer && buffer->valid() && videoFrame; }

// True means the video has ended, which endVideo waits for. glFinish puts the cost of drawing
// inside the caller's timing.
bool VideoTarget::pull() {
    buffer->bind();
    const bool done = videoFrame();
    buffer->unbind();
    glFinish();
    return done;
}

void VideoTarget::endVideo() {
    while (!pull()) {
    }
}

// rewind runs before the first allocation reading, so its time is counted but its allocations are
// not.
void timeVideoFrames(benchmark::State& state, VideoTarget& target, const std::function<void()>& rewind) {
    size_t frames = 0, allocated = 0;
    for (auto _ : state) {
        rewind();
        const size_t before = allocationCount();
        target.pull();
        allocated += allocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocated) / double(frames ? frames : 1);
}

// The same bind, unbind and glFinish as pull, with a plain clear in place of the video frame.
void timeClearTarget(benchmark::State& state, VideoTarget& target) {
    for (auto _ : state) {
        target.buffer->bind();
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        target.buffer->unbind();
        glFinish();
    }
}

// Initialize takes the flags it knows out of argv; anything left over ends the program with 1
// before a benchmark or shutDown runs.
int runBenchmarks(int argc, char** argv, void (*shutDown)()) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (shutDown) shutDown();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
