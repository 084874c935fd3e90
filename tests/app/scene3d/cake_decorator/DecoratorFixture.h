/*
 * Builds a cake decorator in code for the tests of its interaction, so that they can press, drag
 * and release at known screen points. The constructor makes the prototype cake, then the inactive
 * decorator with its camera and listener, then the sounds, and activates the decorator last; two
 * frames later the cake exists. Probes can be placed on the camera's centre ray in front of the
 * cake or behind it to see who is offered a pointer event. Each input helper sends one pointer
 * event and runs one frame to have it handled.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scene3d/cake_decorator/CakeColoring.h"
#include "app/scene3d/cake_decorator/IEPalette.h"
#include "app/scene3d/cake_decorator/IOScrollingObject.h"
#include "app/scene3d/cake_decorator/InteractiveSystem.h"
#include "app/scene3d/cake_decorator/SoundManager.h"
#include "engine/audio/AudioData.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInputModule.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/platform/Screen.h"
#include "engine/raycasters/PhysicsRaycasters.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPass.h"
#include "engine/testing/World.h"
#include "libs/meshpaint/PaintCanvas.h"

namespace cakeTest {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// An interaction object that records the presses and releases offered to it and takes them or
// not; the base behaviour runs when it takes them.
struct Probe : cakeMaker::IObject {
    // May stay null, in which case nothing is recorded. The vector belongs to the test and must
    // outlive the probe's last event.
    std::vector<std::string>* calls = nullptr;
    bool acceptDown = true;
    bool acceptUp = true;
    // The call is written down before the decision, so a refused press still appears in the list.
    // Returning null is the refusal; otherwise the base class decides what is returned.
    cakeMaker::IObject* OnPointerDown(engine::PointerEventData& e) override {
        if (calls) calls->push_back(gameObject().name + " down");
        return acceptDown ? IObject::OnPointerDown(e) : nullptr;
    }
    cakeMaker::IObject* OnPointerUp(engine::PointerEventData& e) override {
        if (calls) calls->push_back(gameObject().name + " up");
        return acceptUp ? IObject::OnPointerUp(e) : nullptr;
    }
};

// The decorator in code: a system at the origin with its 2D box over the play area, the
// orthographic camera of the first view under it (100 px per unit on 1280 x 720), a scrolling
// listener, a sound manager with nine short clips, and a cake quad (3 x 3, facing the camera,
// tagged "Cake", with a canvas) made from a prototype kept far away. The camera's centre ray
// meets the cake's centre at screen (640, 360).
struct DecoratorFixture : ::testing::Test {
    engine::testing::World world;
    GameObject* root = nullptr;
    GameObject* cameraObject = nullptr;
    GameObject* prototype = nullptr;
    cakeMaker::InteractiveSystem* system = nullptr;
    cakeMaker::IOScrollingObject* scrolling = nullptr;
    cakeMaker::SoundManager* sounds = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    // The fixture holds the texture because the material is handed only a raw pointer to it.
    std::shared_ptr<engine::Texture2D> white = std::make_shared<engine::Texture2D>(
        engine::Image(64, 64, engine::ImageFormat::RGBA32, {255, 255, 255, 255}));
    // Saves the global setting. Member initialisers run before the constructor body, so this reads
    // the value from before it is set to false.
    bool drawScreen = engine::RenderPass::drawScreen;
    // A probe placed at less than 20 is met by the centre ray before the cake, one at more than 20
    // after it.
    static constexpr float CAKE_DISTANCE = 20.0f;

    DecoratorFixture() {
        engine::RenderPass::drawScreen = false;
        engine::data::LoadProjectSettings(engine::testing::World::SourceDataPath() +
                                          "/settings/project.json");
        // Set after the project settings are loaded, so these values hold. Screen points in the
        // tests depend on them.
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        auto& events = world.Create("EventSystem");
        events.AddComponent<engine::EventSystem>();
        events.AddComponent<engine::PointerInputModule>();
        // Must come before the decorator, which is given the prototype as its template.
        MakePrototype();

        root = &world.Create("Decorator");
        // Inactive until the camera, the cake position and the template are in place, since the
        // system's start-up relies on them.
        root->SetActive(false);
        root->AddComponent<engine::BoxCollider2D>().SetSize({60, 60});
        cameraObject = &world.Create("Camera");
        cameraObject->transform().SetParent(&root->transform(), false);
        // OnCentreRay repeats this position and the angle below as numbers. Change them together,
        // or the cake and the probes leave the centre of the screen.
        cameraObject->transform().SetLocalPosition({3.58f, 0, 0});
        cameraObject->transform().SetLocalEulerAngles({17.132f, 0, 0});
        auto& camera = cameraObject->AddComponent<engine::Camera>();
        camera.orthographic = true;
        // Half the height of the view: 7.2 units over 720 pixels give 100 pixels per unit, so a
        // width of 3 units covers 300 pixels.
        camera.orthographicSize = 3.6f;
        // An orthographic view may begin behind its camera, so things up to two units behind it
        // are still inside.
        camera.nearClipPlane = -2.0f;
        camera.farClipPlane = 100.0f;
        cameraObject->AddComponent<engine::Physics2DRaycaster>();
        auto& cakePosition = world.Create("CakePosition");
        cakePosition.transform().SetParent(&root->transform(), false);
        cakePosition.transform().SetLocalPosition(OnCentreRay(CAKE_DISTANCE));
        auto& listener = world.Create("ScrollingObject");
        listener.transform().SetParent(&root->transform(), false);
        listener.AddComponent<engine::BoxCollider2D>();
        scrolling = &listener.AddComponent<cakeMaker::IOScrollingObject>();
        system = &root->AddComponent<cakeMaker::InteractiveSystem>();
        system->targetTemplateObj = engine::Ref<GameObject>(prototype);
        system->cakePosition = engine::Ref<engine::Transform>(&cakePosition.transform());

        auto& soundObject = world.Create("Sounds");
        soundObject.SetActive(false);
        sounds = &soundObject.AddComponent<cakeMaker::SoundManager>();
        // The clips are silent and named clip0 to clip8 by their place in allSounds, so a test can
        // tell which sound was chosen. The clips vector keeps them alive, as the manager gets raw
        // pointers.
        for (int i = 0; i < 9; ++i) {
            auto data = std::make_shared<engine::AudioData>();
            data->samples.assign(44100, 0.0f);
            clips.push_back(std::make_shared<engine::AudioClip>(data, "clip" + std::to_string(i)));
            sounds->allSounds.emplace_back(clips.back().get());
        }
        // The sound manager is activated before the decorator, so it is ready when the system
        // starts.
        soundObject.SetActive(true);
        root->SetActive(true);
        world.Frame(2);
    }
    // Puts the global setting back, so tests that do draw are not affected by the order in which
    // they run.
    ~DecoratorFixture() override { engine::RenderPass::drawScreen = drawScreen; }

    // The point `distance` units along the first view's centre ray, in the system's frame.
    static Vector3 OnCentreRay(float distance) {
        // The direction has length 1, so the distance is in world units. At 20 the point lies
        // about 5.89 units off in y and 19.11 further along z, while x stays 3.58.
        const Vector3 forward = engine::Quaternion::Euler(17.132f, 0, 0) * Vector3{0, 0, 1};
        return Vector3{3.58f, 0, 0} + forward * distance;
    }

    // Makes the template with everything the system looks for on a cake: mesh, collider, paint
    // canvas, colouring body and the three named children.
    void MakePrototype() {
        const std::vector<Vector3> vertices = {
            {-1.5f, -1.5f, 0}, {1.5f, -1.5f, 0}, {1.5f, 1.5f, 0}, {-1.5f, 1.5f, 0}};
        const std::vector<Vector2> uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Seen from the camera's side the corners run clockwise, which makes that side the front
        // of the quad.
        const std::vector<int> triangles = {0, 2, 1, 0, 3, 2};
        engine::Mesh& mesh = engine::NewObject<engine::Mesh>();
        mesh.SetVertices(vertices);
        mesh.SetUV(uvs);
        mesh.SetTriangles(triangles);
        engine::Material& material = engine::NewObject<engine::Material>("Lambert");
        material.SetMainTexture(white.get());
        prototype = &world.Create("CakeTemplate");
        prototype->SetActive(false);
        prototype->tag = "Cake";
        // Keeps the template's own collider out of reach of rays cast over the play area, so they
        // can meet only the copy.
        prototype->transform().SetPosition({1000, 1000, 1000});
        prototype->AddComponent<engine::MeshFilter>().SetSharedMesh(&mesh);
        prototype->AddComponent<engine::MeshRenderer>().SetSharedMaterial(&material);
        // Uses the same vertices and texture coordinates as the visible mesh, so a hit maps to the
        // spot of the texture that is drawn there.
        prototype->AddComponent<engine::MeshCollider>().SetMesh(vertices, triangles, uvs);
        prototype->AddComponent<libs::meshpaint::PaintCanvas>();
        auto& body = prototype->AddComponent<cakeMaker::CakeColoring>();
        body.switchOff = false;
        body.speedOfRotation = 0;
        const char* parts[] = {"Icing", "Above", "MainIcing"};
        for (const char* part : parts) {
            auto& child = world.Create(part);
            child.transform().SetParent(&prototype->transform(), false);
            // Icing has a renderer and a second colouring body but no collider, so a ray cannot
            // hit it directly.
            if (std::string(part) == "Icing") {
                child.AddComponent<engine::MeshRenderer>();
                child.AddComponent<cakeMaker::CakeColoring>();
            }
            if (std::string(part) == "Above") {
                // Out of the centre ray: the palette disables it in the scene.
                child.transform().SetLocalPosition({0, 10, 0});
                // Raised by 10, this quad spans 8.5 to 11.5 in the cake's own frame, well clear of
                // the cake's -1.5 to 1.5.
                child.AddComponent<engine::MeshCollider>().SetMesh(vertices, triangles, uvs);
            }
        }
        prototype->SetActive(true);
    }

    // Valid once the system has made its cake, which the two frames at the end of the constructor
    // allow for.
    GameObject& Cake() const { return *system->GetTargetObj(); }

    // A registered probe: a unit box `distance` units along the centre ray.
    Probe& AddProbe(const std::string& name, float distance, std::vector<std::string>* calls,
                    bool down = true, bool up = true) {
        GameObject& object = world.Create(name);
        // The answers are set while the object is inactive, so the probe is complete when
        // activation makes it known to the system.
        object.SetActive(false);
        object.transform().SetParent(&root->transform(), false);
        object.transform().SetLocalPosition(OnCentreRay(distance));
        object.AddComponent<engine::BoxCollider>();
        auto& probe = object.AddComponent<Probe>();
        probe.calls = calls;
        probe.acceptDown = down;
        probe.acceptUp = up;
        object.SetActive(true);
        return probe;
    }

    // Needs the frame: the event is only handed to the input here, and the frame passes it on to
    // the objects.
    void Press(Vector2 at) {
        engine::Input::PointerDown(at);
        world.Frame();
    }
    void MoveTo(Vector2 at) {
        engine::Input::PointerMove(at);
        world.Frame();
    }
    void Release(Vector2 at) {
        engine::Input::PointerUp(at);
        world.Frame();
    }

    // Counts the colouring bodies among the registered objects. Probes and other kinds fail the
    // cast and are left out.
    int RegisteredBodies() const {
        int n = 0;
        for (const auto& [key, object] : system->iObjects) {
            if (dynamic_cast<cakeMaker::CakeColoring*>(object.get())) ++n;
        }
        return n;
    }
    // The turn about the vertical axis relative to the cake's parent, in degrees.
    float CakeYaw() const { return Cake().transform().localEulerAngles().y; }
};

}  // namespace cakeTest
