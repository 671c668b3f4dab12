/*
 * Places the visible children in two passes: the first divides them into lines by their scaled
 * extents, the second positions each line from its total length and thickness. Both work with
 * extents along and across the direction, so rows and columns share the code up to the final
 * position.
 */
#include "qelCore/ui/controls/UIFlowLayoutPanel.h"

#include <cmath>
#include <vector>

namespace cc {

bool UIFlowLayoutPanel::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        const UIProperties& p = data_->props;
        vertical_ = p.getString("direction") == "vertical";
        spacing_ = p.getFloat("spacing", 0);
        lineSpacing_ = p.getFloat("lineSpacing", 0);
        const std::string a = p.getString("align", "center");
        align_ = a == "start" ? 0 : (a == "end" ? 2 : 1);
        wrap_ = p.getBool("wrap", false);
    }
    return true;
}

void UIFlowLayoutPanel::doLayout() {
    // Positions follow the order of the child list, so it has to be sorted before it is read.
    sortAllChildren();
    struct Item {
        engine::Node* node;
        float along, across;  // extents
    };
    std::vector<std::vector<Item>> lines(1);
    const engine::Size size = getContentSize();
    const float room = vertical_ ? size.height : size.width;
    float used = 0;
    for (engine::Node* child : getChildren()) {
        if (!child->isVisible()) continue;
        const engine::Size cs = child->getContentSize();
        const float w = cs.width * std::fabs(child->getScaleX());
        const float h = cs.height * std::fabs(child->getScaleY());
        Item item{child, vertical_ ? h : w, vertical_ ? w : h};
        const float need = (lines.back().empty() ? 0 : spacing_) + item.along;
        // The first item of a line is accepted even when it exceeds the room, so no line stays
        // empty. With room 100, spacing 10 and items of 40, the second brings used to 90; the
        // third needs 50 more and opens a new line.
        if (wrap_ && !lines.back().empty() && used + need > room) {
            lines.emplace_back();
            used = 0;
        }
        used += lines.back().empty() ? item.along : spacing_ + item.along;
        lines.back().push_back(item);
    }
    // Lines stack from the top (rows) or from the left (columns).
    float lineStart = 0;
    for (const auto& line : lines) {
        float length = 0, thickness = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            length += line[i].along + (i ? spacing_ : 0);
            thickness = std::max(thickness, line[i].across);
        }
        // With room 300 and a line of 200 the cursor starts at 0, 50 or 100.
        float cursor = align_ == 0 ? 0 : (align_ == 1 ? (room - length) * 0.5f : room - length);
        for (const Item& item : line) {
            engine::Node* n = item.node;
            const engine::Vec2 a = n->getAnchorPoint();
            if (!vertical_) {
                // A lone line is centred across the panel. The anchor term shifts the position so
                // that the item's middle, wherever its anchor is, lies on the line's centre.
                const float lineCentre = lines.size() == 1 ? size.height * 0.5f : size.height - lineStart - thickness * 0.5f;
                n->setPosition({cursor + a.x * item.along, lineCentre + (a.y - 0.5f) * item.across});
            } else {
                // Columns run from the top down.
                const float lineCentre = lines.size() == 1 ? size.width * 0.5f : lineStart + thickness * 0.5f;
                const float top = size.height - cursor;
                n->setPosition({lineCentre + (a.x - 0.5f) * item.across, top - item.along + a.y * item.along});
            }
            cursor += item.along + spacing_;
        }
        lineStart += thickness + lineSpacing_;
    }
}

}  // namespace cc
