#include "tile/MainForm.h"

#include "engine/platform/JavaBridge.h"
#include "shell/GameDataManager.h"
#include "shell/HostClasses.h"
#include "tile/GameMainScene.h"

namespace qel {

MainForm::MainForm(cc::CustomControlCreateFuncParameters&& params) {
    initWith(params);
    GameDataManager::getInstance()->mainForm = this;
}

MainForm::~MainForm() { GameDataManager::getInstance()->forgetMainForm(this); }

void MainForm::createColorBlocks(std::vector<engine::Color3B> colours) {
    palette = std::move(colours);
    doneColours.clear();
    selectedColour = 0;
}

void MainForm::setColorDone(int colour) {
    doneColours.insert(colour);
    if (colour == selectedColour) setSelectedColorBlock();
}

void MainForm::onColorError(int count) { errorCount = count; }

void MainForm::setSelectedColorBlock() {
    GameDataManager* data = GameDataManager::getInstance();
    for (int colour = 1; colour < static_cast<int>(palette.size()); ++colour) {
        auto done = data->colourDoneCounts.find(colour);
        auto total = data->colourTotalCounts.find(colour);
        const int doneCount = done == data->colourDoneCounts.end() ? 0 : done->second;
        const int totalCount = total == data->colourTotalCounts.end() ? 0 : total->second;
        if (doneCount >= totalCount) continue;
        selectedColour = colour;
        if (GameMainScene* scene = data->scene) {
            scene->setClickColor(colour);
            scene->useWand(false);
            scene->useBoom(false);
        }
        return;
    }
}

void MainForm::onStartCompletedGame() { showingCompletion = true; }

void MainForm::onRestart() {
    showingCompletion = false;
    engine::javaCallStaticVoid(kHostActivityClass, "onRestartGame", "()V", {});
}

}  // namespace qel
