/*
 * Holds the forms in one vector searched from the front: adding, finding and registering all walk
 * it, so a name has one entry.
 */
#include "shell/FormRegistry.h"

#include "qelCore/ui/UIManager.h"

namespace qel {

void FormRegistry::add(const std::string& name, FormCreator create) {
    for (Entry& e : entries_) {
        if (e.name == name) {
            e.create = create;
            return;
        }
    }
    entries_.push_back(Entry{name, create});
}

FormCreator FormRegistry::find(const std::string& name) const {
    for (const Entry& e : entries_) {
        if (e.name == name) return e.create;
    }
    return nullptr;
}

void FormRegistry::registerWith(cc::UIManager* ui) const {
    if (!ui) return;
    for (const Entry& e : entries_) {
        // An entry with a null creator stays listed but is passed over.
        if (e.create) ui->registUICustomControlCreateFunc(e.name, e.name, e.create);
    }
}

}  // namespace qel
