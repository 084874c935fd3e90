/*
 * Checks which contact callbacks are raised, when, on which objects and with what data. ContactLog
 * components turn callbacks into text lines in one shared journal, and the tests run frames and
 * count the lines. ContactTest empties the journal around each test, and tests with several phases
 * clear it in between so that the counts cover one phase. Overlaps are mostly set up in place,
 * without motion, so the first frame already raises the enter messages.
 */
#include <stdexcept>

#include "engine/base/Time.h"
#include "engine/core/Behaviour.h"
#include "engine/physics2d/Collision2D.h"
#include "tests/engine/physics2d/Physics2DFixture.h"

using engine::Collider2D;
using engine::Collision2D;
using engine::Physics2D;
using engine::Vector2;
using physics2d_test::Body;
using physics2d_test::BodyName;
using physics2d_test::Physics2DTest;

namespace {

// Shared by all ContactLog instances, so one list shows what both sides of a contact heard, in
// order.
std::vector<std::string> journal;

// Compares whole lines, so "part: trigger enter sensor" does not also count a line with another
// label. CountContaining matches any part of a line instead.
int Count(const std::string& entry) {
    int n = 0;
    for (auto& line : journal) n += line == entry ? 1 : 0;
    return n;
}

int CountContaining(const std::string& text) {
    int n = 0;
    for (auto& line : journal) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// Writes "<label>: <event> <other object>" for every contact message it gets.
struct ContactLog : engine::Behaviour {
    // Set after AddComponent and before the first frame, so that the lines name their writer.
    std::string label;
    Collision2D* lastEnter = nullptr;  // valid during the callback only
    // Copies of what the callback saw, kept because the tests look at them after the frame, when
    // the collision object may no longer be used.
    Vector2 enterNormal, enterRelativeVelocity;
    int enterContacts = 0;
    engine::Collider2D* enterCollider = nullptr;
    engine::Collider2D* enterOtherCollider = nullptr;
    engine::Rigidbody2D* enterRigidbody = nullptr;
    engine::Rigidbody2D* enterOtherRigidbody = nullptr;
    engine::GameObject* enterObject = nullptr;
    bool enterDuringFixedStep = false;

    // Names the other side by its object, and writes "?" if there is no collider to name.
    void Write(const char* what, engine::Collider2D* other) {
        journal.push_back(label + ": " + what + " " + (other ? other->gameObject().name : "?"));
    }
    void OnCollisionEnter2D(Collision2D& c) override {
        Write("collision enter", c.collider());
        enterContacts = c.contactCount();
        // Contact 0 exists only when the count is above zero, so an empty collision records a zero
        // normal.
        enterNormal = c.contactCount() ? c.GetContact(0).normal : Vector2::zero;
        enterRelativeVelocity = c.relativeVelocity();
        enterCollider = c.collider();
        enterOtherCollider = c.otherCollider();
        enterRigidbody = c.rigidbody();
        enterOtherRigidbody = c.otherRigidbody();
        enterObject = c.gameObject();
        // Read inside the callback, because once Frame returns the flag no longer tells when the
        // callback ran.
        enterDuringFixedStep = engine::Time::inFixedTimeStep;
    }
    void OnCollisionStay2D(Collision2D& c) override { Write("collision stay", c.collider()); }
    void OnCollisionExit2D(Collision2D& c) override { Write("collision exit", c.collider()); }
    void OnTriggerEnter2D(Collider2D& other) override { Write("trigger enter", &other); }
    void OnTriggerStay2D(Collider2D& other) override { Write("trigger stay", &other); }
    void OnTriggerExit2D(Collider2D& other) override { Write("trigger exit", &other); }
};

// Fails on purpose, to show what one bad callback does to the others.
struct Thrower : engine::Behaviour {
    void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("boom"); }
};

struct ContactTest : Physics2DTest {
    // The journal outlives a test, so it is emptied at both ends. The base fixture is torn down
    // after the destructor below, and a line written then would be dropped by the next
    // constructor.
    ContactTest() { journal.clear(); }
    ~ContactTest() override { journal.clear(); }
    // Returns the component so that a test can read the recorded fields as well as the journal.
    static ContactLog& Log(Collider2D& collider, const std::string& label) {
        auto& log = collider.gameObject().AddComponent<ContactLog>();
        log.label = label;
        return log;
    }
};

}  // namespace

TEST_F(ContactTest, ContactReportsFollowTheRuleOverBodyKindsAndTriggerFlags) {
    struct Case {
        Body a;
        bool triggerA;
        Body b;
        bool triggerB;
        bool collision;
        bool trigger;
    };
    // Collisions need a dynamic body; trigger reports need a trigger and at least one moving
    // body (kinematic counts; a static-type body counts as none).
    const std::vector<Case> cases = {
        {Body::None, false, Body::None, false, false, false},
        {Body::None, true, Body::None, false, false, false},
        {Body::None, true, Body::None, true, false, false},
        {Body::Kinematic, false, Body::None, false, false, false},
        {Body::Kinematic, true, Body::None, false, false, true},
        {Body::Kinematic, false, Body::None, true, false, true},
        {Body::Kinematic, false, Body::Kinematic, false, false, false},
        {Body::Kinematic, true, Body::Kinematic, false, false, true},
        {Body::Dynamic, false, Body::None, false, true, false},
        {Body::Dynamic, true, Body::None, false, false, true},
        {Body::Dynamic, false, Body::None, true, false, true},
        {Body::Dynamic, false, Body::Kinematic, false, true, false},
        {Body::Dynamic, false, Body::Dynamic, false, true, false},
        {Body::Dynamic, true, Body::Dynamic, true, false, true},
        {Body::Static, false, Body::Dynamic, false, true, false},
        {Body::Static, true, Body::None, false, false, false},
        {Body::Static, true, Body::Kinematic, false, false, true},
    };
    for (const Case& c : cases) {
        std::string what = std::string(BodyName(c.a)) + (c.triggerA ? " trigger" : "") + " vs " +
                           BodyName(c.b) + (c.triggerB ? " trigger" : "");
        auto& a = Box("A", {0, 0}, {1, 1}, c.a, c.triggerA);
        // Half a unit apart, the 1 x 1 boxes overlap from the start, so even pairs without any
        // motion are tested for contact.
        auto& b = Box("B", {0.5f, 0}, {1, 1}, c.b, c.triggerB);
        Log(a, "A");
        Log(b, "B");
        // The second frame gives stay messages a chance to appear and shows that an enter is not
        // repeated.
        world.Frame(2);
        EXPECT_EQ(Count("A: collision enter B"), c.collision ? 1 : 0) << what;
        EXPECT_EQ(Count("B: collision enter A"), c.collision ? 1 : 0) << what;
        EXPECT_EQ(Count("A: trigger enter B"), c.trigger ? 1 : 0) << what;
        EXPECT_EQ(Count("B: trigger enter A"), c.trigger ? 1 : 0) << what;
        EXPECT_EQ(CountContaining("stay") > 0, c.collision || c.trigger) << what;
        // IsTouching has to agree with the reports: a pair that overlaps but reports nothing does
        // not count as touching.
        EXPECT_EQ(a.IsTouching(b), c.collision || c.trigger) << what;
        engine::Object::DestroyImmediate(&a.gameObject());
        engine::Object::DestroyImmediate(&b.gameObject());
        // Comes after the destroys, so exit lines they may cause do not leak into the next case.
        journal.clear();
    }
}

TEST_F(ContactTest, ALandingBallGetsEnterStayAndExitDescribingTheOtherSide) {
    Physics2D::gravity = Vector2(0, -10);
    auto& ground = Box("ground", {0, 0}, {10, 1});
    auto& ball = Circle("ball", {0, 3}, 0.5f, Body::Dynamic);
    auto& ballLog = Log(ball, "ball");
    auto& groundLog = Log(ground, "ground");
    // Stops on the frame of the hit, so no later contact can overwrite the recorded data. The ball
    // falls from 3 to 1, which takes about 0.63 s or 32 frames, well within the limit of 100.
    for (int i = 0; i < 100 && Count("ball: collision enter ground") == 0; ++i) world.Frame();
    ASSERT_EQ(Count("ball: collision enter ground"), 1);
    EXPECT_EQ(Count("ground: collision enter ball"), 1);

    EXPECT_TRUE(ballLog.enterDuringFixedStep) << "raised in the fixed step, after the physics step";
    EXPECT_EQ(ballLog.enterCollider, &ground);
    EXPECT_EQ(ballLog.enterOtherCollider, &ball);
    EXPECT_EQ(ballLog.enterObject, &ground.gameObject());
    EXPECT_EQ(ballLog.enterRigidbody, nullptr) << "the ground has no body";
    EXPECT_EQ(ballLog.enterOtherRigidbody, ball.attachedRigidbody());
    EXPECT_GE(ballLog.enterContacts, 1);
    EXPECT_NEAR(ballLog.enterNormal.y, 1.0f, 1e-3f) << "normal points from the ground to the ball";
    // The ball hits at about -6.3, so 0 - (-6.3) is positive. The ground's log sees the same
    // contact from the other side, with both signs reversed.
    EXPECT_GT(ballLog.enterRelativeVelocity.y, 1.0f) << "the ground's velocity minus the falling ball's";
    EXPECT_NEAR(groundLog.enterNormal.y, -1.0f, 1e-3f);
    EXPECT_LT(groundLog.enterRelativeVelocity.y, -1.0f);
    EXPECT_EQ(groundLog.enterRigidbody, ball.attachedRigidbody());

    // Drops the enter lines, so the next checks cover the resting phase alone.
    journal.clear();
    world.Frame(20);
    EXPECT_EQ(CountContaining("exit"), 0) << "resting stays in contact";
    EXPECT_GE(Count("ball: collision stay ground"), 10);

    // Moved through the transform, not by a force: one frame must carry the new position to the
    // body and end the contact.
    ball.transform().SetPosition({0, 10, 0});
    journal.clear();
    world.Frame();
    EXPECT_EQ(Count("ball: collision exit ground"), 1);
    EXPECT_EQ(Count("ground: collision exit ball"), 1);
    EXPECT_FALSE(ball.IsTouching(ground));
}

TEST_F(ContactTest, CallbacksReachEveryComponentOfBothObjectsAndTheBodysObject) {
    auto& carrier = Object("carrier", {0, 0});
    // The body is on the parent and the collider on the child, so a contact has two objects to
    // notify on this side.
    AddBody(carrier, Body::Kinematic);
    auto& part = Object("part", {0, 0});
    part.transform().SetParent(&carrier.transform(), false);
    auto& partCollider = part.AddComponent<engine::CircleCollider2D>();
    auto& sensor = Box("sensor", {0.2f, 0}, {1, 1}, Body::None, true);
    carrier.AddComponent<ContactLog>().label = "carrier";
    part.AddComponent<ContactLog>().label = "part";
    // A second log on the same object, told apart by its label.
    auto& sleeping = part.AddComponent<ContactLog>();
    sleeping.label = "disabled";
    sleeping.SetEnabled(false);
    Log(sensor, "sensor");
    world.Frame();
    EXPECT_EQ(partCollider.attachedRigidbody(), carrier.GetComponent<engine::Rigidbody2D>());
    EXPECT_EQ(Count("part: trigger enter sensor"), 1);
    EXPECT_EQ(Count("disabled: trigger enter sensor"), 1) << "disabled behaviours hear contacts too";
    EXPECT_EQ(Count("carrier: trigger enter sensor"), 1) << "the body's object hears its child's contacts";
    // The sensor is told about the object that owns the collider, not the one that owns the body.
    EXPECT_EQ(Count("sensor: trigger enter part"), 1);
}

TEST_F(ContactTest, DisablingAColliderEndsItsContactsAtOnce) {
    auto& mover = Box("mover", {0, 0}, {1, 1}, Body::Dynamic);
    auto& sensor = Box("sensor", {0.3f, 0}, {1, 1}, Body::None, true);
    Log(mover, "mover");
    Log(sensor, "sensor");
    world.Frame();
    ASSERT_EQ(Count("mover: trigger enter sensor"), 1);

    journal.clear();
    sensor.SetEnabled(false);
    // No frame has run since SetEnabled, so the exits must be raised inside that call.
    EXPECT_EQ(Count("mover: trigger exit sensor"), 1) << "before any further step";
    EXPECT_EQ(Count("sensor: trigger exit mover"), 1);
    world.Frame();
    // The two lines are the exits from above; a third would mean that the step reported the same
    // end again.
    EXPECT_EQ(journal.size(), 2u) << "nothing more while disabled";

    sensor.SetEnabled(true);
    world.Frame();
    // The first enter was cleared from the journal earlier, so this one can only come from the new
    // contact.
    EXPECT_EQ(Count("mover: trigger enter sensor"), 1) << "a fresh enter after re-enabling";
}

TEST_F(ContactTest, TheLayerCollisionMatrixFiltersCollisionsAndTriggers) {
    const int fallers = 8, floors = 9;
    Physics2D::gravity = Vector2(0, -10);
    Physics2D::IgnoreLayerCollision(fallers, floors);
    // Set with one order of layers and read with the other, since the matrix has to be symmetric.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(floors, fallers));
    auto& floor = Box("floor", {0, 0}, {10, 1}, Body::None, false, floors);
    auto& faller = Box("faller", {0, 1.2f}, {1, 1}, Body::Dynamic, false, fallers);
    auto& sensor = Box("sensor", {5, 0}, {1, 1}, Body::None, true, floors);
    // Sits exactly on the sensor from the start, so the layer setting alone keeps the trigger
    // silent.
    auto& visitor = Box("visitor", {5, 0}, {1, 1}, Body::Kinematic, false, fallers);
    Log(faller, "faller");
    Log(visitor, "visitor");
    world.Frame(40);
    // Free fall for 40 frames, 0.8 s, is about 3.2 units, which takes the faller from 1.2 to near
    // -2.
    EXPECT_LT(faller.transform().position().y, -1.0f) << "fell through the ignored floor";
    EXPECT_EQ(journal.size(), 0u);

    // The visitor has not moved since, so its enter below shows that changed layers apply to pairs
    // that already overlap.
    Physics2D::IgnoreLayerCollision(fallers, floors, false);
    faller.transform().SetPosition({0, 1.2f, 0});
    // The fall left a speed of about 8, which would otherwise carry over into the second drop.
    faller.attachedRigidbody()->SetVelocity({0, 0});
    world.Frame(30);
    // The floor's top is at 0.5 and the faller is half a unit from centre to edge, so it rests at
    // about 1.
    EXPECT_GT(faller.transform().position().y, 0.9f) << "lands once the layers collide again";
    EXPECT_EQ(Count("faller: collision enter floor"), 1);
    EXPECT_EQ(Count("visitor: trigger enter sensor"), 1);
    (void)floor;
    (void)sensor;
}

TEST_F(ContactTest, AKinematicBodyMovedIntoAStaticTriggerEntersAndLeaves) {
    auto& sensor = Box("sensor", {3, 0}, {1, 1}, Body::None, true);
    auto& blade = Box("blade", {0, 0}, {0.5f, 0.5f}, Body::Kinematic, false, 8);
    Log(sensor, "sensor");
    auto* body = blade.attachedRigidbody();
    EXPECT_FALSE(sensor.IsTouchingLayers());
    for (int i = 1; i <= 30; ++i) {
        body->MovePosition({0.2f * float(i), 0});
        world.Frame();
        float x = blade.transform().position().x;
        // The half widths add up to 0.5 + 0.25 = 0.75. At x = 2.2 the centres are 0.8 apart and
        // clear, at 2.4 they are 0.6 apart and overlap. The margin of 1e-3 on both sides leaves
        // the exact edge untested.
        bool overlapping = std::abs(x - 3.0f) < 0.75f - 1e-3f;
        bool clear = std::abs(x - 3.0f) > 0.75f + 1e-3f;
        if (overlapping) {
            EXPECT_TRUE(sensor.IsTouching(blade)) << "x " << x;
            // The argument is a bit mask: bit 8 is the blade's layer, and the next check asks for
            // layer 0, where nothing touches the sensor.
            EXPECT_TRUE(sensor.IsTouchingLayers(1 << 8)) << "x " << x;
            EXPECT_FALSE(sensor.IsTouchingLayers(1 << 0)) << "x " << x;
        }
        if (clear) {
            EXPECT_FALSE(sensor.IsTouching(blade)) << "x " << x;
        }
    }
    EXPECT_NEAR(blade.transform().position().x, 6.0f, 1e-3f) << "MovePosition reaches its target in one step";
    EXPECT_EQ(body->velocity(), Vector2::zero) << "and leaves the velocity it had";
    // The blade overlaps for seven steps, from 2.4 to 3.6, yet enters and leaves once, so moving
    // inside the sensor must not restart the contact.
    EXPECT_EQ(Count("sensor: trigger enter blade"), 1);
    EXPECT_EQ(Count("sensor: trigger exit blade"), 1);
}

TEST_F(ContactTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    auto& mover = Box("mover", {0, 0}, {1, 1}, Body::Kinematic);
    auto& sensor = Box("sensor", {0.3f, 0}, {1, 1}, Body::None, true);
    // Added before the log on the same object, so a dispatch that ended at the exception could
    // lose the log's line.
    sensor.gameObject().AddComponent<Thrower>();
    Log(sensor, "sensor");
    Log(mover, "mover");
    world.Frame();
    // The log entry has to give both the callback's name and the exception's text, which together
    // lead to the failing code.
    EXPECT_TRUE(world.LogContains("OnTriggerEnter2D"));
    EXPECT_TRUE(world.LogContains("boom"));
    EXPECT_EQ(Count("sensor: trigger enter mover"), 1);
    EXPECT_EQ(Count("mover: trigger enter sensor"), 1);
}
