#pragma once
// Layout data: what "UI/uicontrol.bin" holds for each control of a layout, and what
// "UI/uiform.bin" holds for each form.
//
// A layout is a tree of controls. Each control has a type id (0 to 22), a short editor name
// ("or13", "bt2", "tb1"), the layout name it belongs to, its placement (position in its parent's
// designed space, size, anchor, alignment to the parent's edges), its look (image, text key, font,
// colours) and the type's own fields (props). Controls marked as templates are not built with
// their form; code stamps them with UIManager::createUIControlByName.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include <rapidjson/fwd.h>

namespace cc {

enum class HAlign { None, Left, Center, Right };
enum class VAlign { None, Bottom, Center, Top };

// One type-specific field: a number, a text, a flag (stored as a number) or a list of them.
struct UIPropertyValue {
    bool isText = false;
    double number = 0;
    std::string text;
    std::vector<UIPropertyValue> list;
    bool isList = false;
};

class UIProperties {
public:
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::string getString(const std::string& key, const std::string& def = {}) const;
    std::vector<float> getFloats(const std::string& key) const;
    engine::Color3B getColor(const std::string& key, engine::Color3B def = {}) const;

    void set(const std::string& key, UIPropertyValue v) { values_[key] = std::move(v); }
    size_t size() const { return values_.size(); }

private:
    const UIPropertyValue* find(const std::string& key) const;
    std::map<std::string, UIPropertyValue> values_;
};

struct UISourceControlData {
    int type = -1;  // -1: a form's root container
    std::string name;
    std::string layoutName;

    engine::Vec2 position;
    engine::Size size;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 scale{1, 1};
    float rotation = 0;
    int zOrder = 0;
    int tag = -1;
    bool visible = true;
    int opacity = 255;
    engine::Color3B color;
    HAlign alignH = HAlign::None;
    VAlign alignV = VAlign::None;

    bool touchEnabled = false;
    bool swallowTouches = true;
    bool isTemplate = false;

    std::string image;
    std::string text;  // a text key of the localized texts, or the text itself
    std::string font;
    float fontSize = 24;
    engine::Color4B textColor{255, 255, 255, 255};

    UIProperties props;
    std::vector<UISourceControlData> children;

    // This control or a descendant with that name, depth-first; null when none.
    const UISourceControlData* findByName(const std::string& controlName) const;
};
using UISourceControlDataPtr = std::shared_ptr<const UISourceControlData>;

struct UILayoutData {
    std::string name;
    engine::Size size{720, 1280};
    UISourceControlData root;  // type -1, named after the layout; children = the layout's controls
};
using UILayoutDataPtr = std::shared_ptr<const UILayoutData>;

struct UIFormData {
    std::string name;
    std::string layout;
    bool modal = true;    // opened as a pop-up, takes every touch that its controls leave
    int inAction = -1;    // game action run when the form is shown
    int outAction = -1;   // game action run by runOutAction
};

// Parsing of the two files' JSON (the file format is in tools/uidata/FORMATS.md).
bool parseLayoutData(const rapidjson::Value& json, UILayoutData& out);
bool parseFormData(const rapidjson::Value& json, UIFormData& out);
HAlign parseHAlign(const std::string& text);
VAlign parseVAlign(const std::string& text);

}  // namespace cc
