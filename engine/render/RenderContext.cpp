/*
 * Turns a pass's matrices and a draw's local-space vertices into calls on the shared rasterizer.
 * SetMatrices derives the eye's position, its facing and the kind of projection, which
 * SortDistance then uses to order draws. The Material overload of Draw gathers properties and
 * hands over to the other, which transforms the vertices into a reused buffer and settles the
 * stencil and depth state before drawing.
 */
#include "engine/render/RenderContext.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"

namespace engine {

RenderContext::RenderContext(RasterTarget& target, const Matrix4x4& view, const Matrix4x4& projection,
                             const Camera* camera)
    : target_(&target), camera_(camera) {
    shaderContext.time = Time::time;
    SetMatrices(view, projection);
}

Rasterizer& RenderContext::rasterizer() const {
    return Graphics::rasterizer();
}

void RenderContext::SetMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
    view_ = view;
    projection_ = projection;
    // The right-hand matrix acts first, so a point passes through the view before the projection.
    viewProjection_ = projection * view;
    const Matrix4x4 eye = view.inverse();
    eyePosition_ = eye.GetPosition();
    eyeForward_ = eye.MultiplyVector(Vector3::forward).normalized();
    // A perspective projection puts view z into clip w; an orthographic one keeps w at 1.
    orthographic_ = std::abs(projection.m[11]) < 1e-6f;
}

float RenderContext::SortDistance(Vector3 worldPoint) const {
    if (orthographic_) return Vector3::Dot(worldPoint - eyePosition_, eyeForward_);
    return (worldPoint - eyePosition_).magnitude();
}

void RenderContext::Draw(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                         const Matrix4x4& localToWorld, const Material& material, RenderState state) {
    ShaderProperties properties;
    material.CollectProperties(properties);
    Draw(vertices, indices, localToWorld, material.shader(), properties, state);
}

void RenderContext::Draw(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                         const Matrix4x4& localToWorld, const Shader& shader,
                         const ShaderProperties& properties, RenderState state) {
    if (vertices.empty()) return;
    const Matrix4x4 mvp = viewProjection_ * localToWorld;
    const bool lit = shader.usesLighting;
    Matrix4x4 normalMatrix;
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // normal (1, 1, 0) becomes (0.5, 1, 0).
    if (lit) normalMatrix = localToWorld.inverse().transpose();
    // The next Draw overwrites this buffer even if this one is still batched, because the
    // rasterizer copies batched vertices.
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const DrawVertex& v = vertices[i];
        RasterVertex& out = scratch_[i];
        out.position = mvp * Vector4(v.position, 1.0f);
        out.uv = v.uv;
        out.uv2 = v.uv2;
        out.color = v.color;
        // Unlit draws leave old values in these two fields, so a shader that reads them must set
        // usesLighting.
        if (lit) {
            out.worldPosition = localToWorld.MultiplyPoint3x4(v.position);
            out.normal = normalMatrix.MultiplyVector(v.normal);
        }
    }
    if (stencil.enabled) state.stencil = stencil;
    // A draw that writes depth keeps its test, since its own triangles may overlap.
    if (!depthInUse && !state.depthWrite) state.depthTest = false;
    if (!target_->HasDepth()) {
        state.depthTest = false;
        state.depthWrite = false;
    }
    Graphics::rasterizer().DrawTriangles(*target_, scratch_, indices, state, shader, properties,
                                         shaderContext);
}

}  // namespace engine
