#pragma once
#include <memory>
#include <string>

namespace engine {

class Mesh;

// Mesh files. Both return nullptr with `error` set (naming the line or the key) on a bad file.
//
// Wavefront OBJ: v, vt, vn and f lines (polygons are fanned into triangles, negative indices count
// back); each `usemtl` or `g` that follows faces starts a new submesh. OBJ files are right-handed,
// so x is negated and the winding reversed on reading, which keeps the model's look.
//
// JSON: {"vertices": [[x, y, z], ...], "normals": [...], "tangents": [[x, y, z, w], ...],
//  "uv": [[u, v], ...], "uv2": [...], "colors": ["#RRGGBBAA" or [r, g, b, a], ...],
//  "triangles": [i, ...] or "submeshes": [[i, ...], ...],
//  "blendShapes": [{"name": "Smile", "frames": [{"weight": 100, "deltaVertices": [[x, y, z], ...],
//                   "deltaNormals": [...]}]}]}, already in engine space. Normals are recalculated when
// absent.
class MeshFileReader {
public:
    static std::shared_ptr<Mesh> ReadObj(const std::string& text, std::string& error);
    static std::shared_ptr<Mesh> ReadJson(const std::string& text, std::string& error);
    static std::shared_ptr<Mesh> ReadObjFile(const std::string& fullPath, std::string& error);
    static std::shared_ptr<Mesh> ReadJsonFile(const std::string& fullPath, std::string& error);
};

}  // namespace engine
