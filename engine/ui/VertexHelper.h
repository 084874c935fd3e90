#pragma once
#include <array>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// One corner of a UI triangle: position in the graphic's local rect space (the pivot at the
// origin), colour, and texture coordinates (0..1 from the bottom-left of the texture).
struct UIVertex {
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv0;
};

// The triangles a graphic draws, filled by Graphic::PopulateDraw. Indices refer to vertices
// added so far; triangles wind clockwise seen from the front (UI graphics are double-sided).
class VertexHelper {
public:
    void Clear();
    int currentVertCount() const { return int(vertices_.size()); }
    int currentIndexCount() const { return int(indices_.size()); }

    void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
    void AddVert(Vector3 position, Color32 color, Vector2 uv0);
    void AddTriangle(int a, int b, int c);
    // Four corners in order (bottom-left, top-left, top-right, bottom-right) as two triangles.
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    void SetUIVertex(const UIVertex& vertex, int index) { vertices_.at(size_t(index)) = vertex; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
