/*
 * Loads a TweenAnimation component from scene JSON and follows the tween it creates through
 * playing, rebuilding and destruction. The component is woken by the Build helper, but its tween
 * exists only after a world frame has started it. From then on a test plays the tween by id, or
 * changes the component's fields and calls RecreateTweenAndPlay. Events reach listeners only while
 * their has... switch is on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/testing/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenControl.h"

using engine::GameObject;
using engine::Vector3;
using engine::tween::TweenAnimation;

namespace {
struct TweenAnimationTest : ::testing::Test {
    engine::testing::World world;  // 1/60 s per frame

    // One object "Panel" carrying a TweenAnimation with these fields, awake.
    TweenAnimation& Build(const std::string& fields) {
        // The fields text is spliced in unescaped, so it must be a complete JSON object; malformed
        // text makes the parse throw.
        std::string error;
        std::vector<GameObject*> roots;
        const std::string text =
            R"([{"name": "Panel", "components": [{"type": "engine.TweenAnimation", "fields": )" + fields +
            "}]}]";
        EXPECT_TRUE(engine::data::SceneLoader::BuildScene(
            engine::SceneManager::GetActiveScene(), nlohmann::json::parse(text), "test.scene", error, roots))
            << error;
        // Loading only creates the objects. Waking them is a separate step, and the component
        // would not start without it.
        for (auto* root : roots) engine::Runtime::Get().WakeTree(*root);
        return *GameObject::Find("Panel")->GetComponent<TweenAnimation>();
    }
};
}  // namespace

TEST_F(TweenAnimationTest, AnAuthoredTweenWaitsPausedUntilPlayedByIdAndCanBeRebuilt) {
    TweenAnimation& animation =
        Build(R"({"animationType": "LocalMove", "endValueV3": [3, 0, 0], "duration": 0.5,
        "ease": "Linear", "id": "slide", "autoKill": false, "hasOnComplete": true})");
    int completions = 0;
    int starts = 0;
    animation.onComplete.AddListener([&] { ++completions; });
    animation.onStart.AddListener([&] { ++starts; });
    engine::Transform& panel = animation.transform();
    // Ten frames pass so that a tween which wrongly played by itself would have moved the panel
    // visibly.
    world.Frame(10);
    ASSERT_TRUE(animation.tween().IsActive()) << "built when the component started";
    EXPECT_FALSE(animation.tween().IsPlaying());
    EXPECT_EQ(panel.localPosition(), Vector3(0, 0, 0));

    // The return value is the number of tweens the id matched and started.
    EXPECT_EQ(engine::tween::PlayById("slide"), 1);
    // The duration of 0.5 s takes 30 frames; one more is allowed for.
    world.Frame(31);
    EXPECT_EQ(panel.localPosition(), Vector3(3, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(starts, 0) << "its event switch is off";

    animation.endValueV3 = {0, 2, 0};
    // The new end value takes effect through the rebuild, which starts from the panel's current
    // position. After 15 of 30 frames it is halfway from (3, 0, 0) to (0, 2, 0), that is (1.5, 1,
    // 0).
    animation.RecreateTweenAndPlay();
    world.Frame(15);
    EXPECT_NEAR(panel.localPosition().x, 1.5f, 1e-3f);
    EXPECT_NEAR(panel.localPosition().y, 1.0f, 1e-3f);
    world.Frame(16);
    EXPECT_EQ(panel.localPosition(), Vector3(0, 2, 0));
    // Listeners stay attached across a rebuild, so the second tween raises the same counter.
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenAnimationTest, TheTweenCreatedEventCanKillEveryNewTween) {
    TweenAnimation& animation = Build(R"({"animationType": "Scale", "uniformScale": true, "endValueFloat": 2,
        "duration": 0.25})");
    world.Frame();  // Start builds the first tween, paused
    int created = 0;
    animation.onTweenCreated.AddListener([&] {
        // The listener kills the tween while it is still being created, so RecreateTweenAndPlay
        // has to cope with having nothing left to play.
        ++created;
        animation.tween().Kill();
    });
    // Switched on only after the first tween was built, so the counter sees the rebuild alone.
    animation.hasOnTweenCreated = true;
    animation.RecreateTweenAndPlay();
    // Twenty frames exceed the 15 that 0.25 s needs; a surviving tween would have reached scale 2.
    world.Frame(20);
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(animation.tween().IsActive());
    EXPECT_EQ(animation.transform().localScale(), Vector3(1, 1, 1));

    // The listener remains registered. With the switch off it is not called, so this tween lives
    // and scales all three axes to endValueFloat.
    animation.hasOnTweenCreated = false;
    animation.RecreateTweenAndPlay();
    world.Frame(20);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(animation.transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenAnimationTest, KindsWithoutABuilderAreReportedAndTheTweenDiesWithItsComponent) {
    TweenAnimation& colour = Build(R"({"animationType": "Color", "endValueColor": "#FF000080"})");
    world.Frame();
    EXPECT_TRUE(world.LogContains("no tween of kind Color"));
    // An unsupported kind yields an inactive tween handle, which can still be queried.
    EXPECT_FALSE(colour.tween().IsActive());

    colour.animationType = engine::tween::TweenAnimationType::PunchScale;
    colour.endValueV3 = {0.5f, 0.5f, 0};
    colour.hasOnComplete = true;
    int completions = 0;
    colour.onComplete.AddListener([&] { ++completions; });
    colour.RecreateTweenAndPlay();
    // The handle is copied before the component is destroyed, so the tween can be checked without
    // touching the component again.
    engine::tween::Tween tween = colour.tween();
    world.Frame(5);
    // Still running at this point, so its later end is due to the destruction and not to having
    // finished.
    ASSERT_TRUE(tween.IsActive());
    engine::Object::Destroy(colour);
    world.Frame(80);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, 0) << "no callback reaches the destroyed component";
}
