#pragma once
// The shell hub, a loopback catalogue host named in the cross-promotion settings, and helpers
// that start a handler and wait (in real time: the requests are real) until its refresh ends.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Zavrin/Modules/CrossPromotion/CrossPromotionSettings.h"
#include "app/extensions/StorageManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/web/WebRequest.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderPass.h"
#include "tests/app/Zavrin/PromoHost.h"
#include "tests/app/Zavrin/ShellFixture.h"

namespace promotest {

namespace fs = std::filesystem;
using Zavrin::Modules::CrossPromotion::CrossPromotionSettings;

struct PromoFixture : shelltest::ShellFixture {
    PromoHost host;
    bool drawScreen = engine::RenderPass::drawScreen;

    PromoFixture() {
        engine::RenderPass::drawScreen = false;
        CrossPromotionSettings settings;
        settings.hostBaseAddress = host.base();
        settings.videoMoreAppStem = "Video_Bakery";
        settings.requestTimeout = 5.0;
        CrossPromotionSettings::Set(settings);
    }
    ~PromoFixture() override {
        engine::RenderPass::drawScreen = drawScreen;
        engine::WebRequest::SetOffline(false);
    }

    static std::string Storage() { return Library::Extensions::StorageManager::ExternalLocation(); }
    static bool Exists(const std::string& relative) { return fs::exists(Storage() + relative); }
    // Width and height of a cached PNG; (0, 0) when missing or broken.
    static std::pair<int, int> PngSize(const std::string& relative) {
        auto image = engine::ImageCodec::ReadImageFile(Storage() + relative);
        return image ? std::pair{image->Width(), image->Height()} : std::pair{0, 0};
    }

    // Runs frames until `done` holds, at most `seconds` of real time.
    template <class F>
    bool RunUntil(F done, double seconds = 10.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Starts a handler of type T on a new object and waits for its refresh to end.
    template <class T>
    T& StartHandler(const std::string& name = "Promo") {
        engine::GameObject& object = world.Create(name);
        T& handler = object.AddComponent<T>();
        world.Frame();
        EXPECT_TRUE(RunUntil([&handler] { return handler.refresh().finished(); }))
            << "the refresh never ended";
        return handler;
    }
    void Stop(engine::Behaviour& handler) {
        engine::Object::Destroy(&handler.gameObject());
        world.Frame();
    }
};

}  // namespace promotest
