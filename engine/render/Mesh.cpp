/*
 * Stores geometry as parallel per-vertex lists plus one index list per submesh, and turns them
 * into draw vertices. Vertices have to be set first, because the attribute, triangle and blend
 * shape setters check their input against the current vertex count and log and ignore what doesn't
 * fit. Changing the vertex count later leaves old attribute lists in place, and
 * BuildDrawVertices() uses defaults for them until they match again. That method also applies the
 * blend shapes, writing to the output so the stored geometry stays unchanged.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFileReader.h"

namespace engine {

// All lists are copied by value, so editing the copy never affects the original. Object() is built
// fresh rather than copied.
Mesh::Mesh(const Mesh& other)
    : Object(),
      vertices_(other.vertices_),
      normals_(other.normals_),
      tangents_(other.tangents_),
      uv_(other.uv_),
      uv2_(other.uv2_),
      colors_(other.colors_),
      submeshes_(other.submeshes_),
      blendShapes_(other.blendShapes_),
      bounds_(other.bounds_),
      dynamic_(other.dynamic_) {
    name = other.name + " Instance";
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    // Attribute lists of the old size no longer match; drop triangles that now point past the end.
    for (auto& indices : submeshes_) {
        for (uint32_t index : indices) {
            if (index >= vertices_.size()) {
                Log::Error("Mesh.vertices: fewer vertices than the triangles use; the triangles are cleared");
                // One bad index clears every submesh, not just its own. The return must follow at
                // once, since the loops are still walking the lists just emptied. Bounds are not
                // updated here.
                for (auto& s : submeshes_) s.clear();
                return;
            }
        }
    }
}

namespace {
template <class T>
bool CheckCount(const std::vector<T>& values, size_t vertexCount, const char* what) {
    // An empty list is accepted at any vertex count; that is how a caller removes an attribute.
    if (values.empty() || values.size() == vertexCount) return true;
    Log::Error(std::string("Mesh.") + what + ": " + std::to_string(values.size()) + " values for " +
               std::to_string(vertexCount) + " vertices");
    return false;
}
}  // namespace

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (CheckCount(normals, vertices_.size(), "normals")) normals_ = std::move(normals);
}
void Mesh::SetTangents(std::vector<Vector4> tangents) {
    if (CheckCount(tangents, vertices_.size(), "tangents")) tangents_ = std::move(tangents);
}
void Mesh::SetUV(std::vector<Vector2> uv) {
    if (CheckCount(uv, vertices_.size(), "uv")) uv_ = std::move(uv);
}
void Mesh::SetUV2(std::vector<Vector2> uv) {
    if (CheckCount(uv, vertices_.size(), "uv2")) uv2_ = std::move(uv);
}
void Mesh::SetUVs(int channel, std::vector<Vector2> uv) {
    if (channel == 0)
        SetUV(std::move(uv));
    else if (channel == 1)
        SetUV2(std::move(uv));
    else
        Log::Error("Mesh.SetUVs: only channels 0 and 1 exist");
}
void Mesh::SetColors(std::vector<Color> colors) {
    if (CheckCount(colors, vertices_.size(), "colors")) colors_ = std::move(colors);
}

// Joins the submeshes in order, so the boundaries between them are lost. Use GetTriangles() to
// read one submesh.
std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (const auto& indices : submeshes_) out.insert(out.end(), indices.begin(), indices.end());
    return out;
}

// At least one submesh always remains. Shrinking discards the triangles of the submeshes cut off,
// and added ones start empty.
void Mesh::SetSubMeshCount(int count) {
    submeshes_.resize(std::max(1, count));
}

// All checks come before the first write, so a rejected call leaves the mesh as it was.
void Mesh::SetTriangles(const std::vector<int>& triangles, int submesh, bool calculateBounds) {
    if (submesh < 0) {
        Log::Error("Mesh.SetTriangles: negative submesh index");
        return;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh.SetTriangles: the number of indices (" + std::to_string(triangles.size()) +
                   ") is not a multiple of 3");
        return;
    }
    for (int index : triangles) {
        if (index < 0 || index >= int(vertices_.size())) {
            Log::Error("Mesh.SetTriangles: index " + std::to_string(index) + " is outside the " +
                       std::to_string(vertices_.size()) + " vertices");
            return;
        }
    }
    // Setting a submesh past the end creates those in between as empty ones: with 1 submesh, index
    // 3 makes 4, and 1 and 2 have no triangles.
    if (submesh >= int(submeshes_.size())) submeshes_.resize(submesh + 1);
    submeshes_[submesh].assign(triangles.begin(), triangles.end());
    if (calculateBounds) RecalculateBounds();
}

std::vector<int> Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= int(submeshes_.size())) return {};
    return {submeshes_[submesh].begin(), submeshes_[submesh].end()};
}

const std::vector<uint32_t>& Mesh::SubmeshIndices(int submesh) const {
    // A reference is returned, so the out-of-range case needs an empty list that outlives the
    // call.
    static const std::vector<uint32_t> none;
    if (submesh < 0 || submesh >= int(submeshes_.size())) return none;
    return submeshes_[submesh];
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // The box starts at a real vertex rather than the origin, which would otherwise be included
    // even for a mesh far away from it.
    Bounds b(vertices_[0], Vector3::zero);
    for (const Vector3& v : vertices_) b.Encapsulate(v);
    bounds_ = b;
}

// Adds each triangle's normal to its three corners, then normalises the sums. The cross product is
// twice the triangle's area long, so larger triangles count for more: areas 1 and 3 weigh 2 and 6.
// Triangles sharing a vertex are smoothed together; a hard edge needs separate vertices.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(vertices_.size(), Vector3::zero);
    for (const auto& indices : submeshes_) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // Left-handed with clockwise front faces: Cross(b - a, c - a) points out of the front.
            const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            normals[a] += n, normals[b] += n, normals[c] += n;
        }
    }
    for (Vector3& n : normals) n = n.normalized();
    normals_ = std::move(normals);
}

void Mesh::Clear() {
    vertices_.clear(), normals_.clear(), tangents_.clear(), uv_.clear(), uv2_.clear(), colors_.clear();
    // Leaves one empty submesh rather than none, keeping the minimum that SetSubMeshCount() also
    // holds.
    submeshes_.assign(1, {});
    blendShapes_.clear();
    bounds_ = Bounds();
}

// Adds a frame to the named shape, creating the shape on first use. Normal and tangent deltas may
// be empty, but position deltas are required for each vertex.
void Mesh::AddBlendShapeFrame(const std::string& shapeName, float frameWeight,
                              std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals,
                              std::vector<Vector3> deltaTangents) {
    const size_t n = vertices_.size();
    if (deltaVertices.size() != n || (!deltaNormals.empty() && deltaNormals.size() != n) ||
        (!deltaTangents.empty() && deltaTangents.size() != n)) {
        Log::Error("Mesh.AddBlendShapeFrame: \"" + shapeName + "\" needs one delta per vertex (" +
                   std::to_string(n) + ")");
        return;
    }
    int index = GetBlendShapeIndex(shapeName);
    if (index < 0) {
        blendShapes_.push_back({shapeName, {}});
        index = int(blendShapes_.size()) - 1;
    }
    BlendShape& shape = blendShapes_[index];
    // BuildDrawVertices() searches frames in order and divides by the difference between
    // neighbouring weights, so equal or falling weights would break it.
    if (!shape.frames.empty() && frameWeight <= shape.frames.back().weight) {
        Log::Error("Mesh.AddBlendShapeFrame: frames of \"" + shapeName +
                   "\" must be added with rising weights");
        return;
    }
    shape.frames.push_back(
        {frameWeight, std::move(deltaVertices), std::move(deltaNormals), std::move(deltaTangents)});
}

std::string Mesh::GetBlendShapeName(int shapeIndex) const {
    if (shapeIndex < 0 || shapeIndex >= int(blendShapes_.size())) return "";
    return blendShapes_[shapeIndex].name;
}

int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i) {
        if (blendShapes_[i].name == shapeName) return int(i);
    }
    return -1;
}

int Mesh::GetBlendShapeFrameCount(int shapeIndex) const {
    if (shapeIndex < 0 || shapeIndex >= int(blendShapes_.size())) return 0;
    return int(blendShapes_[shapeIndex].frames.size());
}

float Mesh::GetBlendShapeFrameWeight(int shapeIndex, int frameIndex) const {
    // An invalid shape index has a frame count of 0, so this one test covers both indices.
    if (frameIndex < 0 || frameIndex >= GetBlendShapeFrameCount(shapeIndex)) return 0.0f;
    return blendShapes_[shapeIndex].frames[frameIndex].weight;
}

void Mesh::BuildDrawVertices(std::vector<DrawVertex>& out, std::span<const float> weights) const {
    const size_t n = vertices_.size();
    out.resize(n);
    // Attribute lists left from an older vertex count are ignored until set again.
    const bool normals = normals_.size() == n, uv = uv_.size() == n, uv2 = uv2_.size() == n,
               colors = colors_.size() == n;
    for (size_t i = 0; i < n; ++i) {
        DrawVertex& v = out[i];
        v.position = vertices_[i];
        v.normal = normals ? normals_[i] : Vector3(0.0f, 0.0f, -1.0f);
        v.uv = uv ? uv_[i] : Vector2::zero;
        v.uv2 = uv2 ? uv2_[i] : Vector2::zero;
        v.color = colors ? colors_[i] : Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Shapes and weights are paired by index; shapes beyond the end of `weights` have no effect.
    // Each shape adds its own offset, so several can act at once.
    for (size_t s = 0; s < blendShapes_.size() && s < weights.size(); ++s) {
        const float w = weights[s];
        const auto& frames = blendShapes_[s].frames;
        // The order matters: frames[0] may be read only once the list is known not to be empty.
        if (w == 0.0f || frames.empty() || frames[0].deltaVertices.size() != n) continue;
        // Up to the first frame its deltas scale from zero; between frames they blend; past the
        // last they stay at the last.
        const BlendShapeFrame* a = nullptr;
        // These starting values are the case past the last frame. With frames at 50 and 100,
        // weight 25 gives half of the first; 75 gives t = (75 - 50) / (100 - 50) = 0.5 between the
        // two; 120 matches no frame and keeps the last in full.
        const BlendShapeFrame* b = &frames.back();
        float t = 1.0f;
        if (w <= frames[0].weight) {
            b = &frames[0];
            // A first frame at weight 0 would divide by zero, so it is applied in full.
            t = frames[0].weight != 0.0f ? w / frames[0].weight : 1.0f;
        } else {
            for (size_t f = 1; f < frames.size(); ++f) {
                if (w <= frames[f].weight) {
                    a = &frames[f - 1];
                    b = &frames[f];
                    t = (w - a->weight) / (b->weight - a->weight);
                    break;
                }
            }
        }
        for (size_t i = 0; i < n; ++i) {
            const Vector3 from = a ? a->deltaVertices[i] : Vector3::zero;
            out[i].position += Vector3::LerpUnclamped(from, b->deltaVertices[i], t);
            if (!b->deltaNormals.empty()) {
                // If the earlier frame has no normal deltas, the blend starts from zero, as it
                // does before the first frame. The summed normal is not normalised here.
                const Vector3 nFrom = a && !a->deltaNormals.empty() ? a->deltaNormals[i] : Vector3::zero;
                out[i].normal += Vector3::LerpUnclamped(nFrom, b->deltaNormals[i], t);
            }
        }
    }
}

// Only the exact, lower-case extension ".obj" selects the OBJ reader; any other path is read as
// JSON. The mesh is named after the file without folder or extension, so "models/tree.obj" becomes
// "tree".
std::shared_ptr<Mesh> Mesh::LoadFile(const std::string& path, std::string& error) {
    const std::string extension = std::filesystem::path(path).extension().string();
    std::shared_ptr<Mesh> mesh;
    if (extension == ".obj")
        mesh = MeshFileReader::ReadObjFile(data::AssetLoaders::FullPath(path), error);
    else
        mesh = MeshFileReader::ReadJsonFile(data::AssetLoaders::FullPath(path), error);
    if (!mesh) {
        // Puts the path as the caller gave it, not the full path, in front of the reader's reason.
        error = path + ": " + error;
        return nullptr;
    }
    mesh->name = std::filesystem::path(path).stem().string();
    return mesh;
}

namespace {
// Registers the loader during static initialisation, for the Mesh type and for both file
// extensions.
const bool registered = [] {
    auto loader = [](const std::string& path, const std::string&,
                     std::string& error) -> std::shared_ptr<Object> { return Mesh::LoadFile(path, error); };
    data::AssetLoaders::Register(typeid(Mesh), loader);
    data::AssetLoaders::RegisterExtension(".obj", loader);
    data::AssetLoaders::RegisterExtension(".mesh", loader);
    return true;
}();
}  // namespace

ENGINE_REFLECT(Mesh, "engine.Mesh") {}

}  // namespace engine
