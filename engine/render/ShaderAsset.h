#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Shader.h"

namespace engine {

// A shader as an asset that scene data and fields can reference ({"asset": "Custom/TraceStamp"}
// names a registered shader) and materials can be made from. The function itself lives in
// ShaderRegistry; this only names it.
class ShaderAsset : public Object {
public:
    explicit ShaderAsset(const std::string& shaderName = "Sprites/Default");

    // The registered shader (the default sprite shader, logged once, for an unknown name).
    const Shader& shader() const;
    const std::string& shaderName() const { return name; }
    bool isSupported() const;

    // A shared asset for a registered name, alive for the whole run; null when unknown (as the
    // platform's Shader.Find).
    static ShaderAsset* Find(const std::string& shaderName);
};

}  // namespace engine
