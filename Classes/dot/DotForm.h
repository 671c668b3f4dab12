#pragma once
// The dot HUD, form "dot": the main form of the dot picture scene, made current once the picture is
// built. It holds the picture (the scene puts its `holder` into the control "or13"), the 24-colour
// palette as swatches, the paper textures as a list with previews, an eraser toggle, a back button
// and a share button.
//
//   scene->init(40, 0);   // the scene makes "dot" current and calls createColorBlocks(palette)
//
// Controls of layout "dot" (editor names):
//   bt2  back                  or14 share               or15 eraser, or16 its mark (eraser on)
//   or7  bottom panel, 96 units higher while the host shows a banner (`hasAd`)
//   or8  palette list: rows "or11" of two swatches, "or9" (left) and "or12" (right)
//   or2  texture list, pooled rows "or3" with the badge "or4" and the selection mark "or5"
//   or13 picture container: the scene's holder; the share button moves it into the share screen
//
// The form reaches the scene in two ways: the swatches, the eraser and the texture rows through
// `dotScene` of qel::TexManager (selectedColour, eraser, the paper texture); back and share take
// the engine's running scene when it is a dot picture scene. Every swatch and texture tap fires
// the refresh event "deactive_eraser" (deferred), which turns the eraser off on the next tick.
//
// The swatches are sprites on the scene's own dot texture object with the dots' paper-mix
// program, so they show the current paper texture and change with it. The texture list follows
// the colouring HUD's texture panel: a locked texture asks for a rewarded video through the
// pop-up "ask_gift", and the reward finds its item and row again by catalogue index.
//
// Back: saves, writes "dot/<id>.png", then calls the host's onBack (or, opened from the find
// mission, stores the progress under the picture key and stays). Share: saves, writes the same
// capture, hides the HUD, pops up "share" and moves "or13" into its control "or4" (the share
// screen's back button hands it back: takeBackPicture). Both go on when the capture could not be
// written; a second tap while the capture is pending is ignored.
//
// Engine thread only.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "qelCore/base/CreateT.h"
#include "tile/FormBase.h"
#include "tile/TexManager.h"

namespace engine {
class Sprite;
}

namespace cc {
class UIListView;
}

namespace qel {

class GameDotScene;

class DotForm : public cc::CreateSimpleT<DotForm, FormBase> {
public:
    static constexpr const char* kLayout = "dot";
    static constexpr const char* kEraserEvent = "deactive_eraser";
    // Units the bottom panel rises while the host shows a banner.
    static constexpr float kBannerOffset = 96.0f;
    // Rows the texture list keeps (the rows themselves: tile/TextureRows.h).
    static constexpr int kTextureRows = 6;
    // The preview of the default texture in this list (the dots draw "tex/dot_def_.png").
    static constexpr const char* kDefaultPreview = "tex/dot_def.png";
    static constexpr const char* kRingImage = "vfs/dot_circle.png";

    explicit DotForm(cc::CustomControlCreateFuncParameters&& params);

    // Builds the palette list from the scene's colours (an even number: rows of two swatches) and
    // selects colour 0. Called once by the scene after the form is current.
    void createColorBlocks(const std::vector<engine::Color3B>& colours);
    // Hides the form and turns its touch handling off.
    void hideSelf();

    // ---- palette and eraser ----
    // A swatch tapped: the ring moves to it, the scene draws with colour i.
    void onSwatchTapped_(cc::UIBase* swatch, int colour);
    void onEraserTapped_();
    bool isEraserShown() const;

    // ---- textures (DotFormTextures.cpp) ----
    void onTexturesLoaded_(std::vector<TexItem>& items);
    cc::UIBase* createTextureRow_();
    void bindTextureRow_(cc::UIBase* row, int index);
    void onTextureRowTapped_(cc::UIBase* row);
    // The "ask_gift" button for dotTextureItems' item at index.
    void askTextureUnlock_(int index);
    // The video for item index was watched.
    void onTextureRewarded_(int index);
    cc::UIListView* textureList() const;
    cc::UIListView* paletteList() const;

    // ---- back and share ----
    void onBackTapped_();
    void onShareTapped_();
    // The share capture is written: hide, pop up "share", move the picture into it.
    void openShareScreen_();
    // The share screen closes: the picture ("or13", wherever the share screen holds it) comes
    // back to its place in this form, which shows itself and takes touches again.
    void takeBackPicture(cc::UIBase* picture);
    bool isLeaving() const { return leaving_; }

    cc::UIBase* control_(const char* name) const;
    const std::vector<engine::Color3B>& colours() const { return palette; }
    engine::Sprite* getSelectionRing() const { return selectionRing.get(); }

    // Fields.
    cc::UIBase* selectedColourButton = nullptr;
    int adBadgeAction = 0;
    int goldBadgeAction = 0;
    std::vector<engine::Color3B> palette;
    cc::UIBase* selectedTextureRow = nullptr;
    engine::RefPtr<engine::Sprite> selectionRing;

    // The paper textures of the dot HUD's list; each load replaces them. Outlives the form.
    static std::vector<TexItem> dotTextureItems;

protected:
    ~DotForm() override;

private:
    // The running scene when it is a dot picture scene, else null.
    static GameDotScene* runningDotScene_();
    // The scene the palette, eraser and textures write into (qel::TexManager's dotScene).
    static GameDotScene* brushScene_();
    static void setEraser_(bool on);
    // Swatch sprites show the whole dot texture at the swatch's size (again after a texture change).
    void fitSwatches_();

    std::vector<engine::Sprite*> swatchSprites_;  // children of the swatch buttons
    bool leaving_ = false;                          // a back or share capture is pending
    bool palettePlaced_ = false;                    // the palette list was fitted and raised once
    engine::Node* pictureParent_ = nullptr;         // where "or13" lives in this form ...
    engine::Vec2 pictureHome_;                      // ... and at which position, while it is shared
};

}  // namespace qel
