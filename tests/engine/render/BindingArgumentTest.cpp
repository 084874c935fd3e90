/*
 * Builds scenes from JSON in which an event is bound to a method with one object argument, invokes
 * the event and checks what the method received. One table drives it all: a row either expects a
 * call, noted in a shared journal, or expects no call and one error in the world's log. The asset
 * rows share a PNG that the test writes into its own data folder first, so the data root must be
 * set before a scene is built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"
#include "engine/event/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"

using engine::GameObject;

namespace {
// One list shared by the whole process. It has to be cleared before each invocation, or notes from
// an earlier row would be compared too.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Operations whose object parameters differ in class; each call is noted with what it got.
class PictureTaker : public engine::Behaviour {
public:
    engine::Event<> onShow;
    void SetSprite(engine::Sprite* sprite) { Note("sprite", sprite); }
    void SetTexture(engine::Texture2D* texture) { Note("texture", texture); }
    void SetClip(engine::AudioClip* clip) { Note("clip", clip); }

private:
    static void Note(const std::string& kind, engine::Object* got) {
        const engine::reflect::TypeInfo* type =
            got ? engine::reflect::TypeRegistry::Get().OfObject(*got) : nullptr;
        // The entry is the kind, the reflected type name and the object name, such as "sprite
        // engine.Sprite cake". A null argument gives "sprite null", and an object with no
        // reflected type shows "?" in place of the type.
        Journal().push_back(kind + " " + (got ? (type ? type->name : "?") + " " + got->name : "null"));
    }
};

// The scene JSON reaches the class through these strings: the component type, the "onShow" field
// and the method names in the bindings. Renaming one means changing the JSON and the expected
// errors as well.
ENGINE_REFLECT(PictureTaker, "Tests.PictureTaker") {
    type.Base<engine::Behaviour>();
    type.Field("onShow", &PictureTaker::onShow);
    type.Method("SetSprite", &PictureTaker::SetSprite);
    type.Method("SetTexture", &PictureTaker::SetTexture);
    type.Method("SetClip", &PictureTaker::SetClip);
}

struct BindingArgumentTest : ::testing::Test {
    engine::testing::World world;
};
}  // namespace

TEST_F(BindingArgumentTest, AnObjectArgumentIsReadAsTheParameterClassOrTheCallIsRefusedWithAnError) {
    const std::filesystem::path root = std::filesystem::path(world.persistentPath()) / "data";
    std::filesystem::create_directories(root / "art");
    std::string error;
    ASSERT_TRUE(engine::ImageCodec::WritePngFile(
        (root / "art/cake.png").string(), engine::Image(4, 4, engine::ImageFormat::RGBA32, {255, 0, 0, 255}),
        &error))
        << error;
    engine::data::AssetLoaders::SetDataRoot(root.string());
    // Each row fills in exactly one of called and logged; the loop branches on whether called is
    // null.
    struct Case {
        const char* method;
        const char* arg;     // the binding's "arg" and, where needed, "argType"
        const char* called;  // what the operation got, or nullptr when it must not run
        const char* logged;  // part of the error when it must not run
    };
    // The same PNG arrives as a Sprite or a Texture2D depending on the parameter class. For the
    // clip it is refused, and the error names it as a texture.
    const Case cases[] = {
        {"SetSprite", R"("arg": {"asset": "art/cake.png"})", "sprite engine.Sprite cake", nullptr},
        {"SetTexture", R"("arg": {"asset": "art/cake.png"})", "texture engine.Texture2D cake", nullptr},
        {"SetClip", R"("arg": {"asset": "art/cake.png"})", nullptr,
         R"(Operation "SetClip" of Tests.PictureTaker takes engine::AudioClip, not engine.Texture2D "cake")"},
        {"SetSprite", R"("arg": {"ref": "taker"})", nullptr,
         R"(Operation "SetSprite" of Tests.PictureTaker takes engine.Sprite, not engine.GameObject "Taker")"},
        {"SetSprite", R"("arg": "art/cake.png")", nullptr,
         R"(Operation "SetSprite" of Tests.PictureTaker takes engine.Sprite, not a string)"},
        {"SetSprite", R"("arg": null, "argType": "object")", "sprite null", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.arg);
        // The row's arg text is pasted in unquoted after the method name, so it must be one or
        // more complete JSON members, such as "arg": null, "argType": "object".
        ASSERT_TRUE(world.BuildScene(std::string(R"([{"name": "Taker", "id": "taker", "components": [
            {"type": "Tests.PictureTaker", "fields": {"onShow": [
                {"target": {"ref": "taker/Tests.PictureTaker"}, "method": ")") +
                                         c.method + "\", " + c.arg + "}]}}]}]",
                                     error))
            << error;
        // Journal and log are emptied after the scene is built, so the counts below cover only the
        // invocation and the destruction of the object.
        Journal().clear();
        world.ClearLog();
        GameObject* taker = GameObject::Find("Taker");
        taker->GetComponent<PictureTaker>()->onShow.Invoke();
        // The object is removed at once, so that the next row's Find("Taker") cannot return this
        // one.
        engine::Object::DestroyImmediate(taker);
        if (c.called) {
            EXPECT_EQ(Journal(), (std::vector<std::string>{c.called}));
            EXPECT_EQ(world.CountLog("error: "), 0);
        } else {
            EXPECT_TRUE(Journal().empty()) << "a mismatched argument makes no call";
            EXPECT_EQ(world.CountLog(std::string("error: ") + c.logged), 1)
                << ::testing::PrintToString(world.log());
        }
    }
}
