#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Project-wide names from data/settings/project.json: 32 physics layers, tags, sorting
// layers in drawing order, and the 2D and 3D collision matrices.
class ProjectSettings {
public:
    static constexpr int LAYER_COUNT = 32;
    struct SortingLayerInfo {
        std::string name;
        int id;
    };

    static std::array<std::string, LAYER_COUNT>& layers();
    static std::vector<std::string>& tags();
    // In drawing order: the first is drawn first (furthest back).
    static std::vector<SortingLayerInfo>& sortingLayers();
    // Bit j of row i: layers i and j collide.
    static std::array<uint32_t, LAYER_COUNT>& collisionMatrix2D();
    static std::array<uint32_t, LAYER_COUNT>& collisionMatrix3D();
    // Back to the built-in defaults: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4,
    // "UI" 5; tags "Untagged", "MainCamera", "Player"; sorting layer "Default"; all layers collide.
    static void ResetToDefaults();
};

// Layer names and masks (bit i = layer i).
struct LayerMask {
    int value = 0;
    LayerMask() = default;
    LayerMask(int v) : value(v) {}
    operator int() const { return value; }
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static int GetMask(const std::vector<std::string>& names);
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
};

// Sorting layers: an id per layer and its place in the drawing order.
struct SortingLayer {
    static int NameToID(const std::string& name);  // 0 ("Default") when unknown
    static std::string IDToName(int id);
    // The layer's position in the drawing order (higher draws later, in front).
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(const std::string& name);
    static bool IsValid(int id);
};

}  // namespace engine
