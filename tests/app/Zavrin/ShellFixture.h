/*
 * Sets up a running application shell for tests to derive from. The constructor writes the scene
 * files, points the asset loader and the scene manager at them, parses the curtain's animation,
 * builds a hub, activates it and runs one frame. The order counts: the hub's animator needs the
 * parsed controller, and the hub must be fully wired before it wakes. Tests then drive it with key
 * presses and frames, and may build further hubs.
 */
#pragma once
// A hub object with the scene handler, touch blocker, quit dialog, back-key registry and an
// animated curtain, and a build of three small scenes in a temporary data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Zavrin/ApplicationQuitHandler.h"
#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingSceneHandler.h"
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/Zavrin/SceneHandler.h"
#include "app/Zavrin/SceneTransitionEventHandler.h"
#include "app/Zavrin/TouchBlockHandler.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/input/Input.h"
#include "engine/testing/World.h"

namespace shelltest {

// Close takes 0.5 s and raises the start and end events; Reveal takes 0.5 s.
inline const char* CURTAIN = R"({
  "layers": [{"states": [
    {"name": "Idle"},
    {"name": "Close", "clip": {"length": 0.5, "curves": [{"property": "localPosition.y", "keys": [[0, 10], [0.5, 0]]}],
      "events": [{"time": 0, "functionName": "OnLoadingAnimationStart"},
                 {"time": 0.5, "functionName": "OnLoadingAnimationComplete"}]}},
    {"name": "Reveal", "clip": {"length": 0.5, "curves": [{"property": "localPosition.y", "keys": [[0, 0], [0.5, -10]]}]}}]}]})";

struct ShellFixture : ::testing::Test {
    engine::testing::World world;
    // Members are initialised in the order declared, so the world has to come before this path,
    // which is taken from it.
    std::filesystem::path root = std::filesystem::path(world.persistentPath()) / "data";
    // Held here so that the controller lives through the test; the animators are given a reference
    // made from its raw pointer.
    std::shared_ptr<engine::AnimatorController> controller;
    PluginManager* hub = nullptr;
    engine::GameObject* curtain = nullptr;
    engine::GameObject* blocker = nullptr;
    engine::GameObject* quitPanel = nullptr;

    // `step`: the world's fixed frame step in seconds.
    explicit ShellFixture(float step = 1.0f / 50.0f) : world(step) {
        for (const char* name : {"Splash", "Home", "Selection"}) {
            // Each scene holds one object named after it, such as "InHome", which lets a test tell
            // which scene is loaded.
            WriteScene(std::string("scenes/") + name + "Scene.scene",
                       std::string(R"([{"name": "In)") + name + R"("}])");
        }
        engine::data::AssetLoaders::SetDataRoot(root.string());
        // These paths are relative to the data root set above and match the files just written.
        engine::SceneManager::SetBuildList(
            {"scenes/SplashScene.scene", "scenes/HomeScene.scene", "scenes/SelectionScene.scene"});
        std::string error;
        controller = engine::AnimatorController::FromJson(nlohmann::json::parse(CURTAIN), "Curtain", error);
        // Fatal assertions cannot be used in a constructor, so this one records the parse error
        // and carries on.
        EXPECT_TRUE(controller) << error;
        engine::GameObject& first = MakeHub("Hub");
        first.SetActive(true);
        hub = first.GetComponent<PluginManager>();
        world.Frame();
    }

    // One press of the back key: down in one frame, up (when it acts) in the next.
    void PressBack() {
        engine::Input::KeyDown(engine::KeyCode::Escape);
        world.Frame();
        engine::Input::KeyUp(engine::KeyCode::Escape);
        world.Frame();
    }

    void WriteScene(const std::string& relative, const std::string& text) {
        auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything loads it.
        std::ofstream(path) << text;
    }

    // Builds an inactive hub object; activating it runs the hub's creation step.
    engine::GameObject& MakeHub(const std::string& name) {
        engine::GameObject& object = world.Create(name);
        // Switched off before any component is added, so none wakes until the references below are
        // set. The caller has to activate the object.
        object.SetActive(false);
        object.AddComponent<PluginManager>();
        object.AddComponent<Zavrin::SceneHandler>();
        auto& blockHandler = object.AddComponent<Zavrin::TouchBlockHandler>();
        auto& quit = object.AddComponent<ApplicationQuitHandler>();
        auto& back = object.AddComponent<Zavrin::Modules::SystemBack::Scripts::SystemBackHandler>();
        auto& loading = object.AddComponent<Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler>();
        engine::GameObject& panel = world.Create(name + "Blocker");
        // The blocker, the quit panel and the curtain are children of the hub, so they share its
        // lifetime and its active state.
        panel.transform().SetParent(&object.transform());
        blockHandler.touchBlockPanel = &panel;
        engine::GameObject& quitObject = world.Create(name + "Quit");
        quitObject.transform().SetParent(&object.transform());
        quitObject.SetActive(false);
        quit._applicationQuit = &quitObject;
        back._applicationQuitHandler = &quit;
        engine::GameObject& curtainObject = world.Create(name + "Curtain");
        curtainObject.transform().SetParent(&object.transform());
        curtainObject.SetActive(false);
        // Placed on the same object as the animator, whose Close clip raises its start and end
        // events by function name.
        curtainObject.AddComponent<Zavrin::SceneTransitionEventHandler>();
        auto& animator = curtainObject.AddComponent<engine::Animator>();
        animator.SetRuntimeAnimatorController(
            engine::Ref<engine::RuntimeAnimatorController>(controller.get()));
        // Registers the curtain under the default transition, the key by which the loading handler
        // finds it.
        loading.transitionDictionary.push_back(
            {Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType::DefaultTransition, &curtainObject});
        // The first hub sets the shared pointers. A later one, built to test duplicates for
        // example, leaves them on the first hub's objects.
        if (!curtain) {
            curtain = &curtainObject;
            blocker = &panel;
            quitPanel = &quitObject;
        }
        return object;
    }
};

}  // namespace shelltest
