#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderContext.h"

namespace engine {

// One frame of a blend shape: per-vertex offsets reached at `weight` (0..100).
struct BlendShapeFrame {
    float weight = 100.0f;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;   // empty or one per vertex
    std::vector<Vector3> deltaTangents;  // empty or one per vertex
};

struct BlendShape {
    std::string name;
    std::vector<BlendShapeFrame> frames;  // by rising weight
};

// Triangle geometry in local space (engine/math/Units.h: left-handed; front faces wind clockwise
// seen from the front). Vertex attributes are parallel lists: normals, tangents, uv, uv2 and
// colours are either empty or one per vertex. Triangles are kept per submesh, three indices each;
// a renderer draws submesh i with its material i.
class Mesh : public Object {
public:
    Mesh() = default;
    // A copy with the same geometry and blend shapes (MeshFilter::mesh uses this).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void SetTangents(std::vector<Vector4> tangents);
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::vector<Vector2> uv);
    const std::vector<Vector2>& uv2() const { return uv2_; }
    void SetUV2(std::vector<Vector2> uv);
    // Channel 0 is uv, 1 is uv2.
    void SetUVs(int channel, std::vector<Vector2> uv);
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> colors);
    int vertexCount() const { return int(vertices_.size()); }

    // Every submesh's triangles, in submesh order.
    std::vector<int> triangles() const;
    // Replaces the whole mesh's triangles with one submesh.
    void SetTriangles(const std::vector<int>& triangles) { SetSubMeshCount(1), SetTriangles(triangles, 0); }
    // An index outside the vertices, or a count not a multiple of three, logs an error and
    // leaves the submesh as it was. calculateBounds recomputes bounds.
    void SetTriangles(const std::vector<int>& triangles, int submesh, bool calculateBounds = true);
    std::vector<int> GetTriangles(int submesh) const;
    const std::vector<uint32_t>& SubmeshIndices(int submesh) const;
    int subMeshCount() const { return int(submeshes_.size()); }
    void SetSubMeshCount(int count);

    // Local bounds; set by RecalculateBounds (and by SetTriangles), or by hand.
    Bounds bounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    void RecalculateBounds();
    // Area-weighted face normals averaged at each vertex (vertices that are not shared get flat
    // normals).
    void RecalculateNormals();
    // Empties geometry and blend shapes.
    void Clear();
    // A hint that the mesh changes often; this renderer keeps no derived data, so it only records it.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    // Blend shapes: named per-vertex offsets, mixed in by SkinnedMeshRenderer weights 0..100.
    // Frame data must have one entry per vertex (deltas may be empty for normals and tangents);
    // frames of one shape are added with rising weights. A mismatch logs an error and adds nothing.
    void AddBlendShapeFrame(const std::string& shapeName, float frameWeight,
                            std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals = {},
                            std::vector<Vector3> deltaTangents = {});
    int blendShapeCount() const { return int(blendShapes_.size()); }
    std::string GetBlendShapeName(int shapeIndex) const;
    // -1 when no shape has that name.
    int GetBlendShapeIndex(const std::string& shapeName) const;
    int GetBlendShapeFrameCount(int shapeIndex) const;
    float GetBlendShapeFrameWeight(int shapeIndex, int frameIndex) const;
    void ClearBlendShapes() { blendShapes_.clear(); }
    const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }

    // Vertices ready to draw, with blend-shape weights (0..100, one per shape; missing ones are 0)
    // applied. Without normals each vertex faces -z (towards a default camera).
    void BuildDrawVertices(std::vector<DrawVertex>& out, std::span<const float> blendShapeWeights = {}) const;

    // Reads a Wavefront OBJ (".obj") or a JSON mesh (".mesh" / ".json"; format in MeshFileReader.h),
    // path relative to the data folder; nullptr with `error` set.
    static std::shared_ptr<Mesh> LoadFile(const std::string& path, std::string& error);

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Vector2> uv_;
    std::vector<Vector2> uv2_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> submeshes_{1};
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    bool dynamic_ = false;
};

}  // namespace engine
