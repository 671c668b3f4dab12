#include "engine/render/OutlineTracer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/Image.h"

namespace engine {

namespace {

// A pixel corner in image coordinates (x right, y down); corners run 0..width and 0..height.
struct Corner {
    int32_t x, y;
};
using Ring = std::vector<Corner>;

// Directions along the pixel borders, as bits of a corner's outgoing border edges.
enum Dir : int { kRight = 0, kDown = 1, kLeft = 2, kUp = 3 };
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

std::vector<uint8_t> opaqueMask(const Image& image, float threshold) {
    const size_t count = size_t(image.width()) * size_t(image.height());
    std::vector<uint8_t> mask(count, 1);
    if (!image.hasAlpha()) return mask;
    uint8_t opaque[256];
    for (int a = 0; a < 256; ++a) opaque[a] = float(a) / 255.0f > threshold ? 1 : 0;
    const uint8_t* px = image.data();
    for (size_t i = 0; i < count; ++i) mask[i] = opaque[px[4 * i + 3]];
    return mask;
}

// The mask grown by r pixels in every direction (a square of 2r + 1 around each opaque pixel),
// within the image: two passes, along the rows and then the columns.
std::vector<uint8_t> grown(const std::vector<uint8_t>& mask, int w, int h, int r) {
    if (r <= 0) return mask;
    std::vector<uint8_t> rows(mask.size(), 0), out(mask.size(), 0);
    for (int y = 0; y < h; ++y) {
        int last = -1 - r;  // the nearest opaque pixel at or left of x, then right of it
        for (int x = 0; x < w; ++x) {
            if (mask[size_t(y) * w + x]) last = x;
            if (x - last <= r) rows[size_t(y) * w + x] = 1;
        }
        last = w + r;
        for (int x = w - 1; x >= 0; --x) {
            if (mask[size_t(y) * w + x]) last = x;
            if (last - x <= r) rows[size_t(y) * w + x] = 1;
        }
    }
    // Down the columns, a row at a time so that memory is read in order.
    std::vector<int> last(size_t(w), -1 - r);
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = &rows[size_t(y) * w];
        uint8_t* o = &out[size_t(y) * w];
        for (int x = 0; x < w; ++x) {
            if (in[x]) last[x] = y;
            o[x] = y - last[x] <= r;
        }
    }
    std::fill(last.begin(), last.end(), h + r);
    for (int y = h - 1; y >= 0; --y) {
        const uint8_t* in = &rows[size_t(y) * w];
        uint8_t* o = &out[size_t(y) * w];
        for (int x = 0; x < w; ++x) {
            if (in[x]) last[x] = y;
            o[x] |= last[x] - y <= r;
        }
    }
    return out;
}

// The border edges leaving every corner. Each runs with its opaque pixel on the same hand: along
// the top of a pixel to the left, down its left side, along its bottom to the right, up its right
// side.
std::vector<uint8_t> borderEdges(const std::vector<uint8_t>& mask, int w, int h) {
    const size_t stride = size_t(w) + 1;
    std::vector<uint8_t> out(stride * (size_t(h) + 1), 0);
    // Rows with a clear pixel at each end and clear rows above and below the image, so every
    // pixel has four neighbours to look at; masks hold 0 or 1.
    const size_t padded = size_t(w) + 2;
    std::vector<uint8_t> above(padded, 0), here(padded, 0), below(padded, 0);
    auto load = [&](std::vector<uint8_t>& into, int y) {
        if (y < 0 || y >= h) {
            std::fill(into.begin(), into.end(), 0);
        } else {
            std::copy(mask.begin() + long(y) * w, mask.begin() + long(y + 1) * w, into.begin() + 1);
        }
    };
    load(here, 0);
    load(below, 1);
    for (int y = 0; y < h; ++y) {
        uint8_t* top = &out[size_t(y) * stride];  // corners along the row's top edge
        uint8_t* bottom = top + stride;           // and along its bottom edge
        const uint8_t* a = above.data() + 1;
        const uint8_t* c = here.data() + 1;
        const uint8_t* b = below.data() + 1;
        for (int x = 0; x < w; ++x) {
            const unsigned on = c[x];
            top[x + 1] |= uint8_t((on & (a[x] ^ 1u)) << kLeft);
            top[x] |= uint8_t((on & (c[x - 1] ^ 1u)) << kDown);
            bottom[x] |= uint8_t((on & (b[x] ^ 1u)) << kRight);
            bottom[x + 1] |= uint8_t((on & (c[x + 1] ^ 1u)) << kUp);
        }
        above.swap(here);
        here.swap(below);
        load(below, y + 2);
    }
    return out;
}

// The way on from a corner reached going d, or -1 when the corner has no edge out.
int nextDir(uint8_t out, int d) {
    if (!out) return -1;
    // Two borders cross where two opaque pixels touch only at this corner: keep to the pixel being
    // followed by turning towards it, so the two pixels stay apart.
    const int towardsPixel = (d + 3) & 3;
    if ((out & (out - 1)) && (out & (1 << towardsPixel))) return towardsPixel;
    for (int k = 0; k < 4; ++k) {
        if (out & (1 << k)) return k;
    }
    return -1;
}

// Every closed border as the ring of its corners (where the direction changes).
std::vector<Ring> traceRings(const std::vector<uint8_t>& edges, int w) {
    const size_t stride = size_t(w) + 1;
    std::vector<uint8_t> left = edges;
    // A corner has at most two edges out.
    const size_t total = 2 * edges.size();
    std::vector<Ring> rings;
    for (size_t at = 0; at < left.size(); ++at) {
        if (!left[at]) continue;
        const int x = int(at % stride), y = int(at / stride);
        {
            uint8_t& here = left[at];
            while (here) {
                const int startDir = __builtin_ctz(here);
                Ring ring{{x, y}};
                int cx = x, cy = y, d = startDir;
                // Each edge is followed once; the bound only guards against a border that never closes.
                for (size_t step = 0; step <= total; ++step) {
                    left[size_t(cy) * stride + cx] &= uint8_t(~(1 << d));
                    cx += kDx[d];
                    cy += kDy[d];
                    const int nd = nextDir(edges[size_t(cy) * stride + cx], d);
                    if (nd < 0) break;
                    if (cx == x && cy == y && nd == startDir) {
                        if (d == startDir) ring.erase(ring.begin());  // the start was no corner
                        break;
                    }
                    if (nd != d) ring.push_back({cx, cy});
                    d = nd;
                }
                if (ring.size() >= 3) rings.push_back(std::move(ring));
            }
        }
    }
    return rings;
}

int64_t doubleArea(const Ring& ring) {
    int64_t sum = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const Corner& a = ring[i];
        const Corner& b = ring[(i + 1) % n];
        sum += int64_t(a.x) * b.y - int64_t(b.x) * a.y;
    }
    return sum;
}

double distanceToSegment(Corner p, Corner a, Corner b) {
    const double abx = b.x - a.x, aby = b.y - a.y, apx = p.x - a.x, apy = p.y - a.y;
    const double len2 = abx * abx + aby * aby;
    double t = len2 > 0 ? (apx * abx + apy * aby) / len2 : 0;
    t = std::min(1.0, std::max(0.0, t));
    const double dx = apx - t * abx, dy = apy - t * aby;
    return std::sqrt(dx * dx + dy * dy);
}

// Ramer-Douglas-Peucker over a closed ring, split at its first corner and the corner farthest from
// it; an explicit stack, so long outlines need no deep recursion.
Ring simplify(const Ring& ring, double epsilon) {
    const size_t n = ring.size();
    if (epsilon <= 0 || n <= 3) return ring;
    size_t far = 1;
    double farDistance = -1;
    for (size_t i = 1; i < n; ++i) {
        const double dx = ring[i].x - ring[0].x, dy = ring[i].y - ring[0].y;
        if (dx * dx + dy * dy > farDistance) farDistance = dx * dx + dy * dy, far = i;
    }
    std::vector<uint8_t> keep(n, 0);
    keep[0] = keep[far] = 1;
    auto at = [&](size_t i) { return ring[i % n]; };
    std::vector<std::pair<size_t, size_t>> stack{{0, far}, {far, n}};
    while (!stack.empty()) {
        const auto [i, j] = stack.back();
        stack.pop_back();
        size_t best = 0;
        double bestDistance = epsilon;
        for (size_t k = i + 1; k < j; ++k) {
            const double d = distanceToSegment(at(k), at(i), at(j));
            if (d > bestDistance) bestDistance = d, best = k;
        }
        if (best == 0) continue;
        keep[best] = 1;
        stack.push_back({i, best});
        stack.push_back({best, j});
    }
    Ring out;
    for (size_t i = 0; i < n; ++i) {
        if (keep[i]) out.push_back(ring[i]);
    }
    // A ring that would vanish or turn over keeps its corners.
    const int64_t before = doubleArea(ring), after = doubleArea(out);
    if (out.size() < 3 || after == 0 || (after < 0) != (before < 0)) return ring;
    return out;
}

// A non-horizontal ring edge in the sprite's space (y up): x = x0 + (y - y0) * slope.
struct Edge {
    double y0, y1, x0, slope;
    double xAt(double y) const { return x0 + (y - y0) * slope; }
};

class Trapezoids {
public:
    Trapezoids(std::vector<Edge> edges, TracedOutline& out) : edges_(std::move(edges)), out_(out) {
        std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
        openByLeft_.assign(edges_.size(), -1);
    }

    void run(const std::vector<double>& ys) {
        size_t nextEdge = 0;
        for (size_t k = 0; k + 1 < ys.size(); ++k) {
            const double y0 = ys[k];
            active_.erase(std::remove_if(active_.begin(), active_.end(),
                                         [&](uint32_t e) { return edges_[e].y1 <= y0; }),
                          active_.end());
            for (; nextEdge < edges_.size() && edges_[nextEdge].y0 <= y0; ++nextEdge) {
                if (edges_[nextEdge].y1 > y0) active_.push_back(uint32_t(nextEdge));
            }
            slab(y0, ys[k + 1]);
        }
        for (const Open& t : open_) emit(t, top_);
    }

private:
    struct Open {
        uint32_t left, right;
        double y0;
    };
    // Crossing edges (rings that overlap after simplification) cut a slab at most this often.
    static constexpr int kMaxSplits = 64;

    void slab(double ya, double yb) {
        std::vector<std::pair<double, double>> work{{ya, yb}};
        int splits = 0;
        while (!work.empty()) {
            const auto [lo, hi] = work.back();
            work.pop_back();
            const double mid = (lo + hi) / 2;
            order_ = active_;
            std::sort(order_.begin(), order_.end(),
                      [&](uint32_t a, uint32_t b) { return edges_[a].xAt(mid) < edges_[b].xAt(mid); });
            double cut = 0;
            if (splits < kMaxSplits && findCrossing(lo, hi, cut)) {
                ++splits;
                work.push_back({cut, hi});
                work.push_back({lo, cut});
                continue;
            }
            fill(lo, hi);
        }
    }

    // Whether two neighbouring edges change places inside (lo, hi); cut is where.
    bool findCrossing(double lo, double hi, double& cut) const {
        for (size_t i = 0; i + 1 < order_.size(); ++i) {
            const Edge& a = edges_[order_[i]];
            const Edge& b = edges_[order_[i + 1]];
            const bool swapped = a.xAt(lo) > b.xAt(lo) + 1e-9 || a.xAt(hi) > b.xAt(hi) + 1e-9;
            if (!swapped || a.slope == b.slope) continue;
            const double y = (b.x0 - a.x0 + a.y0 * a.slope - b.y0 * b.slope) / (a.slope - b.slope);
            if (y - lo > 1e-6 && hi - y > 1e-6) {
                cut = y;
                return true;
            }
        }
        return false;
    }

    // Pairs the edges left to right (even-odd: inside between the first and second, ...) and
    // continues the trapezoids of the slab below that lie between the same two edges.
    void fill(double lo, double hi) {
        next_.clear();
        for (size_t i = 0; i + 1 < order_.size(); i += 2) {
            const uint32_t l = order_[i], r = order_[i + 1];
            const int32_t o = openByLeft_[l];
            if (o >= 0 && open_[size_t(o)].right == r) {
                next_.push_back(open_[size_t(o)]);
                open_[size_t(o)].right = kTaken;
            } else {
                next_.push_back(Open{l, r, lo});
            }
        }
        for (const Open& t : open_) {
            openByLeft_[t.left] = -1;
            if (t.right != kTaken) emit(t, lo);
        }
        open_.swap(next_);
        for (size_t i = 0; i < open_.size(); ++i) openByLeft_[open_[i].left] = int32_t(i);
        top_ = hi;
    }

    void emit(const Open& t, double y1) {
        const Edge& l = edges_[t.left];
        const Edge& r = edges_[t.right];
        const Vec2 l0(float(l.xAt(t.y0)), float(t.y0)), r0(float(r.xAt(t.y0)), float(t.y0));
        const Vec2 l1(float(l.xAt(y1)), float(y1)), r1(float(r.xAt(y1)), float(y1));
        addTriangle(l0, r0, r1);
        addTriangle(l0, r1, l1);
    }

    void addTriangle(Vec2 a, Vec2 b, Vec2 c) {
        const double cross = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        if (!(cross > 0)) return;  // zero width at this end of the trapezoid
        const uint32_t base = uint32_t(out_.vertices.size());
        out_.vertices.push_back(a);
        out_.vertices.push_back(b);
        out_.vertices.push_back(c);
        out_.indices.insert(out_.indices.end(), {base, base + 1, base + 2});
    }

    static constexpr uint32_t kTaken = 0xFFFFFFFFu;

    std::vector<Edge> edges_;
    TracedOutline& out_;
    std::vector<uint32_t> active_, order_;
    std::vector<Open> open_, next_;
    std::vector<int32_t> openByLeft_;
    double top_ = 0;
};

}  // namespace

double TracedOutline::area() const {
    double sum = 0;
    for (size_t t = 0; t < triangleCount(); ++t) {
        const Triangle tri = triangle(t);
        sum += ((double(tri.b.x) - tri.a.x) * (double(tri.c.y) - tri.a.y) -
                (double(tri.b.y) - tri.a.y) * (double(tri.c.x) - tri.a.x)) / 2;
    }
    return sum;
}

TracedOutline traceOutline(const Image& image, const OutlineTraceDef& def) {
    TracedOutline out;
    const int w = image.width(), h = image.height();
    out.size = Size(float(w), float(h));
    if (image.empty() || w <= 0 || h <= 0) return out;

    // Simplifying cuts corners by up to epsilon: the region is grown by that much first, so the
    // simplified outline still covers every opaque pixel.
    const int grow = def.epsilon > 0 ? int(std::ceil(std::min(def.epsilon, 4096.0f))) : 0;
    const std::vector<uint8_t> mask = grown(opaqueMask(image, def.alphaThreshold), w, h, grow);
    const std::vector<Ring> rings = traceRings(borderEdges(mask, w, h), w);
    std::vector<Edge> edges;
    std::vector<double> ys;
    for (const Ring& traced : rings) {
        const Ring ring = simplify(traced, def.epsilon);
        for (size_t i = 0, n = ring.size(); i < n; ++i) {
            // Image rows run down, the sprite's y up.
            const double ax = ring[i].x, ay = double(h) - ring[i].y;
            const double bx = ring[(i + 1) % n].x, by = double(h) - ring[(i + 1) % n].y;
            ys.push_back(ay);
            if (ay == by) continue;
            Edge e;
            e.y0 = std::min(ay, by);
            e.y1 = std::max(ay, by);
            e.x0 = ay < by ? ax : bx;
            e.slope = (ay < by ? bx - ax : ax - bx) / (e.y1 - e.y0);
            edges.push_back(e);
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Trapezoids(std::move(edges), out).run(ys);
    return out;
}

}  // namespace engine
