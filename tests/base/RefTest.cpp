/*
 * Watches a count of living objects to see when reference counting destroys them, and checks the
 * inverse of an affine matrix.
 */
#include <gtest/gtest.h>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

using namespace engine;

namespace {
struct Counted : Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};
int Counted::alive = 0;
}  // namespace

TEST(Ref, DeferredReleaseDropsUnretainedObjectsAtDrain) {
    Counted* kept = createWithInit<Counted>();
    Counted* dropped = createWithInit<Counted>();
    // This second reference outlasts the drain, which gives up the pool's one: the count falls to
    // 1 for this object and to 0 for the other.
    kept->retain();
    EXPECT_EQ(Counted::alive, 2);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    (void)dropped;
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, RefPtrRetainsAndReleases) {
    RefPtr<Counted> p = createWithInit<Counted>();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Counted::alive, 1);
    RefPtr<Counted> q = p;
    EXPECT_EQ(p->referenceCount(), 2u);
    p.reset();
    q.reset();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Math, AffineInverseUndoesTransform) {
    Mat4 m = Mat4::translation(10, -4) * Mat4::rotationZ(0.7f) * Mat4::scaling(2, 3);
    Vec2 p(5, 7);
    Vec2 back = m.inverseAffine().transformPoint(m.transformPoint(p));
    // The tolerance allows for float rounding in the rotation and its inverse.
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 7, 1e-4);
}
