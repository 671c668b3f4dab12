#pragma once
// The colouring HUD of the tile picture: form "game", made current by the tile picture scene at
// start-up. Its layout holds "or27", the node the picture's layers are added to, and "or28".
//
// The form makes itself `mainForm` of qel::GameDataManager while it lives; the scene reaches it
// there and the form reaches the scene only through `scene` of qel::GameDataManager.
//
// This is the form's first stage: it keeps what the scene tells it (the palette, finished
// colours, the wrong-tile count, the completion) and selects colours for the scene. The palette
// bar, the booster buttons, the error finder button, the completion panel and the texture panel
// are built on top of these operations.
#include <set>
#include <vector>

#include "engine/base/Color.h"
#include "tile/FormBase.h"

namespace qel {

class MainForm : public cc::CreateSimpleT<MainForm, FormBase> {
public:
    explicit MainForm(cc::CustomControlCreateFuncParameters&& params);

    // The picture's palette (index = colour number; entry 0 is never shown).
    void createColorBlocks(std::vector<engine::Color3B> colours);
    // Every tile of the colour is coloured correctly. When it was the selected colour, the next
    // unfinished colour becomes selected first.
    void setColorDone(int colour);
    // The number of tiles that hold a wrong colour now.
    void onColorError(int count);
    // Selects the first colour (lowest number) that still has tiles to colour; nothing when every
    // colour is finished.
    void setSelectedColorBlock();
    // The picture is complete (the restore found it finished).
    void onStartCompletedGame();
    // The picture was restarted: the completion is no longer shown, and the host learns of it
    // (onRestartGame).
    void onRestart();

    const std::vector<engine::Color3B>& getPalette() const { return palette; }
    const std::set<int>& getDoneColours() const { return doneColours; }
    int getErrorCount() const { return errorCount; }
    int getSelectedColour() const { return selectedColour; }
    bool isShowingCompletion() const { return showingCompletion; }

protected:
    ~MainForm() override;

private:
    std::vector<engine::Color3B> palette;
    std::set<int> doneColours;
    int errorCount = 0;
    int selectedColour = 0;
    bool showingCompletion = false;
};

}  // namespace qel
