#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "app/AppComposition.h"
#include "app/Zavrin/AppConnections.h"
#include "app/Zavrin/Initializer/ModuleInitializer.h"
#include "engine/testing/World.h"
#include "sdk/common/SdkScript.h"

namespace startuptest {

// Steps frames with a real pause after each, until `done` holds or `limitSeconds` of real time
// have passed; true when `done` held. The SDK stand-ins and the web layer answer in real time on
// their own threads, so a test that waits for them keeps the game clock from racing ahead.
inline bool RunUntil(engine::testing::World& world, const std::function<bool()>& done,
                     double pauseSeconds = 1.0 / 60.0, double limitSeconds = 20.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The captured log says where the start-up stopped.
            for (const auto& line : world.log()) std::fprintf(stderr, "  log: %s\n", line.c_str());
            return false;
        }
        world.Frame();
        std::this_thread::sleep_for(std::chrono::duration<double>(pauseSeconds));
    }
    return true;
}

// A fresh run connected as the shipped app is, with an SDK script given as JSON text.
struct StartupWorld {
    engine::testing::World world;
    explicit StartupWorld(const std::string& sdkScript = "{}", double fixedStep = 1.0 / 60.0)
        : world(fixedStep) {
        bakery::ComposeApp();
        // Time-outs follow the stepped clock, so a test decides how fast they come.
        Zavrin::Initializer::ModuleInitializer::UseEngineClock(true);
        sdk::common::SdkScript::LoadFromText(sdkScript, "test script");
    }
};

}  // namespace startuptest
