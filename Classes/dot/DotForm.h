#pragma once
// The dot HUD, form "dot": the frame the dot picture is shown in. The dot picture scene makes it
// the current form, puts its picture holder into the control "or13" and hands it the palette.
//
// This build's HUD is that frame alone: the palette is kept for the colour swatches, and the
// layout (assets/uidata/forms/dot.json) holds just "or13"; the swatches, eraser, texture, back and
// share buttons write into the scene through qel::TexManager's dotScene when they come.
//
// Engine thread only.
#include <vector>

#include "engine/base/Color.h"
#include "qelCore/base/CreateT.h"
#include "tile/FormBase.h"

namespace qel {

class DotForm : public cc::CreateSimpleT<DotForm, FormBase> {
public:
    static constexpr const char* kLayout = "dot";

    explicit DotForm(cc::CustomControlCreateFuncParameters&& params);

    // The colours of the swatches, in palette order (index = the palette index a dot stores).
    void createColorBlocks(const std::vector<engine::Color3B>& colours);
    const std::vector<engine::Color3B>& colours() const { return colours_; }

protected:
    ~DotForm() override = default;

private:
    std::vector<engine::Color3B> colours_;
};

}  // namespace qel
