#pragma once
// A camera orbiting round a node, in 2D: the node turns in depth like a card being flipped.
//
// The 3D look is approximated by foreshortening. A camera at polar angle z (degrees from the
// axis through the screen) and azimuth x (degrees round it) sees the node squeezed by cos(z)
// along the azimuth's direction: with x = 0 the node turns about its vertical axis and its x
// scale follows cos(z), with x = 90 it turns about its horizontal axis and its y scale does. A
// negative cosine shows the node mirrored (its back). Other azimuths split the squeeze between
// the two scales (the diagonal part, which would need a skew, is dropped). There is no
// perspective, so the radius and its change are kept but do not show.
//
// The squeeze multiplies the node's own scale, taken when the first orbit starts. An orbit that
// ends with the node squeezed or mirrored (say 0 to 90 degrees, before a second orbit from 270 to
// 360 shows the other face) hands the node's own scale on to the next orbit on that node, so a
// flip in two halves restores the node exactly. Other scale actions running at the same time on
// the same node fight with it.
#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace engine {

class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    bool init(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
              float deltaAngleX);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    OrbitCamera* clone() const override;
    // The same orbit run backwards.
    OrbitCamera* reverse() const override;

    // The factors on the node's own x and y scales for a camera at the given angles (degrees).
    static Vec2 foreshortening(float angleZ, float angleX);

private:
    float radius_ = 0, deltaRadius_ = 0;
    float angleZ_ = 0, deltaAngleZ_ = 0;
    float angleX_ = 0, deltaAngleX_ = 0;
    Vec2 ownScale_{1, 1};
    Vec2 lastFactors_{1, 1};
    bool updated_ = false;
};

}  // namespace engine
