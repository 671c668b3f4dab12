#pragma once
// The room catalogue "rooms/objs/config.json": every room object with its variants, and every
// variant with its image layers.
//
//   qel::RoomNodeManager* catalogue = qel::RoomNodeManager::getInstance();   // loads it once
//   const qel::RoomNode* sofa = catalogue->findNode("sofa_red");             // by variant name
//   for (const qel::RoomNode& v : catalogue->variantsOf("sofa")) { ... }      // catalogue order
//
// The catalogue is a JSON array of objects {"name", "objs": [variant, ...]}; a variant is
// {"name", "tex", "gold", "discount", "ad", "rooms": [room, ...], "objs": [layer, ...]} and a
// layer {"name", "tex", "x", "y"}. Numbers are read as doubles and kept as floats ("gold" as a
// 32-bit integer); an absent number counts as 0, an absent "ad" as false, an absent array as
// empty. "name" and "tex" must be strings wherever they are listed: an object, variant or layer
// without them (or with another type) is left out, and so is an array element of another type.
// A text that does not parse, or whose root is not an array, leaves the catalogue empty.
//
// A variant's images lie in its folder "rooms/objs/" + object + "/" + variant + "/". Variant
// names are unique in the catalogue: the last of equal names wins in `nodes`; an object name
// listed twice keeps its second list of variants.
//
// Engine thread only; the records live until the process ends. Building a variant's nodes needs the
// GL context (its images become textures).
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "qelCore/base/SingletonT.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace qel {

// One image layer of a variant; its index in the variant is its z order in the variant's node.
struct RoomObj {
    float x = 0;
    float y = 0;
    std::string tex;   // image file, relative to the variant's folder
    std::string name;  // "tex" and "selector" are the room scene's touch targets

    // The layer's sprite, named after the layer, hidden and placed at (x, y): a polygon sprite
    // traced from the image's outline (epsilon 2, alpha threshold 0.05) for "tex" and "selector",
    // a plain sprite for any other layer. Null when the image folder + tex does not load.
    engine::Sprite* instantiate(const std::string& folder) const;
};

// One variant of a room object.
struct RoomNode {
    std::string tex;     // preview image file, relative to the variant's folder
    std::string name;    // variant name
    std::string object;  // the room object it belongs to
    int gold = 0;
    float discount = 0;
    bool adUnlock = false;
    std::set<std::string> rooms;  // the rooms in which the variant is offered
    std::vector<RoomObj> layers;  // catalogue order

    // "rooms/objs/" + object + "/" + name + "/".
    std::string folder() const;
    // An empty node named after the variant holding one sprite per layer, layer i at local z
    // order i (layers whose image does not load are left out). Deferred-release.
    engine::Node* instantiate() const;
};

class RoomNodeManager : public cc::SingletonT<RoomNodeManager> {
public:
    static constexpr const char* kCatalogueFile = "rooms/objs/config.json";

    // Loads the catalogue from the assets, replacing what was loaded before (the constructor runs
    // it; calling it again reloads, e.g. after the assets changed).
    void init();
    // The same from the catalogue's text.
    void initWithText(const std::string& text);

    // The variant built from one JSON variant object; nothing when it lacks a string "name" or
    // "tex".
    static std::optional<RoomNode> createObject(const std::string& objectName, const rapidjson::Value& variant);

    // The variant of that name, or null (the lookup adds nothing).
    const RoomNode* findNode(const std::string& variantName) const;
    // The variants of an object in catalogue order; empty for an unknown object.
    const std::vector<RoomNode>& variantsOf(const std::string& objectName) const;

    std::map<std::string, std::vector<RoomNode>> objects;  // object name -> its variants
    std::map<std::string, RoomNode> nodes;                 // variant name -> variant
    std::vector<std::string> entryNames;                   // object names in file order

private:
    friend class cc::SingletonT<RoomNodeManager>;
    RoomNodeManager() { init(); }
};

}  // namespace qel
