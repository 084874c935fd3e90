/*
 * Supplies the scene pieces for the 3D physics tests: a one-call builder for box objects and a
 * behaviour that logs contact callbacks. A test places boxes with the builder, may add the probe
 * to one of them, steps its world, and then reads the recorded lists or counts events by prefix.
 */
#pragma once
// Scene helpers shared by the 3D physics tests.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/ControllerColliderHit.h"
#include "engine/physics3d/Rigidbody.h"

namespace physics3d_test {

// None means no Rigidbody is added at all; the other two add one and differ in its kinematic flag.
enum class Body { None, Kinematic, Dynamic };

// Records the contact messages its object receives, as "Kind:OtherName".
struct ContactProbe : engine::Behaviour {
    std::vector<std::string> events;
    std::vector<engine::Vector3> enterNormals;  // first contact normal of each collision enter
    std::vector<engine::Vector3> enterRelativeVelocities;
    void OnCollisionEnter(engine::Collision& c) override {
        events.push_back("CollisionEnter:" + c.gameObject()->name);
        // A collision without contacts adds no normal but still adds a velocity below, so the two
        // lists can differ in length and should not be paired by index.
        if (c.contactCount() > 0) enterNormals.push_back(c.GetContact(0).normal);
        enterRelativeVelocities.push_back(c.relativeVelocity());
    }
    void OnCollisionStay(engine::Collision& c) override {
        events.push_back("CollisionStay:" + c.gameObject()->name);
    }
    void OnCollisionExit(engine::Collision& c) override {
        events.push_back("CollisionExit:" + c.gameObject()->name);
    }
    void OnTriggerEnter(engine::Collider& other) override {
        events.push_back("TriggerEnter:" + other.gameObject().name);
    }
    void OnTriggerStay(engine::Collider& other) override {
        events.push_back("TriggerStay:" + other.gameObject().name);
    }
    void OnTriggerExit(engine::Collider& other) override {
        events.push_back("TriggerExit:" + other.gameObject().name);
    }
    // Counts events that start with the prefix: "CollisionEnter" counts enters with any object,
    // while "CollisionEnter:Floor" also matches an object named "Floor2".
    int Count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the start of the string, and the comparison adds
        // 1 or 0.
        for (auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

inline engine::GameObject& MakeBox(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                                   Body body, bool trigger = false, bool gravity = true) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    // The gravity argument has an effect only inside this branch, since a box without a Rigidbody
    // has nothing to store it on.
    if (body != Body::None) {
        auto& rb = object.AddComponent<engine::Rigidbody>();
        rb.SetIsKinematic(body == Body::Kinematic);
        rb.useGravity = gravity;
    }
    return object;
}

}  // namespace physics3d_test
