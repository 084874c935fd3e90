/*
 * Builds scenes in layers: the collider helpers create a named, placed object, attach a body if
 * one was asked for, and then add and set up the collider, so a collider is added to an object
 * that already has its body. Query results come back as collider pointers and are turned into
 * object names for comparison. Gravity is static state shared by all worlds, so the constructor
 * sets it again for each test.
 */
#pragma once
// Shared set-up of the 2D physics tests: a world whose every frame is one 0.02 s fixed step,
// gravity off unless a test wants it, and short-hands for bodies and colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/testing/World.h"

namespace physics2d_test {

enum class Body { None, Static, Kinematic, Dynamic };

inline const char* BodyName(Body body) {
    switch (body) {
        case Body::None:
            return "none";
        case Body::Static:
            return "static";
        case Body::Kinematic:
            return "kinematic";
        case Body::Dynamic:
            return "dynamic";
    }
    // Reached only by a value that is none of the enumerators, for example one made by a cast.
    return "?";
}

struct Physics2DTest : ::testing::Test {
    engine::testing::World world{0.02f};
    Physics2DTest() { engine::Physics2D::gravity = engine::Vector2(0, 0); }

    engine::GameObject& Object(const std::string& name, engine::Vector2 position, int layer = 0) {
        engine::GameObject& object = world.Create(name);
        object.layer = layer;
        object.transform().SetPosition(engine::Vector3(position.x, position.y, 0));
        return object;
    }
    static engine::Rigidbody2D* AddBody(engine::GameObject& object, Body body) {
        // None is not the same as Static: it leaves the object with a bare collider and no
        // Rigidbody2D, and the caller gets null instead of a component.
        if (body == Body::None) return nullptr;
        auto& rb = object.AddComponent<engine::Rigidbody2D>();
        rb.SetBodyType(body == Body::Static      ? engine::RigidbodyType2D::Static
                       : body == Body::Kinematic ? engine::RigidbodyType2D::Kinematic
                                                 : engine::RigidbodyType2D::Dynamic);
        return &rb;
    }
    engine::BoxCollider2D& Box(const std::string& name, engine::Vector2 position, engine::Vector2 size,
                               Body body = Body::None, bool trigger = false, int layer = 0) {
        engine::GameObject& object = Object(name, position, layer);
        AddBody(object, body);
        auto& box = object.AddComponent<engine::BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }
    engine::CircleCollider2D& Circle(const std::string& name, engine::Vector2 position, float radius,
                                     Body body = Body::None, bool trigger = false) {
        engine::GameObject& object = Object(name, position);
        AddBody(object, body);
        auto& circle = object.AddComponent<engine::CircleCollider2D>();
        circle.SetRadius(radius);
        circle.SetIsTrigger(trigger);
        return circle;
    }
    // Keeps the order of the query and any repeats, so a test can check either by comparing the
    // names unsorted. The pointers must not be null.
    static std::vector<std::string> Names(const std::vector<engine::Collider2D*>& colliders) {
        std::vector<std::string> names;
        for (auto* c : colliders) names.push_back(c->gameObject().name);
        return names;
    }
};

}  // namespace physics2d_test
