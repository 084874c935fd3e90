#pragma once

namespace engine {

// Where CharacterController::Move touched something, combinable with |. Below means a contact
// under the capsule's lower hemisphere centre, Above one over its upper hemisphere centre.
enum class CollisionFlags {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(int(a) | int(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(int(a) & int(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (int(flags) & int(flag)) != 0;
}

}  // namespace engine
