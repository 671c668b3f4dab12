/*
 * Turns the catalogue's JSON text into variant records, indexed by object and by variant name.
 * init reads the asset and hands its text to initWithText, which passes each variant to
 * createObject, which passes each layer to createLayer. Each step returns nothing for an element
 * it cannot use, so the caller drops that element and goes on with the next. The two maps hold
 * separate copies of a variant. A reload clears both, which ends the life of pointers and
 * references got from findNode and variantsOf.
 */
#include "room/RoomNode.h"

#include "qelCore/base/AssetReader.h"

namespace qel {

namespace {

// The string member, or nothing when it is absent or not a string.
std::optional<std::string> stringMember(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return std::nullopt;
    // The length is passed along so that a string with a zero character inside is kept whole.
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

float numberMember(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsNumber() ? static_cast<float>(it->value.GetDouble()) : 0.0f;
}

// The array member, or null when it is absent or of another type.
const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

std::optional<RoomObj> createLayer(const rapidjson::Value& layer) {
    if (!layer.IsObject()) return std::nullopt;
    std::optional<std::string> name = stringMember(layer, "name");
    std::optional<std::string> tex = stringMember(layer, "tex");
    if (!name || !tex) return std::nullopt;
    RoomObj obj;
    obj.name = std::move(*name);
    obj.tex = std::move(*tex);
    obj.x = numberMember(layer, "x");
    obj.y = numberMember(layer, "y");
    return obj;
}

// Gives variantsOf something lasting to refer to when the object is unknown.
const std::vector<RoomNode>& noVariants() {
    static const std::vector<RoomNode> none;
    return none;
}

}  // namespace

// Object "sofa" with variant "sofa_red" gives "rooms/objs/sofa/sofa_red/". The closing slash
// matters, since file names are appended directly.
std::string RoomNode::folder() const { return "rooms/objs/" + object + "/" + name + "/"; }

void RoomNodeManager::init() {
    std::optional<std::string> text = cc::readAssetFile(kCatalogueFile);
    initWithText(text ? *text : std::string());
}

void RoomNodeManager::initWithText(const std::string& text) {
    // Cleared before the parse, so a text that fails leaves no records of the previous one.
    objects.clear();
    nodes.clear();
    entryNames.clear();
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) return;
    for (const rapidjson::Value& entry : doc.GetArray()) {
        if (!entry.IsObject()) continue;
        std::optional<std::string> name = stringMember(entry, "name");
        if (!name) continue;
        entryNames.push_back(*name);
        std::vector<RoomNode> variants;
        if (const rapidjson::Value* list = arrayMember(entry, "objs")) {
            for (const rapidjson::Value& v : list->GetArray()) {
                std::optional<RoomNode> node = createObject(*name, v);
                if (!node) continue;
                // The copy must come before the move on the next line, which empties the record.
                nodes[node->name] = *node;
                variants.push_back(std::move(*node));
            }
        }
        // An object without usable variants still gets an entry, with an empty list. A repeated
        // object name replaces the list here, but the variants of its first list stay in nodes.
        objects[*name] = std::move(variants);
    }
}

std::optional<RoomNode> RoomNodeManager::createObject(const std::string& objectName, const rapidjson::Value& v) {
    if (!v.IsObject()) return std::nullopt;
    std::optional<std::string> tex = stringMember(v, "tex");
    std::optional<std::string> name = stringMember(v, "name");
    if (!tex || !name) return std::nullopt;
    RoomNode node;
    node.tex = std::move(*tex);
    node.name = std::move(*name);
    node.object = objectName;
    auto gold = v.FindMember("gold");
    // Only a JSON integer that fits 32 bits counts: 100 is kept, 100.0 and "100" become 0.
    node.gold = gold != v.MemberEnd() && gold->value.IsInt() ? gold->value.GetInt() : 0;
    node.discount = numberMember(v, "discount");
    auto ad = v.FindMember("ad");
    node.adUnlock = ad != v.MemberEnd() && ad->value.IsTrue();
    if (const rapidjson::Value* rooms = arrayMember(v, "rooms")) {
        for (const rapidjson::Value& room : rooms->GetArray()) {
            if (room.IsString()) node.rooms.emplace(room.GetString(), room.GetStringLength());
        }
    }
    if (const rapidjson::Value* layers = arrayMember(v, "objs")) {
        for (const rapidjson::Value& layer : layers->GetArray()) {
            // The place in this vector becomes the z order, so a dropped layer moves the later
            // ones down by one.
            if (std::optional<RoomObj> obj = createLayer(layer)) node.layers.push_back(std::move(*obj));
        }
    }
    return node;
}

const RoomNode* RoomNodeManager::findNode(const std::string& variantName) const {
    auto it = nodes.find(variantName);
    return it == nodes.end() ? nullptr : &it->second;
}

const std::vector<RoomNode>& RoomNodeManager::variantsOf(const std::string& objectName) const {
    auto it = objects.find(objectName);
    return it == objects.end() ? noVariants() : it->second;
}

}  // namespace qel
