#pragma once

// The fixture of the tests that load a social service from the built-in resources as the game ships them
// (included only by *_test.cpp files, built with TOVU_RESOURCES_DIR).

#include <gtest/gtest.h>

#include <memory>

#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Social::Testing {

class ShippedResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    }
    Engine::EngineHarness h;
};

}  // namespace Tovu::Social::Testing
