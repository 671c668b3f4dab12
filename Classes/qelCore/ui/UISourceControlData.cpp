/*
 * Turns the JSON of layouts and forms into plain data trees and answers typed lookups on a
 * control's extra fields. parseLayoutData makes a synthetic root and hands each entry to
 * parseControl, which recurses through the children and stores the fields that readValue accepts.
 * Bad input is handled locally: a missing field gets its default, and an unusable control or field
 * is dropped while its siblings stay. The conversion to int, float, flag, text or colour waits
 * until a getter is called, so one stored value can serve several types.
 */
#include "qelCore/ui/UISourceControlData.h"

#include <cmath>

#include "qelCore/base/JsonRead.h"
#include "qelCore/base/Tools.h"

namespace cc {
namespace {

// Bounds the recursion of parseControl, so a deeply nested file cannot exhaust the stack. Controls
// of a layout start at depth 1; those at depth 49 are dropped with their subtrees.
constexpr int kMaxTreeDepth = 48;

// Keeps stored numbers finite and within float range, because asFloat later narrows them with a
// plain cast, which is undefined for a double beyond that range. Infinity and NaN become 0, while
// 1e300 becomes 3.4e38.
double clampNumber(double v) {
    if (!std::isfinite(v)) return 0;
    if (v > 3.4e38) return 3.4e38;
    if (v < -3.4e38) return -3.4e38;
    return v;
}

// Returns false for null, for objects and for an array nested too deep, and the caller then leaves
// the value out. The outermost value has depth 0, so arrays may nest four levels; a fifth is
// rejected.
bool readValue(const rapidjson::Value& v, UIPropertyValue& out, int depth) {
    if (v.IsString()) {
        out.isText = true;
        out.text.assign(v.GetString(), v.GetStringLength());
        return true;
    }
    if (v.IsNumber()) {
        out.number = clampNumber(v.GetDouble());
        return true;
    }
    if (v.IsBool()) {
        out.number = v.GetBool() ? 1 : 0;
        return true;
    }
    if (v.IsArray() && depth < 4) {
        out.isList = true;
        for (auto& item : v.GetArray()) {
            UIPropertyValue p;
            // A rejected item leaves no gap, so later items move up: [1, null, 3] is stored as two
            // entries, 1 and 3.
            if (readValue(item, p, depth + 1)) out.list.push_back(std::move(p));
        }
        return true;
    }
    return false;
}

int asInt(const UIPropertyValue& v) { return v.isText ? Tools::toInt(v.text) : Tools::toInt(v.number); }
float asFloat(const UIPropertyValue& v) { return v.isText ? Tools::toFloat(v.text) : static_cast<float>(v.number); }

// Fills one control and then its subtree. False means that the caller must discard the control;
// this happens only for a non-object or excessive depth, since every field has a fallback.
bool parseControl(const rapidjson::Value& j, const std::string& layout, UISourceControlData& out, int depth) {
    if (!j.IsObject() || depth > kMaxTreeDepth) return false;
    out.type = json::getInt(j, "type", -1);
    out.name = json::getString(j, "name");
    out.layoutName = layout;
    out.position = json::toVec2(json::member(j, "pos"), {0, 0});
    out.size = json::toSize(json::member(j, "size"), {0, 0});
    // Negative sizes become 0, which the image code treats as no size given.
    if (out.size.width < 0) out.size.width = 0;
    if (out.size.height < 0) out.size.height = 0;
    out.anchor = json::toVec2(json::member(j, "anchor"), {0.5f, 0.5f});
    out.scale = json::toVec2(json::member(j, "scale"), {1, 1});
    out.rotation = json::getFloat(j, "rotation", 0);
    out.zOrder = json::getInt(j, "z", 0);
    out.tag = json::getInt(j, "tag", -1);
    out.visible = json::getBool(j, "visible", true);
    out.opacity = json::getInt(j, "opacity", 255);
    if (out.opacity < 0) out.opacity = 0;
    if (out.opacity > 255) out.opacity = 255;
    out.color = json::toColor3B(json::member(j, "color"), {255, 255, 255});
    out.alignH = parseHAlign(json::getString(j, "alignH"));
    out.alignV = parseVAlign(json::getString(j, "alignV"));
    out.touchEnabled = json::getBool(j, "touch", false);
    out.swallowTouches = json::getBool(j, "swallow", true);
    out.isTemplate = json::getBool(j, "template", false);
    out.image = json::getString(j, "image");
    out.text = json::getString(j, "text");
    out.font = json::getString(j, "font");
    out.fontSize = json::getFloat(j, "fontSize", 24);
    if (out.fontSize <= 0) out.fontSize = 24;
    out.textColor = json::toColor4B(json::member(j, "textColor"), {255, 255, 255, 255});
    if (const auto* props = json::member(j, "props"); props && props->IsObject()) {
        for (auto& m : props->GetObject()) {
            UIPropertyValue v;
            // The key is built with its explicit length because a JSON name may contain a zero
            // character. If a name occurs twice, the later usable value replaces the earlier one.
            if (readValue(m.value, v, 0)) out.props.set(std::string(m.name.GetString(), m.name.GetStringLength()), std::move(v));
        }
    }
    if (const auto* children = json::member(j, "children"); children && children->IsArray()) {
        for (auto& c : children->GetArray()) {
            UISourceControlData child;
            // The child is moved into the list only after its own subtree is complete, so a failed
            // parse leaves nothing behind in the parent.
            if (parseControl(c, layout, child, depth + 1)) out.children.push_back(std::move(child));
        }
    }
    return true;
}

}  // namespace

// --- properties ------------------------------------------------------------------------------

const UIPropertyValue* UIProperties::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// A list answers with its first item, so [7, 9] reads as 7; an empty list counts as absent and
// gives the default.
int UIProperties::getInt(const std::string& key, int def) const {
    const UIPropertyValue* v = find(key);
    if (!v) return def;
    if (v->isList) return v->list.empty() ? def : asInt(v->list.front());
    return asInt(*v);
}

float UIProperties::getFloat(const std::string& key, float def) const {
    const UIPropertyValue* v = find(key);
    if (!v) return def;
    if (v->isList) return v->list.empty() ? def : asFloat(v->list.front());
    return asFloat(*v);
}

// A text is true only when it is exactly "true" or "1"; other texts, such as "yes", give false and
// not the default. The default is for absent fields and lists, and a nonzero number such as 0.5 is
// true.
bool UIProperties::getBool(const std::string& key, bool def) const {
    const UIPropertyValue* v = find(key);
    if (!v || v->isList) return def;
    if (v->isText) return v->text == "true" || v->text == "1";
    return v->number != 0;
}

// Flags were stored as numbers, so they come back as the text of 1 or 0, not as "true" or "false".
std::string UIProperties::getString(const std::string& key, const std::string& def) const {
    const UIPropertyValue* v = find(key);
    if (!v || v->isList) return def;
    return v->isText ? v->text : Tools::numberText(v->number);
}

// A single value is returned as a list of one, so callers need no separate case; an absent field
// gives an empty list.
std::vector<float> UIProperties::getFloats(const std::string& key) const {
    std::vector<float> out;
    const UIPropertyValue* v = find(key);
    if (!v) return out;
    if (!v->isList) {
        out.push_back(asFloat(*v));
        return out;
    }
    for (auto& item : v->list) out.push_back(asFloat(item));
    return out;
}

// Needs at least three components and ignores those after the third. Each is limited to 0 to 255
// before the cast, which drops the fraction: [300, -5, 127.9] gives 255, 0, 127.
engine::Color3B UIProperties::getColor(const std::string& key, engine::Color3B def) const {
    std::vector<float> f = getFloats(key);
    if (f.size() < 3) return def;
    auto byte = [](float x) { return static_cast<uint8_t>(x < 0 ? 0 : (x > 255 ? 255 : x)); };
    return {byte(f[0]), byte(f[1]), byte(f[2])};
}

// --- control data ----------------------------------------------------------------------------

const UISourceControlData* UISourceControlData::findByName(const std::string& controlName) const {
    // The control itself is tested first, so searching a layout's root for the layout's name
    // returns the root. With duplicate names the first in child order wins. The pointer refers
    // into this tree and is valid only while the tree is unchanged.
    if (name == controlName) return this;
    for (const auto& c : children)
        if (const UISourceControlData* found = c.findByName(controlName)) return found;
    return nullptr;
}

HAlign parseHAlign(const std::string& t) {
    if (t == "left") return HAlign::Left;
    if (t == "right") return HAlign::Right;
    if (t == "center") return HAlign::Center;
    return HAlign::None;
}

VAlign parseVAlign(const std::string& t) {
    if (t == "top") return VAlign::Top;
    if (t == "bottom") return VAlign::Bottom;
    if (t == "center") return VAlign::Center;
    return VAlign::None;
}

// Fails only for a non-object or an entry without a name; on failure, out may already be partly
// written.
bool parseLayoutData(const rapidjson::Value& j, UILayoutData& out) {
    if (!j.IsObject()) return false;
    out.name = json::getString(j, "name");
    if (out.name.empty()) return false;
    out.size = json::toSize(json::member(j, "size"), {720, 1280});
    // One unusable dimension replaces both, so 0 x 1500 becomes 720 x 1280 and not a mix of the
    // two.
    if (out.size.width <= 0 || out.size.height <= 0) out.size = {720, 1280};
    // Starts from a fresh root so that a reused out keeps no children or fields from an earlier
    // parse.
    out.root = UISourceControlData();
    out.root.type = -1;
    out.root.name = out.name;
    out.root.layoutName = out.name;
    out.root.size = out.size;
    // Ordinary controls default to an anchor of 0.5, 0.5; the root is anchored at its corner
    // instead.
    out.root.anchor = {0, 0};
    if (const auto* controls = json::member(j, "controls"); controls && controls->IsArray()) {
        for (auto& c : controls->GetArray()) {
            UISourceControlData child;
            if (parseControl(c, out.name, child, 1)) out.root.children.push_back(std::move(child));
        }
    }
    return true;
}

bool parseFormData(const rapidjson::Value& j, UIFormData& out) {
    if (!j.IsObject()) return false;
    out.name = json::getString(j, "name");
    if (out.name.empty()) return false;
    // A form that names no layout uses the layout with its own name.
    out.layout = json::getString(j, "layout", out.name);
    out.modal = json::getBool(j, "modal", true);
    out.inAction = json::getInt(j, "inAction", -1);
    out.outAction = json::getInt(j, "outAction", -1);
    return true;
}

}  // namespace cc
