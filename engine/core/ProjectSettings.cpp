/*
 * Holds layer names, tags, sorting layers and two collision matrices in one static Settings,
 * filled with defaults on first use. The accessors return references into it, so edits made
 * through them show up in the next LayerMask or SortingLayer lookup. Those lookups scan in order
 * and the first match wins.
 */
#include "engine/core/ProjectSettings.h"

#include "engine/base/Statics.h"

namespace engine {
namespace {
struct Settings {
    std::array<std::string, ProjectSettings::LAYER_COUNT> layers;
    std::vector<std::string> tags;
    std::vector<ProjectSettings::SortingLayerInfo> sortingLayers;
    std::array<uint32_t, ProjectSettings::LAYER_COUNT> matrix2D{};
    std::array<uint32_t, ProjectSettings::LAYER_COUNT> matrix3D{};
    Settings() { Defaults(); }
    void Defaults() {
        // Emptying the array first drops custom names, so after a reset slots 3 and 6 to 31 are
        // unnamed.
        layers = {};
        layers[0] = "Default";
        layers[1] = "TransparentFX";
        layers[2] = "Ignore Raycast";
        layers[4] = "Water";
        layers[5] = "UI";
        tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
        sortingLayers = {{"Default", 0}};
        matrix2D.fill(0xFFFFFFFFu);
        matrix3D.fill(0xFFFFFFFFu);
    }
};
Settings& S() {
    static Settings settings;
    return settings;
}
}  // namespace

std::array<std::string, ProjectSettings::LAYER_COUNT>& ProjectSettings::layers() { return S().layers; }
std::vector<std::string>& ProjectSettings::tags() { return S().tags; }
std::vector<ProjectSettings::SortingLayerInfo>& ProjectSettings::sortingLayers() { return S().sortingLayers; }
std::array<uint32_t, ProjectSettings::LAYER_COUNT>& ProjectSettings::collisionMatrix2D() { return S().matrix2D; }
std::array<uint32_t, ProjectSettings::LAYER_COUNT>& ProjectSettings::collisionMatrix3D() { return S().matrix3D; }
// Values are reassigned inside the same object, so references to the containers stay valid, but
// references to vector elements may not.
void ProjectSettings::ResetToDefaults() { S().Defaults(); }

int LayerMask::NameToLayer(const std::string& name) {
    auto& layers = ProjectSettings::layers();
    for (int i = 0; i < ProjectSettings::LAYER_COUNT; ++i) {
        // Without the empty check, an empty name would match the first unnamed slot, which is 3 by
        // default.
        if (!name.empty() && layers[size_t(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= ProjectSettings::LAYER_COUNT) return "";
    return ProjectSettings::layers()[size_t(layer)];
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (auto& name : names) {
        int layer = NameToLayer(name);
        // Unknown names add no bit. With the defaults, "Water" and "UI" give 16 | 32 = 48.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

int SortingLayer::NameToID(const std::string& name) {
    for (auto& layer : ProjectSettings::sortingLayers()) {
        if (layer.name == name) return layer.id;
    }
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    for (auto& layer : ProjectSettings::sortingLayers()) {
        if (layer.id == id) return layer.name;
    }
    return "";
}

int SortingLayer::GetLayerValueFromID(int id) {
    auto& layers = ProjectSettings::sortingLayers();
    for (size_t i = 0; i < layers.size(); ++i) {
        // The result is the position, not the id: with ids 7, 0 in the list, id 0 yields 1. An
        // unknown id yields 0, the same as the first layer, and IsValid tells the two apart.
        if (layers[i].id == id) return int(i);
    }
    return 0;
}

// An unknown name becomes id 0 first, so the result is wherever id 0 stands in the drawing order.
int SortingLayer::GetLayerValueFromName(const std::string& name) { return GetLayerValueFromID(NameToID(name)); }

bool SortingLayer::IsValid(int id) {
    for (auto& layer : ProjectSettings::sortingLayers()) {
        if (layer.id == id) return true;
    }
    return false;
}

}  // namespace engine
