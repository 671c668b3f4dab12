/*
 * Checks the scene-graph node on small trees built inside each test: child order, lookup,
 * cascading colour and opacity, coordinate conversion, bounding boxes and child ownership. Nodes
 * come from Node::create() and are held by the autorelease pool, so raw pointers stay usable until
 * a drain. The fixture drains after each test, and the ownership test also drains in the middle,
 * so there the reference counts depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {
// Keeps nodes made in a test alive for its duration and drains the pool afterwards.
struct NodeTest : ::testing::Test {
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (Node* c : parent->getChildren()) out.push_back(c->getName());
    return out;
}
}  // namespace

TEST_F(NodeTest, ChildrenSortByZThenInsertion) {
    Node* root = Node::create();
    root->addChild(Node::create(), 1, "a");
    root->addChild(Node::create(), -1, "b");
    root->addChild(Node::create(), 1, "c");
    root->addChild(Node::create(), 0, "d");
    // Sorted by z: b (-1), d (0), then a and c, which share z 1 and keep the order in which they
    // were added.
    root->sortAllChildren();
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "d", "a", "c"}));

    // Reordering counts as a new arrival among equals.
    root->reorderChild(root->getChildByName("a"), 1);
    root->sortAllChildren();
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "d", "c", "a"}));
}

TEST_F(NodeTest, LookupByTagNameAndDepthFirst) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* deep = Node::create();
    deep->setName("x");
    a->addChild(deep);
    root->addChild(a, 0, 7);
    Node* laterX = Node::create();
    root->addChild(laterX, 0, "x");
    EXPECT_EQ(root->getChildByTag(7), a);
    // The search covers direct children: deep is also called "x" but sits one level down, under a,
    // so laterX is the match.
    EXPECT_EQ(root->getChildByName("x"), laterX);
    EXPECT_EQ(root->findDescendantByName("x"), deep);  // the first child's subtree comes first
    EXPECT_EQ(root->getChildByTag(99), nullptr);
}

TEST_F(NodeTest, ColourAndOpacityCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // no cascade yet
    parent->setCascadeOpacityEnabled(true);
    // The two opacities multiply as fractions of 255: 128 x 128 / 255 = 64.25, stored as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(255, 255, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    // A child added later picks up the cascaded values.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST_F(NodeTest, PointConversionThroughTransforms) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    child->setRotation(90);  // clockwise
    parent->addChild(child);

    // The child's anchor (5, 10) sits at the parent's (10, 10) = world (120, 70).
    Vec2 w = child->convertToWorldSpace(Vec2(5, 10));
    EXPECT_NEAR(w.x, 120, 1e-3);
    EXPECT_NEAR(w.y, 70, 1e-3);
    // One unit right of the anchor turns clockwise to one unit down, scaled by 2.
    w = child->convertToWorldSpace(Vec2(6, 10));
    EXPECT_NEAR(w.x, 120, 1e-3);
    // The offset (1, 0) from the anchor turns to (0, -1) and doubles to (0, -2), so y is 70 - 2 =
    // 68.
    EXPECT_NEAR(w.y, 68, 1e-3);
    Vec2 back = child->convertToNodeSpace(Vec2(120, 68));
    EXPECT_NEAR(back.x, 6, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);
    EXPECT_NEAR(child->convertToNodeSpaceAR(Vec2(120, 70)).x, 0, 1e-3);

    Rect box = child->getBoundingBox();  // rotated 90: 20 wide, 10 high around (10, 10)
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 10, 1e-3);
    EXPECT_NEAR(box.midX(), 10, 1e-3);
}

TEST_F(NodeTest, IgnoreAnchorPlacesBottomLeftCorner) {
    Node* n = Node::create();
    n->setContentSize(Size(10, 10));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    // The anchor, at half of the width 10, sits on x = 100, so the left edge is at 100 - 5 = 95.
    EXPECT_NEAR(n->getBoundingBox().minX(), 95, 1e-4);
    n->setIgnoreAnchorPointForPosition(true);
    EXPECT_NEAR(n->getBoundingBox().minX(), 100, 1e-4);
}

TEST_F(NodeTest, ParentRetainsChildrenAndReleasesOnRemoval) {
    Node* parent = Node::create();
    // Without this retain the drain below would free the parent. The child gets none, so after the
    // drain its one reference is the parent's.
    parent->retain();
    Node* child = Node::create();
    parent->addChild(child);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(child->referenceCount(), 1u);
    // Held here because the removal drops the parent's reference, which would otherwise be the
    // last, and the checks below still read the child.
    child->retain();
    parent->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->referenceCount(), 1u);
    child->release();
    parent->release();
}
