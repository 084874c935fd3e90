/*
 * Drives small scenes through a test world and checks which component callbacks run, in what order
 * and in which frame. Components append to one shared journal; a test changes the scene, advances
 * frames and compares the journal with the exact list it expects. Many tests clear the journal
 * after their setup, so only the step under test is compared. Later tests cover destruction,
 * errors thrown inside callbacks, searches, and changes made to the update list while it is being
 * walked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Probe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"

using engine::GameObject;
using engine::Ref;
using probe::Journal;
using probe::Probe;

namespace {
struct LifecycleTest : ::testing::Test {
    engine::testing::World world;
    // The journal is static and outlives a test, so entries from an earlier one have to go before
    // the body runs.
    LifecycleTest() { Journal().clear(); }
};
}  // namespace

// The object is active from the start, so both callbacks are already in the journal when
// AddComponent returns. Start needs a frame.
TEST_F(LifecycleTest, AddComponentRunsAwakeAndOnEnableBeforeReturningAndStartOnTheNextFrame) {
    GameObject& object = world.Create("A");
    object.AddComponent<Probe>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    world.Frame();
    EXPECT_EQ(Journal().back(), "A.Start");
}

TEST_F(LifecycleTest, ActivationWakesParentsBeforeChildrenAndDeactivationDisablesTheSubtree) {
    GameObject& parent = world.Create("P");
    // Switched off before the components are added, so that Awake is held back until the whole
    // subtree is activated at once.
    parent.SetActive(false);
    GameObject& child = world.Create("C");
    child.transform().SetParent(&parent.transform());
    parent.AddComponent<Probe>();
    child.AddComponent<Probe>();
    EXPECT_TRUE(Journal().empty()) << "an inactive object runs no Awake";
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
    Journal().clear();
    // Disabling also goes parent first, and Awake is not repeated when the tree comes back.
    parent.SetActive(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
    Journal().clear();
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.OnEnable", "C.OnEnable"})) << "Awake runs once";
}

// Awake depends only on the object being active, while OnEnable and Start also need the behaviour
// to be enabled.
TEST_F(LifecycleTest, DisabledBehaviourAwakesButNeitherEnablesNorStartsUntilEnabled) {
    GameObject& object = world.Create("A");
    object.SetActive(false);
    Probe& probe = object.AddComponent<Probe>();
    // Has to happen while the object is still inactive; on an active one OnEnable would already
    // have run inside AddComponent.
    probe.SetEnabled(false);
    object.SetActive(true);
    world.Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake"}));
    probe.SetEnabled(true);
    world.Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start"}));
}

TEST_F(LifecycleTest, InstantiateWakesTheWholeTreeInsideTheCallWithTheParentAttachedFirst) {
    GameObject& original = world.Create("T");
    original.SetActive(false);
    GameObject& child = world.Create("K");
    child.transform().SetParent(&original.transform());
    // Labels go into the journal in place of object names. The clone carries them over, so its
    // entries read root and kid, not T(Clone) and K.
    original.AddComponent<Probe>().label = "root";
    child.AddComponent<Probe>().label = "kid";
    GameObject& holder = world.Create("Holder");
    // Wakes the original once, so its own Awake is already spent. The clone must still run Awake
    // for itself.
    original.SetActive(true);
    original.SetActive(false);
    Journal().clear();

    GameObject& clone = engine::Object::Instantiate(original, &holder.transform());
    // The clone copies the inactive flag: nothing wakes until it is activated.
    EXPECT_TRUE(Journal().empty());
    // Activation alone wakes the clone: the expected entries are there without a frame, root
    // first.
    clone.SetActive(true);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"}));
    EXPECT_EQ(clone.name, "T(Clone)");
    EXPECT_EQ(clone.transform().parent(), &holder.transform());
    EXPECT_EQ(clone.transform().GetChild(0).gameObject().name, "K") << "only the root is renamed";
}

// Each case builds a reference by hand, cloning first and then calling SetParent, and compares it
// with a clone that was given its parent in the call.
TEST_F(LifecycleTest, InstantiateUnderAParentPlacesTheCloneAsSetParentWould) {
    using engine::Quaternion;
    using engine::Vector3;
    // The original: world scale 2 (at the root, or 1 under a scale-2 holder), turned and moved.
    struct Case {
        const char* name;
        bool originalUnderHolder;
        bool worldPositionStays;
    };
    const Case cases[] = {{"root original, keep world", false, true},
                          {"child original, keep world", true, true},
                          {"root original, local copy", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = world.Create("Holder");
        holder.transform().SetLocalScale({2, 2, 2});
        GameObject& original = world.Create("Original");
        if (c.originalUnderHolder) {
            // Passing false keeps the local scale of 1, which under the holder's 2 makes a world
            // scale of 2. The other branch reaches the same world scale without a parent.
            original.transform().SetParent(&holder.transform(), false);
        } else {
            original.transform().SetLocalScale({2, 2, 2});
        }
        // Position and rotation are set in world space after parenting, so the original stands in
        // the same place in all cases.
        original.transform().SetPosition({1, 2, 3});
        original.transform().SetRotation(Quaternion::Euler({0, 30, 0}));
        GameObject& parent = world.Create("Parent");
        parent.transform().SetPosition({-4, 0, 0});
        parent.transform().SetRotation(Quaternion::Euler({0, 0, 90}));
        parent.transform().SetLocalScale({4, 4, 4});

        // What SetParent(parent, worldPositionStays) gives a copy of the original.
        GameObject& reference = engine::Object::Instantiate(original);
        // The reference has no parent yet, so world values can be written straight into it, and
        // the original's world scale can serve as its local scale.
        reference.transform().SetPosition(original.transform().position());
        reference.transform().SetRotation(original.transform().rotation());
        reference.transform().SetLocalScale(original.transform().lossyScale());
        if (!c.worldPositionStays) reference.transform().CopyPlacement(original.transform());
        // The parent is moved, turned and scaled, so a wrong choice between keeping world and
        // local values shows up in the comparison.
        reference.transform().SetParent(&parent.transform(), c.worldPositionStays);

        GameObject& clone = engine::Object::Instantiate(original, &parent.transform(), c.worldPositionStays);
        const engine::Transform& got = clone.transform();
        const engine::Transform& want = reference.transform();
        EXPECT_EQ(got.parent(), &parent.transform());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(got.position()[axis], want.position()[axis], 1e-4f) << axis;
            EXPECT_NEAR(got.lossyScale()[axis], want.lossyScale()[axis], 1e-4f) << axis;
        }
        // Compares the angle between the rotations, because a quaternion and its negation describe
        // the same rotation and would differ component by component.
        EXPECT_NEAR(Quaternion::Angle(got.rotation(), want.rotation()), 0.0f, 0.01f);
        // Keeping the world placement leaves 2, so the local scale becomes 0.5 under the parent's
        // 4. A local copy gives 2 * 4 = 8.
        const float lossy = c.worldPositionStays ? 2.0f : 8.0f;  // kept, or the local 2 under the parent's 4
        EXPECT_NEAR(got.lossyScale().x, lossy, 1e-4f);
        // Destroying a parent takes its children along, so in the second case the original is
        // already gone after the holder. The Refs then read null, where raw pointers would dangle.
        for (Ref<GameObject> o :
             {Ref<GameObject>(&holder), Ref<GameObject>(&original), Ref<GameObject>(&parent)}) {
            if (o) engine::Object::DestroyImmediate(o.get());
        }
    }
}

// Destroy only marks the object; it stays usable until the frame ends. The journal shows one
// OnDisable and one OnDestroy despite the two calls.
TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNullAfter) {
    GameObject& object = world.Create("A");
    Probe& probe = object.AddComponent<Probe>();
    Ref<Probe> ref(&probe);
    Ref<GameObject> objectRef(&object);
    world.Frame();
    Journal().clear();
    engine::Object::Destroy(object);
    engine::Object::Destroy(object);  // twice is harmless
    EXPECT_TRUE(ref) << "readable until the end of the frame";
    EXPECT_EQ(ref->gameObject().name, "A");
    world.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(ref.IsDestroyed());
    // Going through a Ref to a destroyed component throws, so the caller gets an error and does
    // not touch freed memory.
    EXPECT_THROW(ref->Poke(), engine::MissingReferenceError);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject& object = world.Create("A");
    Ref<GameObject> ref(&object);
    engine::Object::Destroy(object, 0.5f);
    // 0.4 seconds is short of the 0.5 delay; the next 0.2 brings the total to 0.6 and passes it.
    world.Seconds(0.4f);
    EXPECT_TRUE(ref);
    world.Seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    GameObject& parent = world.Create("P");
    GameObject& child = world.Create("C");
    child.transform().SetParent(&parent.transform());
    // Only the parent is passed to Destroy, so this Ref can read null only if the destruction
    // reached the child.
    Ref<GameObject> childRef(&child);
    engine::Object::Destroy(parent);
    world.Frame();
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, AnExceptionInUpdateIsLoggedAndOtherComponentsStillRun) {
    struct Thrower : engine::Behaviour {
        void Update() override { throw engine::Error("update failed"); }
    };
    world.Create("Bad").AddComponent<Thrower>();
    // Created after the throwing one, so its Update comes later in the same walk and would be lost
    // if the exception escaped.
    Probe& good = world.Create("Good").AddComponent<Probe>();
    good.logUpdates = true;
    world.Frame(2);
    EXPECT_TRUE(world.LogContains("update failed"));
    EXPECT_EQ(Journal().back(), "Good.Update");
}

TEST_F(LifecycleTest, MissingReferenceInsideAListenerEndsThatCallbackOnly) {
    Probe& holder = world.Create("Holder").AddComponent<Probe>();
    GameObject& victim = world.Create("Victim");
    // Taken while the component is still alive, so that the Ref refers to something that has been
    // destroyed, not to nothing.
    Ref<Probe> victimProbe(&victim.AddComponent<Probe>());
    engine::Object::DestroyImmediate(&victim);
    int after = 0;
    // Dereferencing the dead Ref throws out of this listener and out of Invoke, so the listener
    // added next is not reached.
    holder.onPoke.AddListener([&] { victimProbe->Poke(); });
    holder.onPoke.AddListener([&] { ++after; });
    struct Caller : engine::Behaviour {
        Probe* target = nullptr;
        int updates = 0;
        void Update() override {
            // Counted before Invoke, which throws each time. Three frames therefore give 3 only if
            // the component keeps being updated after an error.
            ++updates;
            target->onPoke.Invoke();
        }
    };
    Caller& caller = world.Create("Caller").AddComponent<Caller>();
    caller.target = &holder;
    world.Frame(3);
    EXPECT_EQ(caller.updates, 3) << "the frames went on";
    EXPECT_EQ(after, 0) << "the remaining listeners of that Invoke did not run";
    EXPECT_TRUE(world.LogContains("has been destroyed"));
}

// Objects are created as A, B, C and components added as b, c, a. The expected a, c, b matches
// neither, only a depth-first walk with C under A.
TEST_F(LifecycleTest, FindsFollowHierarchyOrderAndSkipInactiveUnlessAsked) {
    GameObject& a = world.Create("A");
    GameObject& b = world.Create("B");
    GameObject& c = world.Create("C");
    c.transform().SetParent(&a.transform());
    b.AddComponent<Probe>().label = "b";
    c.AddComponent<Probe>().label = "c";
    a.AddComponent<Probe>().label = "a";
    auto all = engine::Object::FindObjectsOfType<Probe>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->label, "a");
    EXPECT_EQ(all[1]->label, "c");
    EXPECT_EQ(all[2]->label, "b");
    b.SetActive(false);
    EXPECT_EQ(engine::Object::FindObjectsOfType<Probe>().size(), 2u);
    // Passing true includes inactive objects, so b is counted again.
    EXPECT_EQ(engine::Object::FindObjectsOfType<Probe>(true).size(), 3u);
    // A slash in the name walks down from parent to child. Find passes over inactive objects, so B
    // gives null below.
    EXPECT_EQ(GameObject::Find("A/C"), &c);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
}

namespace {
// Notes its Update and runs what the test gives it there.
struct Ticker : engine::Behaviour {
    // Optional; when empty, Update only makes its journal entry.
    std::function<void()> during;
    void Update() override {
        Journal().push_back(gameObject().name + ".Update");
        if (during) during();
    }
};
}  // namespace

// A component keeps its place in creation order while it is disabled. A change made during the
// walk takes effect in the same frame only if the walk has not yet passed that place.
TEST_F(LifecycleTest, UpdateKeepsCreationOrderThroughDisablingAndChangesMadeDuringUpdate) {
    std::vector<Ticker*> t;
    for (const char* name : {"A", "B", "C", "D", "E"})
        t.push_back(&world.Create(name).AddComponent<Ticker>());
    world.Frame();  // Start
    // Returns a copy of the journal, so a result stays valid when the next call clears it.
    auto frame = [&] {
        Journal().clear();
        world.Frame();
        return Journal();
    };
    using Names = std::vector<std::string>;
    t[0]->SetEnabled(false);
    t[0]->SetEnabled(true);
    // Deactivating the object is the other way to leave the walk, and must keep the place just as
    // disabling the component does.
    t[3]->gameObject().SetActive(false);
    t[3]->gameObject().SetActive(true);
    EXPECT_EQ(frame(), (Names{"A.Update", "B.Update", "C.Update", "D.Update", "E.Update"}))
        << "coming back keeps the place in the order";

    t[0]->SetEnabled(false);
    t[3]->SetEnabled(false);
    // Runs inside B's Update, with A already passed and C, D and E still to come.
    t[1]->during = [&] {
        t[0]->SetEnabled(true);  // behind the walk: from the next frame
        t[3]->SetEnabled(true);  // ahead of it: this frame
        // C is removed and E deactivated before the walk reaches them, so neither may run in this
        // frame. That leaves B and D, then A, B and D in the next.
        engine::Object::DestroyImmediate(&t[2]->gameObject());
        t[4]->gameObject().SetActive(false);
        t[1]->during = nullptr;
    };
    EXPECT_EQ(frame(), (Names{"B.Update", "D.Update"}));
    EXPECT_EQ(frame(), (Names{"A.Update", "B.Update", "D.Update"}));
}

namespace {
// In its Update, brings a disabled one back (its entry goes in before the walk's place) and
// destroys itself.
struct Leaver : engine::Behaviour {
    // While this is null, Update only records itself, which lets the first frame pass without
    // changes.
    engine::Behaviour* bringBack = nullptr;
    void Update() override {
        Journal().push_back(gameObject().name + ".Update");
        if (!bringBack) return;
        bringBack->SetEnabled(true);
        // Has to stay the last step: the component is gone once this returns, and its members must
        // not be touched again.
        engine::Object::DestroyImmediate(this);
    }
};
}  // namespace

// A returns behind the walk while C, the entry being updated, disappears. D must be neither
// skipped nor run twice, whichever way the entries shift.
TEST_F(LifecycleTest, AComponentLeavingDuringItsUpdateWhileEntriesMoveKeepsTheWalkInOrder) {
    Ticker& a = world.Create("A").AddComponent<Ticker>();
    Ticker& b = world.Create("B").AddComponent<Ticker>();
    Leaver& c = world.Create("C").AddComponent<Leaver>();
    world.Create("D").AddComponent<Ticker>();
    world.Create("E").AddComponent<Ticker>();
    world.Frame();  // Start
    a.SetEnabled(false);
    b.SetEnabled(false);  // enough holes that the next walk sweeps them out
    c.bringBack = &a;
    using Names = std::vector<std::string>;
    Journal().clear();
    world.Frame();
    EXPECT_EQ(Journal(), (Names{"C.Update", "D.Update", "E.Update"}));
    Journal().clear();
    // A now runs in its old place, B is still disabled and C is gone.
    world.Frame();
    EXPECT_EQ(Journal(), (Names{"A.Update", "D.Update", "E.Update"}));
}
