#pragma once
// A fresh writable directory per test (with the settings store reloaded from it) and the
// application's assets as the assets directory.
#include <gtest/gtest.h>

#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "support/TempDir.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        files->setWritablePath(writable.path());
        files->setSearchPaths({});
        files->setAssetsPath(TEST_ASSETS_DIR);
        engine::UserDefault::getInstance()->reload();
    }

    testing_support::TempDir writable;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
};
