#pragma once
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

namespace Library::Extensions {

class Collider2DExtension {
public:
    // Copies the source's shape (box size, polygon paths or circle radius; other kinds none),
    // then, in every case, its offset. The destination is of the source's kind.
    static void CopyFrom(engine::Collider2D& destCollider, const engine::Collider2D& sourceCollider);
    // An axis-aligned bounds test that ignores depth: this collider's bounds take a z extent of
    // -999..999 before the intersection test.
    static bool IsOverlapping(const engine::Collider2D& thisCollider, const engine::Collider2D& otherCollider);
};

}  // namespace Library::Extensions

namespace NEL::GameUtils {

class Collider2DExtension {
public:
    static bool IsOverlapping(const engine::Collider2D& thisCollider, const engine::Collider2D& otherCollider) {
        return Library::Extensions::Collider2DExtension::IsOverlapping(thisCollider, otherCollider);
    }
};

}  // namespace NEL::GameUtils
