/*
 * Turns the text form of a path into its list of points. The text is cut into points and each
 * point into fields, which a cursor hands out one by one, so the order of the reads in the parser
 * is the format itself. The number of fields is checked before the cursor starts, because the
 * cursor relies on it and tests no bounds. The last field is cut once more into events.
 */
#include "qelCore/component/editorData/PathData.h"

#include "qelCore/base/Tools.h"

namespace cc {

namespace {

// Reads the fields of one point in the text form's order.
class FieldCursor {
public:
    // Keeps a reference, so the fields must outlive the cursor.
    explicit FieldCursor(const std::vector<std::string>& fields) : fields_(fields) {}

    const std::string& text() { return fields_[next_++]; }
    int integer() { return Tools::toInt(text()); }
    float number() { return Tools::toFloat(text()); }
    bool flag() { return integer() == 1; }
    engine::Vec2 vec2() {
        const float x = number();
        return {x, number()};
    }
    engine::Vec3 vec3() {
        const float x = number();
        const float y = number();
        return {x, y, number()};
    }

private:
    const std::vector<std::string>& fields_;
    size_t next_ = 0;
};

std::vector<EventData> parseEvents(const std::string& field) {
    const std::vector<std::string> pieces = Tools::split(field, '#');
    std::vector<EventData> events;
    // A partial event drops the whole list, not just its tail: 10 pieces give two events, 11 give
    // none.
    if (pieces.size() % 5 != 0) return events;
    for (size_t i = 0; i + 5 <= pieces.size(); i += 5) {
        EventData e;
        e.type = static_cast<float>(Tools::toInt(pieces[i]));
        e.name = pieces[i + 1];
        e.param = Tools::toInt(pieces[i + 2]);
        e.value = Tools::toFloat(pieces[i + 3]);
        e.text = pieces[i + 4];
        events.push_back(std::move(e));
    }
    return events;
}

}  // namespace

void PathData::parseStringToPathPointData(const std::string& text) {
    points.clear();
    for (const std::string& piece : Tools::split(text, '|')) {
        const std::vector<std::string> fields = Tools::split(piece, '&');
        // The reads below take exactly 48 fields, the events last, so a new field has to change
        // both the constant and the reads.
        if (fields.size() != PathPointData::kTextFieldCount) continue;
        FieldCursor in(fields);
        PathPointData p;
        p.kind = in.integer();
        p.duration = in.number();
        p.durationSpread = in.number();
        p.moveEase = in.integer();
        p.end = in.vec3();
        p.endSpread = in.vec3();
        p.control1 = in.vec3();
        p.control1Spread = in.vec3();
        p.control2 = in.vec3();
        p.control2Spread = in.vec3();
        p.rotateRelative = in.flag();
        p.rotateEnabled = in.flag();
        p.rotateEase = in.integer();
        p.rotation = in.vec3();
        p.rotationSpread = in.vec3();
        p.scaleRelative = in.flag();
        p.scaleEnabled = in.flag();
        p.scaleEase = in.integer();
        p.scale = in.vec3();
        p.scaleSpread = in.vec3();
        p.skewRelative = in.flag();
        p.skewEnabled = in.flag();
        p.skewEase = in.integer();
        p.skew = in.vec2();
        p.skewSpread = in.vec2();
        p.events = parseEvents(in.text());
        points.push_back(std::move(p));
    }
}

}  // namespace cc
