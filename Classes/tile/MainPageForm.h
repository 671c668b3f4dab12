#pragma once
// The preview page, form "main": a scrolling list of the twenty built-in picture previews. The
// tile picture scene registers it; only the UI data's form actions open it.
//
// Layout "main" (editor names): the list "or1", the bitmap-font label "or7" ("loading..."), and
// the row template "tb1" (a plain container; each row gets a sprite as its first child).
//
// The list pools its rows: 10 rows re-bound to the 20 items while it scrolls; a row bound to item
// i shows "previews/Plant/" + the i-th name of previewNames(). Until then, and where an image does
// not load, it shows "preview_placeholder.png", loaded into the texture cache once.
//
// Engine thread only.
#include <string>
#include <vector>

#include "qelCore/base/CreateT.h"
#include "qelCore/ui/UICustomBase.h"

namespace qel {

class MainPageForm : public cc::CreateSimpleT<MainPageForm, cc::UICustomBase> {
public:
    static constexpr const char* kLayout = "main";
    static constexpr const char* kPreviewFolder = "previews/Plant/";
    static constexpr const char* kPlaceholder = "preview_placeholder.png";
    static constexpr int kPoolRows = 10;
    static constexpr int kPreAddedRows = 12;

    explicit MainPageForm(cc::CustomControlCreateFuncParameters&& params);

    // The preview images in list order (file names inside kPreviewFolder).
    static const std::vector<std::string>& previewNames();
    // Binds a row to item index: its first child, when a sprite, shows the item's preview.
    static void bindRow(cc::UIBase* row, int index);

protected:
    ~MainPageForm() override = default;
};

}  // namespace qel
