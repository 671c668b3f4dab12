/*
 * Squeezes a node by scaling it: each update turns the two camera angles into a factor per axis
 * and applies them to the node's own scale, not to the scale now showing. A list shared by the
 * orbits carries that own scale from one to the next: stop() files it when the last factors leave
 * the node squeezed or mirrored, and startWithTarget() takes it out again for the same node.
 */
#include "engine/actions/ActionCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Node.h"

namespace engine {
namespace {

// Nodes that an orbit left squeezed or mirrored, with their own scale, for the next orbit on
// them. The entry holds the node; one that nothing else holds any more is dropped on the next
// look-up.
struct TurnedNode {
    RefPtr<Node> node;
    Vec2 ownScale;
};

std::vector<TurnedNode>& turnedNodes() {
    static std::vector<TurnedNode> nodes;
    return nodes;
}

void dropForgottenNodes() {
    auto& nodes = turnedNodes();
    // Move the entries out before letting go: releasing a node runs its destructor.
    std::vector<TurnedNode> forgotten;
    for (auto& e : nodes)
        if (e.node->referenceCount() == 1) forgotten.push_back(std::move(e));
    // The move above left these entries with a null node, which tells them from the ones to keep.
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(), [](const TurnedNode& e) { return !e.node; }), nodes.end());
}

constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;

}  // namespace

Vec2 OrbitCamera::foreshortening(float angleZ, float angleX) {
    const double squeeze = std::cos(angleZ * kDegToRadD);
    // The two squares add up to 1, so at angleZ 0 the factors are (1, 1) for any azimuth. At
    // angleZ 60 the squeeze is 0.5: angleX 0 gives (0.5, 1), 45 gives (0.75, 0.75).
    const double c = std::cos(angleX * kDegToRadD), s = std::sin(angleX * kDegToRadD);
    return Vec2(static_cast<float>(c * c * squeeze + s * s), static_cast<float>(s * s * squeeze + c * c));
}

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    return createWithInit<OrbitCamera>(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
}

bool OrbitCamera::init(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                       float deltaAngleX) {
    radius_ = radius;
    deltaRadius_ = deltaRadius;
    angleZ_ = angleZ;
    deltaAngleZ_ = deltaAngleZ;
    angleX_ = angleX;
    deltaAngleX_ = deltaAngleX;
    return initWithDuration(duration);
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Until the first update lastFactors_ may hold values of an earlier run, which stop() must not
    // judge by.
    updated_ = false;
    if (!target) return;
    dropForgottenNodes();
    auto& nodes = turnedNodes();
    auto it = std::find_if(nodes.begin(), nodes.end(), [target](const TurnedNode& e) { return e.node == target; });
    if (it != nodes.end()) {
        // The scale showing now still has the last orbit's squeeze in it; after 0 to 90 degrees it
        // is about 0, and the own scale can't be worked out from it.
        ownScale_ = it->ownScale;
        TurnedNode entry = std::move(*it);  // released after the erase, while the list is sound
        nodes.erase(it);
    } else {
        ownScale_ = Vec2(target->getScaleX(), target->getScaleY());
    }
}

void OrbitCamera::update(float t) {
    if (!target_) return;
    lastFactors_ = foreshortening(angleZ_ + deltaAngleZ_ * t, angleX_ + deltaAngleX_ * t);
    updated_ = true;
    target_->setScale(ownScale_.x * lastFactors_.x, ownScale_.y * lastFactors_.y);
}

void OrbitCamera::stop() {
    constexpr float kFlat = 1e-5f;
    // A full turn ends at factors of 1 within rounding and needs no entry.
    if (target_ && updated_ && (std::fabs(lastFactors_.x - 1) > kFlat || std::fabs(lastFactors_.y - 1) > kFlat)) {
        auto& nodes = turnedNodes();
        Node* target = target_;
        auto it = std::find_if(nodes.begin(), nodes.end(), [target](const TurnedNode& e) { return e.node == target; });
        if (it != nodes.end())
            it->ownScale = ownScale_;
        else
            nodes.push_back({target_, ownScale_});
    }
    // Clears target_, so it has to come after the entry is filed.
    ActionInterval::stop();
}

OrbitCamera* OrbitCamera::clone() const {
    return create(duration_, radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_);
}

OrbitCamera* OrbitCamera::reverse() const {
    return create(duration_, radius_ + deltaRadius_, -deltaRadius_, angleZ_ + deltaAngleZ_, -deltaAngleZ_,
                  angleX_ + deltaAngleX_, -deltaAngleX_);
}

}  // namespace engine
