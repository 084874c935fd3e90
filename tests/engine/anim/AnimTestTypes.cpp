/*
 * Makes the animation tests' types known to the engine by name, so that JSON clips, controllers
 * and scenes can refer to them, and builds controllers from JSON text. The setters and the asset
 * loader are registered by a namespace-scope initialiser, so no test has to call anything first.
 */
#include "AnimTestTypes.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationBindings.h"
#include "engine/data/AssetLoaders.h"
#include "engine/reflect/TypeRegistry.h"

namespace animtest {

// A load failure is recorded without ending the test, and the null pointer is still returned.
std::shared_ptr<engine::AnimatorController> Controller(const std::string& text) {
    std::string error;
    auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(text), "Test", error);
    EXPECT_TRUE(controller) << error;
    return controller;
}

ENGINE_REFLECT(Receiver, "Tests.AnimReceiver") {
    type.Base<engine::Behaviour>();
    type.Field("level", &Receiver::level);
    type.Field("count", &Receiver::count);
    type.Field("tag", &Receiver::tag);
    type.Method("OnMark", &Receiver::OnMark);
    type.Method("OnNote", &Receiver::OnNote);
    type.Method("OnPing", &Receiver::OnPing);
    type.Method("Explode", &Receiver::Explode);
}

ENGINE_REFLECT(Tint, "Tests.Tint") {
    type.Base<engine::Component>();
}

ENGINE_REFLECT(Recorder, "Tests.StateRecorder") {
    engine::StateMachineBehaviour::Register(type);
    // `enters` is left out of the registered fields, so JSON cannot set it.
    type.Field("label", &Recorder::label);
}

namespace {
const bool registered = [] {
    engine::AnimationBindings::RegisterSetter<Tint, engine::Color>(
        "Tint.color", [](Tint& tint, const engine::Color& color) { tint.color = color; });
    engine::AnimationBindings::RegisterSetter<Tint, FakeSprite*>(
        "Tint.sprite", [](Tint& tint, FakeSprite* const& sprite) { tint.sprite = sprite; });
    // No file is opened: any path yields a new sprite named after it, which lets tests recognise a
    // sprite by its path.
    engine::data::AssetLoaders::Register(typeid(FakeSprite),
                                         [](const std::string& path, const std::string&, std::string&) {
                                             auto sprite = std::make_shared<FakeSprite>();
                                             sprite->name = path;
                                             return std::shared_ptr<engine::Object>(sprite);
                                         });
    return true;
}();
}  // namespace

}  // namespace animtest
