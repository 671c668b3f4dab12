/*
 * Loads the editor's game data from a JSON file into lookup tables and answers queries on them. A
 * cell is a list of atoms, each text or a number, addressed by table type, element and field;
 * conversion to the wanted type waits until a getter asks. Positions are the addresses, so
 * elements, fields and sounds that can't be read are kept as empty ones. A successful load also
 * passes the sound list to the sound manager. Variables can be changed later, which tells the
 * listener of that id.
 */
#include "qelCore/data/EditorDataManager.h"

#include <cmath>

#include "engine/core/Scheduler.h"
#include "qelCore/base/JsonRead.h"
#include "qelCore/base/Tools.h"
#include "qelCore/sound/SoundManager.h"

namespace cc {

int EditorAtom::asInt() const { return isText ? Tools::toInt(text) : Tools::toInt(number); }

float EditorAtom::asFloat() const {
    if (isText) return Tools::toFloat(text);
    // Converting a double beyond float's range is undefined, so 1e39, infinity and NaN give 0; the
    // bound lies just under the largest float, about 3.4028e38.
    return std::isfinite(number) && std::fabs(number) < 3.4e38 ? static_cast<float>(number) : 0.0f;
}

std::string EditorAtom::asString() const { return isText ? text : Tools::numberText(number); }

namespace {

// Returns false for null, arrays and objects, with out left untouched. A JSON true counts as 1 and
// false as 0.
bool readAtom(const rapidjson::Value& v, EditorAtom& out) {
    if (v.IsString()) {
        out.isText = true;
        out.text.assign(v.GetString(), v.GetStringLength());
        return true;
    }
    if (v.IsNumber()) {
        out.number = v.GetDouble();
        return true;
    }
    if (v.IsBool()) {
        out.number = v.GetBool() ? 1 : 0;
        return true;
    }
    return false;
}

EditorCell readCell(const rapidjson::Value& v) {
    EditorCell cell;
    EditorAtom atom;
    if (v.IsArray()) {
        // Unreadable items are dropped and later ones move up: [1, null, 3] gives two atoms. A
        // null field gives an empty cell, which still holds its column.
        for (auto& item : v.GetArray()) {
            EditorAtom a;
            if (readAtom(item, a)) cell.push_back(std::move(a));
        }
    } else if (readAtom(v, atom)) {
        cell.push_back(std::move(atom));
    }
    return cell;
}

}  // namespace

void EditorDataManager::clear() {
    tables_.clear();
    sounds_.clear();
    skeletons_.clear();
    variables_.clear();
}

// The old data goes first, so a file that can't be read leaves the manager empty. Listeners stay
// registered, and loading variables calls none of them.
bool EditorDataManager::initGameDataWithFile(const std::string& file) {
    clear();
    auto doc = json::readDataFile(file, "qel.gamedata");
    if (!doc) return false;

    if (const auto* tables = json::member(*doc, "tables"); tables && tables->IsArray()) {
        for (auto& t : tables->GetArray()) {
            if (!t.IsObject()) continue;
            const int type = json::getInt(t, "type", -1);
            const auto* elements = json::member(t, "elements");
            if (type < 0 || !elements || !elements->IsArray()) continue;
            auto& rows = tables_[type];
            rows.clear();
            for (auto& e : elements->GetArray()) {
                std::vector<EditorCell> row;
                if (e.IsArray())
                    for (auto& f : e.GetArray()) row.push_back(readCell(f));
                // An element that isn't an array adds an empty row, to keep the indexes of those
                // after it.
                rows.push_back(std::move(row));
            }
        }
    }
    if (const auto* sounds = json::member(*doc, "sounds"); sounds && sounds->IsArray()) {
        for (auto& s : sounds->GetArray())
            sounds_.push_back(s.IsString() ? std::string(s.GetString(), s.GetStringLength()) : std::string());
    }
    if (const auto* skeletons = json::member(*doc, "skeletons"); skeletons && skeletons->IsObject()) {
        for (auto& m : skeletons->GetObject()) {
            SpineAnimationData d;
            d.name.assign(m.name.GetString(), m.name.GetStringLength());
            d.skeletonFile = json::getString(m.value, "skeleton");
            d.atlasFile = json::getString(m.value, "atlas");
            skeletons_[d.name] = d;
        }
    }
    if (const auto* vars = json::member(*doc, "variables"); vars && vars->IsArray()) {
        for (auto& v : vars->GetArray()) {
            int id = json::getInt(v, "id", -1);
            int value = json::getInt(v, "value", 0);
            if (id < 0) continue;
            // Clamped before the cast, which would otherwise wrap: 40000 becomes 32767, not
            // -25536.
            if (value > 32767) value = 32767;
            if (value < -32768) value = -32768;
            variables_[id] = static_cast<int16_t>(value);
        }
    }
    SoundManager::getInstance()->editorSounds = sounds_;
    return true;
}

// Gives null for an index out of range. The pointer leads into the tables, so it is good only
// until the next load or clear.
const EditorCell* EditorDataManager::cell(int type, int element, int field) const {
    auto t = tables_.find(type);
    if (t == tables_.end() || element < 0 || static_cast<size_t>(element) >= t->second.size()) return nullptr;
    const auto& row = t->second[static_cast<size_t>(element)];
    if (field < 0 || static_cast<size_t>(field) >= row.size()) return nullptr;
    return &row[static_cast<size_t>(field)];
}

std::string EditorDataManager::getString(int type, int element, int field) const {
    const EditorCell* c = cell(type, element, field);
    return c && !c->empty() ? c->front().asString() : std::string();
}

// Reads the cell's first atom only, as the string and float getters do: [5, 7] gives 5. The
// default covers a missing or empty cell, not text that isn't a number.
int EditorDataManager::getInt(int type, int element, int field, int def) const {
    const EditorCell* c = cell(type, element, field);
    return c && !c->empty() ? c->front().asInt() : def;
}

float EditorDataManager::getFloat(int type, int element, int field, float def) const {
    const EditorCell* c = cell(type, element, field);
    return c && !c->empty() ? c->front().asFloat() : def;
}

int EditorDataManager::getElementCount(int type) const {
    auto t = tables_.find(type);
    return t == tables_.end() ? 0 : static_cast<int>(t->second.size());
}

int EditorDataManager::getFieldCount(int type, int element) const {
    auto t = tables_.find(type);
    if (t == tables_.end() || element < 0 || static_cast<size_t>(element) >= t->second.size()) return 0;
    return static_cast<int>(t->second[static_cast<size_t>(element)].size());
}

const SpineAnimationData* EditorDataManager::getSpineAnimationDataBy(const std::string& name) const {
    auto it = skeletons_.find(name);
    return it == skeletons_.end() ? nullptr : &it->second;
}

int16_t EditorDataManager::getSystemVariateValue(int id) const {
    auto it = variables_.find(id);
    return it == variables_.end() ? 0 : it->second;
}

// The value is stored before the listener is told, so a listener that reads it sees the new one.
// The call comes even when the value is unchanged.
void EditorDataManager::setSystemVariateValue(int id, int16_t value) {
    const int16_t old = getSystemVariateValue(id);
    variables_[id] = value;
    auto it = listeners_.find(id);
    if (it == listeners_.end()) return;
    // A copy, so that a listener may replace or remove itself while it runs; a deferred call
    // already posted still runs after a removal.
    VariableListener fn = it->second.fn;
    if (!it->second.deferred) {
        if (fn) fn(old, value);
        return;
    }
    // The deferred kind: the listener runs at the next tick with the values of this change. An
    // empty listener function is not called.
    engine::runOnEngineThread([fn = std::move(fn), old, value] {
        if (fn) fn(old, value);
    });
}

void EditorDataManager::setSystemVariateListener(int id, VariableListener listener, bool deferred) {
    if (!listener) {
        listeners_.erase(id);
        return;
    }
    listeners_[id] = Listener{std::move(listener), deferred};
}

}  // namespace cc
