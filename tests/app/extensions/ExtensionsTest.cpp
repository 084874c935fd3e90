/*
 * Drives small helper classes against a simulated engine world: delayed and conditional calls,
 * shuffling, random picks, child collection, exception text, singletons, 2D overlap and animator
 * state. Tests built on the fixture start with a fresh world and one host object, then advance
 * time themselves with Frame or Seconds, so a result often depends on how many frames were run
 * before the check. Several helpers exist under both Library::Extensions and NEL::GameUtils, and
 * some tests call one spelling and then the other. The signature test needs no world because it
 * feeds plain strings to the name parser.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/extensions/CollectionsExtension.h"
#include "app/extensions/ComponentExtensions.h"
#include "app/extensions/CustomExtensions.h"
#include "app/extensions/SingletonComponent.h"
#include "app/extensions/TransformExtension.h"
#include "app/extensions/Vector3Extension.h"
#include "engine/base/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"

using Library::Extensions::ComponentExtensions;

namespace {
struct Host : engine::Behaviour {};
struct Marker : engine::Behaviour {
    // Holds the object's name, or the name plus "-second", so a result reveals which of two
    // markers on one object was picked.
    std::string tag;
};
// Passes itself as the template argument so that Instance() yields a Manager. With this base the
// newest instance takes over.
struct Manager : NEL::GameUtils::SingletonComponent<Manager> {};
// With the persistent base the first instance stays in place, and asking for Instance() when there
// is none creates one.
struct Keeper : NEL::GameUtils::PersistentSingletonComponent<Keeper> {};

// Callers of the default-argument ThrowException: a free function, a member, a template member and
// a lambda inside a member.
[[noreturn]] void InvokeAtIndex(const engine::GameObject& card) {
    Library::Extensions::CustomExtensions::ThrowException(card, "Bad index");
}
struct Sequence {
    [[noreturn]] void InvokeAtIndex(const engine::GameObject& card) const {
        Library::Extensions::CustomExtensions::ThrowException(card, "Bad index");
    }
    // The template parameter makes the compiler's signature differ from that of a plain member,
    // for example by a trailing "[with T = double]", and the reported name must still be just
    // PickAt.
    template <class T>
    [[noreturn]] void PickAt(const engine::GameObject& card, T) {
        Library::Extensions::CustomExtensions::ThrowException(card, "Bad index");
    }
    // The throw happens inside the lambda's call operator, yet the reported caller has to be
    // Replay, so the lambda part of the signature must be discarded.
    void Replay(const engine::GameObject& card) {
        auto run = [&card](int) { Library::Extensions::CustomExtensions::ThrowException(card, "Bad index"); };
        run(1);
    }
};

struct ExtensionsTest : ::testing::Test {
    engine::testing::World world;
    // Initialised from world, which therefore has to be declared first: members are constructed in
    // declaration order.
    Host& host = world.Create("Host").AddComponent<Host>();
};
}  // namespace

TEST_F(ExtensionsTest, InvokeRunsOnALaterFrameAndNeverAfterItsHostIsDisabled) {
    int ran = 0;
    // The callback captures a local by reference, so each pending call must either run or be
    // dropped before the test body ends.
    ComponentExtensions::Invoke(
        host, [&] { ++ran; }, 0.0f, false);
    EXPECT_EQ(ran, 0) << "not inside the call, even with delay 0";
    world.Frame();
    EXPECT_EQ(ran, 1);
    // The host is disabled before the 0.1 s delay has passed. Half a second disabled and another
    // half second enabled again both exceed the delay, so an unchanged count shows that the call
    // was dropped and not merely paused.
    ComponentExtensions::Invoke(
        host, [&] { ++ran; }, 0.1f, false);
    host.gameObject().SetActive(false);
    world.Seconds(0.5f);
    host.gameObject().SetActive(true);
    world.Seconds(0.5f);
    EXPECT_EQ(ran, 1);
    // An empty action must be tolerated both when it is scheduled and on the frames when it would
    // have run.
    ComponentExtensions::Invoke(host, nullptr, 0.0f, false);
    EXPECT_NO_THROW(world.Frame(2));
}

TEST_F(ExtensionsTest, WaitUntilAndInvokeWaitsForThePredicateAndCanBeStopped) {
    bool ready = false;
    int ran = 0;
    // Two waits share one predicate but add different amounts, so the total tells them apart: 1
    // means only the first ran, 10 only the second, 11 both.
    ComponentExtensions::WaitUntilAndInvoke(
        host, [&] { return ready; }, [&] { ++ran; });
    auto stopped = ComponentExtensions::WaitUntilAndInvoke(
        host, [&] { return ready; }, [&] { ran += 10; });
    world.Frame(3);
    // Stopped while the predicate is still false. Setting ready first and running a frame would
    // let the second action add its 10.
    host.StopRoutine(stopped);
    ready = true;
    world.Frame();
    EXPECT_EQ(ran, 1);
    // The predicate holds at once, so the wait gets as far as the missing action, which is
    // reported in the log instead of being called.
    ComponentExtensions::WaitUntilAndInvoke(
        host, [] { return true; }, nullptr);
    world.Frame(2);
    EXPECT_TRUE(world.LogContains("the action is required"));
}

TEST_F(ExtensionsTest, ShuffleSwapsTwoElementsAboutHalfTheTimeAndLeavesOneAlone) {
    std::vector<int> one{7};
    // A single element has no partner to swap with, so the vector must come back unchanged.
    CustomExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    int swapped = 0;
    for (int i = 0; i < 2000; ++i) {
        std::vector<int> two{1, 2};
        CustomExtensions::Shuffle(two);
        // The comparison adds 1 when the pair came back as {2, 1} and 0 when it stayed {1, 2}.
        swapped += two[0] == 2;
    }
    // Over 2000 fair trials the standard deviation of the ratio is about 0.011, so a margin of
    // 0.05 is more than four deviations wide. Lowering the trial count without widening the margin
    // would make this check fail at random.
    EXPECT_NEAR(swapped / 2000.0, 0.5, 0.05);
}

TEST_F(ExtensionsTest, GetRandomElementRefusesAnEmptyCollection) {
    std::vector<int> empty;
    // Both namespaces must raise the engine's own range error, since there is no index that could
    // be drawn from an empty vector.
    EXPECT_THROW(Library::Extensions::CollectionsExtension::GetRandomElement(empty),
                 engine::ArgumentOutOfRangeError);
    EXPECT_THROW(NEL::GameUtils::CollectionsExtension::GetRandomElement(empty),
                 engine::ArgumentOutOfRangeError);
    std::vector<int> values{4, 5, 6};
    int picked = NEL::GameUtils::CollectionsExtension::GetRandomElement(values);
    EXPECT_TRUE(picked >= 4 && picked <= 6);
    // The two bounds agree in x and y, which pins those axes to exactly 0 and 1, while z may land
    // anywhere from 2 to 3.
    auto v = Library::Extensions::Vector3Extension::Random({}, {0, 1, 2}, {0, 1, 3});
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 1.0f);
    EXPECT_TRUE(v.z >= 2.0f && v.z <= 3.0f);
}

TEST_F(ExtensionsTest, DeepChildrenAreCollectedParentFirstDepthFirstOncePerObject) {
    // Adds two markers to every object, so a collector that took all components instead of one per
    // object would return ten entries here, not five. A null parent leaves the object at the top
    // level.
    auto make = [&](const char* name, engine::GameObject* parent) -> engine::GameObject& {
        auto& object = world.Create(name);
        if (parent) object.transform().SetParent(&parent->transform());
        object.AddComponent<Marker>().tag = name;
        object.AddComponent<Marker>().tag = std::string(name) + "-second";
        return object;
    };
    auto& root = make("root", nullptr);
    auto& c1 = make("c1", &root);
    make("g1", &c1);
    auto& c2 = make("c2", &root);
    make("g2", &c2).SetActive(false);
    std::vector<Marker*> found;
    // The last argument asks for inactive objects too, which is why g2 is expected although it was
    // switched off. The start object itself is part of the result.
    ASSERT_TRUE(Library::Extensions::TransformExtension::GetAllComponentsInDeepChildren(root.transform(),
                                                                                        found, true));
    std::vector<std::string> tags;
    for (auto* m : found) tags.push_back(m->tag);
    // Each branch is finished before the next sibling starts, so g1 comes before c2. No "-second"
    // tag appears because the first marker on an object is the one taken.
    EXPECT_EQ(tags, (std::vector<std::string>{"root", "c1", "g1", "c2", "g2"}));
    c1.SetActive(false);
    // Only direct children count here, so g1 and g2 never enter the totals. With c1 now inactive,
    // passing false leaves c2 alone and passing true gives both.
    EXPECT_EQ(NEL::GameUtils::TransformExtension::GetChildren(root.transform(), false).size(), 1u);
    EXPECT_EQ(NEL::GameUtils::TransformExtension::GetChildren(root.transform(), true).size(), 2u);
}

TEST_F(ExtensionsTest, ThrowExceptionFillsMessagePathFileAndCaller) {
    auto& rootObject = world.Create("Root");
    auto& board = world.Create("Board");
    board.transform().SetParent(&rootObject.transform());
    auto& card = world.Create("Card");
    card.transform().SetParent(&board.transform());
    try {
        // Caller and file are passed explicitly here. The message joins the object names from the
        // root down with slashes, then adds the file name without folder or extension, then the
        // caller.
        Library::Extensions::CustomExtensions::ThrowException(card, "Bad index", "InvokeAtIndex",
                                                              "/src/app/Sequence.cs");
        // Reached only if nothing was thrown, so a silent return cannot pass as success.
        FAIL();
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(), "Bad index at Root/Board/Card => Sequence => InvokeAtIndex");
    }
}

TEST_F(ExtensionsTest, TheDefaultCallerIsTheBareMemberName) {
    auto& card = world.Create("Card");
    // Each entry pairs the expected caller name with a closure that triggers the throw from a
    // different kind of function. The free function and the member must give the same text,
    // without any class name.
    const std::pair<const char*, std::function<void()>> callers[] = {
        {"InvokeAtIndex", [&] { InvokeAtIndex(card); }},
        {"InvokeAtIndex", [&] { Sequence().InvokeAtIndex(card); }},
        {"PickAt", [&] { Sequence().PickAt(card, 2.5); }},
        {"Replay", [&] { Sequence().Replay(card); }},
    };
    for (const auto& [name, call] : callers) {
        try {
            call();
            ADD_FAILURE() << name << " did not throw";
        } catch (const engine::Error& e) {
            // The card has no parent, so its path is just "Card". The middle part is this source
            // file's own name, which shows that the default file is taken from the calling side.
            EXPECT_EQ(std::string(e.what()), std::string("Bad index at Card => ExtensionsTest => ") + name);
        }
    }
}

TEST(MemberName, CompilerSignaturesGiveTheFunctionsOwnName) {
    // Covers signature spellings of more than one compiler. Parentheses and spaces also occur
    // inside template arguments, anonymous namespaces, lambdas and operator names, so cutting at
    // the first parenthesis is not enough: "void ns::Holder::operator()()" must give "operator()",
    // and "int ns::Make<int>(std::function<void (int)>)" must give "Make".
    const std::pair<const char*, const char*> cases[] = {
        {"void {anonymous}::InvokeAtIndex(const engine::GameObject&)", "InvokeAtIndex"},
        {"void (anonymous namespace)::InvokeAtIndex(const engine::GameObject &)", "InvokeAtIndex"},
        {"void YolBase::Core::EventSequence::InvokeAtIndex(int) const", "InvokeAtIndex"},
        {"static void ns::Holder::Run()", "Run"},
        {"ns::Holder::Holder()", "Holder"},
        {"void ns::Box<T>::Put(T) [with T = std::vector<int>]", "Put"},
        {"T ns::Make() [with T = int]", "Make"},
        {"int ns::Make<int>(std::function<void (int)>)", "Make"},
        {"const std::map<int, int>& ns::Holder::Table() noexcept", "Table"},
        {"ns::Holder::Replay(const engine::GameObject&)::<lambda(int)>", "Replay"},
        {"auto ns::Holder::Replay(const engine::GameObject &)::(lambda at Holder.cpp:3:9)::operator()(int) "
         "const",
         "Replay"},
        {"bool ns::Holder::operator==(const ns::Holder&) const", "operator=="},
        {"void ns::Holder::operator()()", "operator()"},
        {"main", "main"},
    };
    for (const auto& [signature, name] : cases)
        EXPECT_EQ(Library::Extensions::detail::MemberName(signature), name) << signature;
}

TEST_F(ExtensionsTest, SingletonLastCreatedWinsAndOnlyItsOwnDestructionClearsIt) {
    auto& first = world.Create("A").AddComponent<Manager>();
    auto& second = world.Create("B").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &second);
    // Destruction takes effect without running a frame. A manager that cleared the shared instance
    // without first comparing it with itself would leave null here.
    engine::Object::DestroyImmediate(&first.gameObject());
    EXPECT_EQ(Manager::Instance(), &second) << "destroying an older manager leaves the live one reachable";
    engine::Object::DestroyImmediate(&second.gameObject());
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST_F(ExtensionsTest, PersistentSingletonFirstWinsAndIsCreatedOnDemand) {
    // No Keeper exists yet, so this call has to create one. It must come before the extra
    // component is added, or that one would be the first.
    Keeper* created = Keeper::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(world.LogContains("Creating singleton instance of"));
    auto& extra = world.Create("Extra");
    // The Ref turns false once its object is destroyed, which allows the check after the frame.
    // The plain reference must not be used by then.
    engine::Ref<engine::GameObject> extraRef(&extra);
    extra.AddComponent<Keeper>();
    world.Frame();
    EXPECT_FALSE(extraRef) << "the second destroys its own object";
    EXPECT_EQ(Keeper::Instance(), created);
}

#include "app/extensions/AnimatorExtensions.h"
#include "app/extensions/Collider2DExtension.h"
#include "engine/anim/AnimatorController.h"

TEST_F(ExtensionsTest, CollidersOverlappingInXAndYButFarApartInZOverlapAndShapesCopy) {
    auto& a = world.Create("A");
    auto& b = world.Create("B");
    // The centres differ by 0.2 and 0.1, well within two 1 by 1 boxes, while the 50 units in z
    // must have no influence.
    b.transform().SetPosition({0.2f, 0.1f, 50.0f});
    auto& boxA = a.AddComponent<engine::BoxCollider2D>();
    auto& boxB = b.AddComponent<engine::BoxCollider2D>();
    boxA.SetSize({1, 1});
    boxB.SetSize({1, 1});
    EXPECT_TRUE(Library::Extensions::Collider2DExtension::IsOverlapping(boxA, boxB));
    // Centres 3 apart in x exceed the combined half widths of 0.5 + 0.5, so a gap remains.
    b.transform().SetPosition({3, 0, 0});
    EXPECT_FALSE(NEL::GameUtils::Collider2DExtension::IsOverlapping(boxA, boxB));
    boxA.SetSize({2, 3});
    boxA.SetOffset({0.5f, 0.25f});
    // The target comes first and the source second: boxB takes over the size and offset of boxA.
    Library::Extensions::Collider2DExtension::CopyFrom(boxB, boxA);
    EXPECT_EQ(boxB.size(), engine::Vector2(2, 3));
    EXPECT_EQ(boxB.offset(), engine::Vector2(0.5f, 0.25f));
}

TEST_F(ExtensionsTest, AnimatorIsPlayingComparesTheCurrentStateOfALayer) {
    std::string error;
    auto controller = engine::AnimatorController::FromJson(
        nlohmann::json::parse(R"({"layers": [{"states": [{"name": "Idle"}, {"name": "Jump"}]}]})"), "Test",
        error);
    ASSERT_TRUE(controller) << error;
    auto& animator = world.Create("Animated").AddComponent<engine::Animator>();
    // The Ref is built from the raw pointer while the local keeps holding the controller, so that
    // local has to outlive the frames below.
    animator.SetRuntimeAnimatorController(engine::Ref<engine::RuntimeAnimatorController>(controller.get()));
    // A frame is run so that the animator enters its first listed state, Idle, before it is
    // queried.
    world.Frame();
    EXPECT_TRUE(Library::Extensions::AnimatorExtensions::IsPlaying(animator, "Idle", 0));
    animator.Play("Jump", 0, 0.0f);
    world.Frame();
    // The state can be named by text or by hash, and both forms must agree about the layer's
    // current state.
    EXPECT_TRUE(Library::Extensions::AnimatorExtensions::IsPlaying(
        animator, engine::Animator::StringToHash("Jump"), 0));
    EXPECT_FALSE(Library::Extensions::AnimatorExtensions::IsPlaying(animator, "Idle", 0));
}
