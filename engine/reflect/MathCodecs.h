/*
 * Specialises Codec for the math types, which would otherwise reach the primary template and throw
 * FieldError unless registered as records. The float-only types share one macro-built Read that
 * passes values through a float array and a per-type Assign; the others declare a Read of their
 * own. Clone is plain assignment throughout and ignores its context. Codec.h includes this header
 * at its very end, because the specialisations need the primary template and must be declared
 * before any code instantiates a codec for these types.
 */
#pragma once
// Data formats of the math types: vectors as [x, y, z] or {"x": ...}; rotations as Euler
// degrees [x, y, z] or {"x", "y", "z", "w"}; colours as "#RRGGBB(AA)", [r, g, b, a] or {"r": ...}.
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"

namespace engine::reflect {

namespace detail {
// Reads up to `count` floats from a list or from the named keys of an object.
void ReadFloats(const nlohmann::json& value, float* out, int count, const char* const* keys, int required);
}  // namespace detail

// Read seeds f with the current value before ReadFloats runs, so a component that ReadFloats
// leaves alone keeps its old value instead of turning to zero. The write-back comes last, so a
// throw from ReadFloats leaves `out` unchanged. The keys must be listed in the index order that
// Assign uses, and there must be Count of them.
#define ENGINE_FLOAT_CODEC(Type, Count, Required, ...)                                             \
    template <>                                                                                    \
    struct Codec<Type> {                                                                           \
        static void Read(const nlohmann::json& value, Type& out, ReadContext&) {                   \
            static const char* const keys[] = {__VA_ARGS__};                                       \
            float f[Count] = {};                                                                   \
            Assign(out, f, false);                                                                 \
            detail::ReadFloats(value, f, Count, keys, Required);                                   \
            Assign(out, f, true);                                                                  \
        }                                                                                          \
        static void Clone(const Type& source, Type& destination, CloneContext&) { destination = source; } \
        static void Assign(Type& v, float* f, bool write);                                        \
    };

// The macro body ends with its own semicolon, so these uses have none. Each use only declares
// Assign; the definitions below are inline because full specialisations are ordinary functions,
// which a header could otherwise define more than once in a program.
ENGINE_FLOAT_CODEC(Vector2, 2, 2, "x", "y")
ENGINE_FLOAT_CODEC(Vector3, 3, 2, "x", "y", "z")
ENGINE_FLOAT_CODEC(Vector4, 4, 2, "x", "y", "z", "w")
ENGINE_FLOAT_CODEC(Rect, 4, 4, "x", "y", "width", "height")
#undef ENGINE_FLOAT_CODEC

inline void Codec<Vector2>::Assign(Vector2& v, float* f, bool write) {
    if (write) v = Vector2(f[0], f[1]);
    else f[0] = v.x, f[1] = v.y;
}
// For a vector holding (1, 2, 3), if ReadFloats stores just 5 and 6, f becomes {5, 6, 3} and the
// result is (5, 6, 3).
inline void Codec<Vector3>::Assign(Vector3& v, float* f, bool write) {
    if (write) v = Vector3(f[0], f[1], f[2]);
    else f[0] = v.x, f[1] = v.y, f[2] = v.z;
}
inline void Codec<Vector4>::Assign(Vector4& v, float* f, bool write) {
    if (write) v = Vector4(f[0], f[1], f[2], f[3]);
    else f[0] = v.x, f[1] = v.y, f[2] = v.z, f[3] = v.w;
}
inline void Codec<Rect>::Assign(Rect& v, float* f, bool write) {
    // Brace initialisation fills the rectangle by position, so f must stay in the order x, y,
    // width, height.
    if (write) v = Rect{f[0], f[1], f[2], f[3]};
    else f[0] = v.x, f[1] = v.y, f[2] = v.width, f[3] = v.height;
}

template <>
struct Codec<Quaternion> {
    // Declared without inline, so its one definition belongs in a source file; the same goes for
    // the Read functions below.
    static void Read(const nlohmann::json& value, Quaternion& out, ReadContext&);
    static void Clone(const Quaternion& source, Quaternion& destination, CloneContext&) { destination = source; }
};
template <>
struct Codec<Color> {
    static void Read(const nlohmann::json& value, Color& out, ReadContext&);
    static void Clone(const Color& source, Color& destination, CloneContext&) { destination = source; }
};
template <>
struct Codec<Color32> {
    static void Read(const nlohmann::json& value, Color32& out, ReadContext&);
    static void Clone(const Color32& source, Color32& destination, CloneContext&) { destination = source; }
};
template <>
struct Codec<Vector2Int> {
    static void Read(const nlohmann::json& value, Vector2Int& out, ReadContext&);
    static void Clone(const Vector2Int& source, Vector2Int& destination, CloneContext&) { destination = source; }
};
template <>
struct Codec<Vector3Int> {
    static void Read(const nlohmann::json& value, Vector3Int& out, ReadContext&);
    static void Clone(const Vector3Int& source, Vector3Int& destination, CloneContext&) { destination = source; }
};
template <>
struct Codec<Bounds> {
    static void Read(const nlohmann::json& value, Bounds& out, ReadContext&);
    static void Clone(const Bounds& source, Bounds& destination, CloneContext&) { destination = source; }
};

}  // namespace engine::reflect
