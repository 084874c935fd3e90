/*
 * Provides the scene that the tracing tests share: a fixed screen and camera, a container for
 * strokes, and a painter and input with a picture and brush. The constructor makes the camera and
 * the empty shape; a test then adds strokes and calls MakePainterAndInput, which samples them and
 * connects the rest. Pointer helpers take world positions, convert them to screen pixels and run
 * one frame per action. Input events go into a shared text list, where tests can compare their
 * exact order.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tracing/Curve.h"
#include "app/tracing/Dot.h"
#include "app/tracing/GeometryContainer.h"
#include "app/tracing/Line.h"
#include "app/tracing/TraceBrushMover.h"
#include "app/tracing/TraceFiller.h"
#include "app/tracing/TraceInput.h"
#include "app/tracing/TracePainter.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"

namespace tracing_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A 1000 x 1000 screen under an orthographic camera of size 5: 100 pixels per world unit, world
// (0, 0) at the screen's centre. The picture is a 1000 x 1000 texture covering the view (10 x 10
// units); the brush is a 20 x 20 pixel sprite (0.2 units); one stamp is 4 x 4 picture pixels.
struct TracingWorld : ::testing::Test {
    // The world comes first among the members and so is destroyed last; the raw pointers below
    // refer to objects created in it and do not own them.
    engine::testing::World world;
    GameObject* shape = nullptr;
    TraceCurve::GeometryContainer* container = nullptr;
    // Painter, input and brush stay null until MakePainterAndInput has run.
    TraceCurve::TracePainter* painter = nullptr;
    TraceCurve::TraceInput* input = nullptr;
    GameObject* brush = nullptr;
    std::vector<std::string> events;

    // Setup is done here and not in SetUp, so a fixture created by hand is ready without gtest
    // running it.
    TracingWorld() {
        engine::RenderPass::drawScreen = false;  // the mask is drawn through command lists anyway
        engine::Screen::width = 1000;
        engine::Screen::height = 1000;
        GameObject& camera = world.Create("Main Camera");
        // Camera::main() finds the camera by this tag.
        camera.tag = "MainCamera";
        camera.transform().SetPosition({0, 0, -10});
        auto& cam = camera.AddComponent<engine::Camera>();
        cam.orthographic = true;
        cam.orthographicSize = 5.0f;
        shape = &world.Create("Shape");
        container = &shape->AddComponent<TraceCurve::GeometryContainer>();
    }
    // The switch is global, so it is turned back on for tests that run later in the same process.
    ~TracingWorld() override { engine::RenderPass::drawScreen = true; }

    // Maps world units to pixels as the camera does: (-2, 0) becomes (300, 500).
    static Vector2 Screen(Vector2 p) { return {500 + p.x * 100, 500 + p.y * 100}; }

    template <class T = TraceCurve::Line>
    T& AddStroke(Vector3 start, Vector3 end, bool shouldContinue = false) {
        GameObject& stroke = world.Create("Stroke");
        // Passing false keeps the stroke's local transform, so its points are relative to the
        // shape and follow its position and scale when sampled.
        stroke.transform().SetParent(&shape->transform(), false);
        T& geometry = stroke.AddComponent<T>();
        geometry.Start = start;
        geometry.End = end;
        geometry.ShouldContinue = shouldContinue;
        // The order of these calls decides the segment indices that events and progress refer to.
        container->Objects.push_back(&geometry);
        return geometry;
    }

    // White and fully opaque, so what ends up in the mask depends on the stamping and not on the
    // texture.
    static engine::Texture2D& Solid(int w, int h) {
        auto& texture = engine::NewObject<engine::Texture2D>(w, h);
        std::vector<engine::Color32> pixels(size_t(w) * size_t(h), engine::Color32(255, 255, 255, 255));
        texture.SetPixels32(pixels);
        texture.Apply();
        return texture;
    }

    // The painter (made inactive so its references are set before it wakes) and the input.
    // The shape is sampled first, as a sampling stored with scene data is present from the start.
    void MakePainterAndInput(
        TraceCurve::TracePainter::Quality quality = TraceCurve::TracePainter::Quality::High) {
        // Strokes added after this point are not in the sampling the input starts with, so add
        // them first.
        container->UpdateSegments();
        GameObject& picture = world.Create("Picture");
        auto& pictureTexture = Solid(1000, 1000);
        // A centred pivot on an object at the origin makes the picture cover x and y from -5 to 5,
        // the same area as the camera.
        picture.AddComponent<engine::SpriteRenderer>().sprite =
            &engine::Sprite::Create(pictureTexture, {0, 0, 1000, 1000}, {0.5f, 0.5f});
        brush = &world.Create("Brush");
        auto& brushTexture = Solid(20, 20);
        brush->AddComponent<engine::SpriteRenderer>().sprite =
            &engine::Sprite::Create(brushTexture, {0, 0, 20, 20}, {0.5f, 0.5f});
        GameObject& host = world.Create("Painter");
        host.SetActive(false);
        painter = &host.AddComponent<TraceCurve::TracePainter>();
        painter->TraceObject = &picture.transform();
        painter->BrushObject = &brush->transform();
        painter->BrushTexture = &Solid(4, 4);
        painter->RenderTextureQuality = quality;
        host.SetActive(true);
        // The input joins a host that is already active; its references are set before the next
        // frame runs.
        input = &host.AddComponent<TraceCurve::TraceInput>();
        input->TracePainter = painter;
        input->GeometryContainer = container;
        // The listeners capture this fixture, so it must outlive the events they handle.
        input->OnGeometryStart.AddListener([this](TraceCurve::Geometry* g) { Record("start", g); });
        input->OnGeometryFinish.AddListener([this](TraceCurve::Geometry* g) { Record("finish", g); });
        input->OnGeometryCancel.AddListener([this](TraceCurve::Geometry* g) { Record("cancel", g); });
        input->OnAllGeometryFinish.AddListener([this](TraceCurve::Geometry* g) { Record("all", g); });
        input->OnBrake.AddListener([this] { events.push_back("break"); });
    }

    // Turns an event into text such as "finish:1". The index is the stroke's place in
    // SegmentsData, not in Objects, and -1 marks a stroke that was not sampled.
    void Record(const char* kind, TraceCurve::Geometry* g) {
        int index = -1;
        for (size_t i = 0; i < container->SegmentsData.size(); ++i)
            if (container->SegmentsData[i].Object.get() == g) index = int(i);
        events.push_back(std::string(kind) + ":" + std::to_string(index));
    }

    // The pointer change is queued first and the frame then processes it, so a test can check the
    // result right after the call.
    void Press(Vector2 p) {
        engine::Input::PointerDown(Screen(p));
        world.Frame();
    }
    void MoveTo(Vector2 p) {
        engine::Input::PointerMove(Screen(p));
        world.Frame();
    }
    void Release(Vector2 p) {
        engine::Input::PointerUp(Screen(p));
        world.Frame();
    }
    // Presses at `path[0]`, moves through the rest one frame each and releases at the end.
    void Drag(const std::vector<Vector2>& path) {
        Press(path.front());
        for (size_t i = 1; i < path.size(); ++i) MoveTo(path[i]);
        Release(path.back());
    }
    // Valid once MakePainterAndInput has created the brush.
    Vector3 BrushAt() const { return brush->transform().position(); }
};

}  // namespace tracing_test
