/*
 * Turns point sets, outlines and pixel masks into parts that Box2D accepts. TraceOutlines makes
 * closed loops from a mask, SimplifyClosed thins a loop, and ConvexPieces cuts one into convex
 * polygons by ear clipping followed by merging. AddConvex, AddCircle and AddEdge check their input
 * and append to a caller's list, adding nothing when they return false. Counter-clockwise order
 * and MIN_EDGE spacing are the rules the polygon checks rest on. The functions keep no state
 * between calls.
 */
#include "engine/physics2d/ShapeGeometry2D.h"

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace engine {

// Box2D's own length tolerance, used here as the shortest edge worth handing over.
const float ShapeGeometry2D::MIN_EDGE = b2_linearSlop;

namespace {

// Positive when o, a, b turn left, negative when they turn right, 0 on a line; the size is twice
// the triangle's area. For (0,0), (1,0), (0,1) it is 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; points closer than MIN_EDGE are welded first so Box2D never welds
// (and so never changes) what we hand it.
std::vector<Vector2> Hull(std::vector<Vector2> points) {
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> unique;
    for (Vector2 p : points) {
        bool near = false;
        for (Vector2 q : unique) {
            // The first point of a close group stays and later ones are dropped, not averaged, so
            // hull corners are always input points.
            if ((p - q).sqrMagnitude() < ShapeGeometry2D::MIN_EDGE * ShapeGeometry2D::MIN_EDGE) {
                near = true;
                break;
            }
        }
        if (!near) unique.push_back(p);
    }
    if (unique.size() < 3) return {};
    std::vector<Vector2> hull(unique.size() * 2);
    size_t k = 0;
    // Builds the lower chain from left to right. Popping on 0 as well as on right turns leaves no
    // collinear vertices in the hull.
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
        hull[k++] = unique[i];
    }
    // Walks back for the upper chain. The bound t keeps pops from eating into the finished lower
    // chain, whose last point is also where this one starts.
    for (size_t i = unique.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], unique[i - 1]) <= 0) --k;
        hull[k++] = unique[i - 1];
    }
    // The walk ends on the starting point again, so the duplicate is cut off. Points all on one
    // line leave two entries here, which PieceIsSound then rejects.
    hull.resize(k - 1);
    return hull;
}

// Checks the closing edge as well as the others. A clockwise loop fails too, since its area is
// negative.
bool PieceIsSound(const std::vector<Vector2>& hull) {
    if (hull.size() < 3) return false;
    for (size_t i = 0; i < hull.size(); ++i) {
        if ((hull[(i + 1) % hull.size()] - hull[i]).magnitude() < ShapeGeometry2D::MIN_EDGE) return false;
    }
    // Box2D needs a centroid: a sliver whose area is below its epsilon would break it.
    return ShapeGeometry2D::SignedArea(hull) > 100.0f * b2_epsilon;
}

bool IsConvex(const std::vector<Vector2>& polygon) {
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        // The small negative limit lets straight corners and rounding noise pass; a clear right
        // turn fails.
        if (Cross(polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]) < -1e-7f) return false;
    }
    return true;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Expects a counter-clockwise triangle. Points on its border count as inside, so a vertex
    // touching the border blocks an ear.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping over vertex indices of a counter-clockwise polygon.
std::vector<std::vector<int>> Triangulate(const std::vector<Vector2>& pts) {
    std::vector<std::vector<int>> triangles;
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) ring[i] = int(i);
    // Each pass removes one corner and emits one triangle, so n vertices give n - 2 triangles.
    while (ring.size() > 3) {
        const size_t n = ring.size();
        int ear = -1;
        float bestCross = -1.0f;
        int fallback = 0;
        for (size_t i = 0; i < n; ++i) {
            int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            float cross = Cross(pts[a], pts[b], pts[c]);
            if (cross > bestCross) {
                bestCross = cross;
                fallback = int(i);
            }
            // A reflex or flat corner cannot be an ear.
            if (cross <= 0) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                int other = ring[j];
                if (other == a || other == b || other == c) continue;
                // An outline that touches itself has different indices at the same place. Such a
                // twin lies on the triangle's border and would wrongly block the ear.
                if (pts[other] == pts[a] || pts[other] == pts[b] || pts[other] == pts[c]) continue;
                if (InTriangle(pts[other], pts[a], pts[b], pts[c])) empty = false;
            }
            if (empty) {
                ear = int(i);
                break;
            }
        }
        // A self-touching or slightly broken outline has no clean ear: clip the most convex
        // corner anyway so the loop always ends.
        if (ear < 0) ear = fallback;
        triangles.push_back({ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + ear);
    }
    if (ring.size() == 3) triangles.push_back(ring);
    return triangles;
}

}  // namespace

bool ShapeGeometry2D::AddConvex(const std::vector<Vector2>& points, std::vector<ShapePart2D>& out) {
    std::vector<Vector2> hull = Hull(points);
    // Fewer than three distinct points, points on a line and slivers all end here with out
    // unchanged.
    if (!PieceIsSound(hull)) return false;
    const size_t max = b2_maxPolygonVertices;
    if (hull.size() <= max) {
        out.push_back({ShapePart2D::Kind::Polygon, std::move(hull), 0.0f});
        return true;
    }
    // A fan of pieces sharing vertex 0, each up to 8 vertices.
    bool any = false;
    // Each piece starts at the last vertex of the one before, so no gap opens. With a limit of 8,
    // a hull of 10 gives 0, 1 to 7 and then 0, 7, 8, 9. The condition asks for two vertices
    // besides vertex 0, the least that makes a triangle.
    for (size_t start = 1; start + 1 < hull.size(); start += max - 2) {
        std::vector<Vector2> piece{hull[0]};
        for (size_t i = start; i < hull.size() && piece.size() < max; ++i) piece.push_back(hull[i]);
        // A thin slice of the fan may fail although the whole hull passed; it is skipped and the
        // others still count.
        if (PieceIsSound(piece)) {
            out.push_back({ShapePart2D::Kind::Polygon, std::move(piece), 0.0f});
            any = true;
        }
    }
    return any;
}

bool ShapeGeometry2D::AddCircle(Vector2 center, float radius, std::vector<ShapePart2D>& out) {
    // Written as a negated comparison so that NaN is refused as well; infinity passes it and needs
    // the second test.
    if (!(radius >= MIN_EDGE * 0.5f) || !std::isfinite(radius)) return false;
    out.push_back({ShapePart2D::Kind::Circle, {center}, radius});
    return true;
}

bool ShapeGeometry2D::AddEdge(Vector2 a, Vector2 b, std::vector<ShapePart2D>& out) {
    // The negated form also turns away NaN coordinates.
    if (!((b - a).magnitude() >= MIN_EDGE)) return false;
    out.push_back({ShapePart2D::Kind::Edge, {a, b}, 0.0f});
    return true;
}

// The shoelace sum without the final halving, so it is twice the area: 2 for a unit square,
// negative when the loop runs clockwise.
float ShapeGeometry2D::SignedArea(const std::vector<Vector2>& loop) {
    float area = 0.0f;
    for (size_t i = 0; i < loop.size(); ++i) {
        Vector2 a = loop[i], b = loop[(i + 1) % loop.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

std::vector<std::vector<Vector2>> ShapeGeometry2D::ConvexPieces(const std::vector<Vector2>& path) {
    // Clean the outline: no repeated or collinear vertices, counter-clockwise.
    std::vector<Vector2> pts;
    for (Vector2 p : path) {
        if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
    }
    while (pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
    // Removing a vertex gives its neighbours a new corner, and the index then steps past one of
    // them, so passes repeat until nothing is removed.
    for (bool removed = true; removed && pts.size() >= 3;) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            size_t n = pts.size();
            Vector2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            float scale = std::max((b - a).sqrMagnitude(), (c - b).sqrMagnitude());
            // The limit scales with the longer edge squared, so the test does not depend on the
            // outline's size. In (0,0), (2,0), (4,0) the middle point goes; a spike that doubles
            // back also has cross 0 and goes.
            if (std::fabs(Cross(a, b, c)) <= 1e-7f * scale) {
                pts.erase(pts.begin() + long(i));
                removed = true;
            }
        }
    }
    if (pts.size() < 3) return {};
    // Triangulate and the merge test both read left turns as convex, which holds only for
    // counter-clockwise order.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());

    std::vector<std::vector<int>> pieces = Triangulate(pts);
    // Merge across each inner edge while the union stays convex and within Box2D's vertex cap.
    auto findDirected = [&](int from, int to, size_t& pieceIndex, size_t& at) {
        for (size_t p = 0; p < pieces.size(); ++p) {
            const auto& piece = pieces[p];
            for (size_t i = 0; i < piece.size(); ++i) {
                if (piece[i] == from && piece[(i + 1) % piece.size()] == to) {
                    pieceIndex = p;
                    at = i;
                    return true;
                }
            }
        }
        return false;
    };
    // Greedy: each merge shortens the list and shifts indices, so the search starts over. The
    // outcome depends on order and need not be the fewest pieces.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t p = 0; p < pieces.size() && !merged; ++p) {
            for (size_t i = 0; i < pieces[p].size() && !merged; ++i) {
                int u = pieces[p][i], v = pieces[p][(i + 1) % pieces[p].size()];
                size_t q = 0, j = 0;
                // Neighbours with the same winding run along their common edge in opposite
                // directions, so the partner of u to v is v to u. An edge of the outline has no
                // partner.
                if (!findDirected(v, u, q, j) || q == p) continue;
                // The two shared vertices are counted once in the union, so two triangles give 4.
                if (pieces[p].size() + pieces[q].size() - 2 > b2_maxPolygonVertices) continue;
                // pieces[p] rotated to run v .. u, then pieces[q] from after u to before v.
                std::vector<int> joined;
                const auto& a = pieces[p];
                const auto& b = pieces[q];
                // With a = 0,1,2 and b = 0,2,3 sharing u = 2 and v = 0, the first loop gives
                // 0,1,2. The second starts two past v, skipping both shared vertices, and adds 3.
                for (size_t k = 0; k < a.size(); ++k) joined.push_back(a[(i + 1 + k) % a.size()]);
                for (size_t k = 2; k < b.size(); ++k) joined.push_back(b[(j + k) % b.size()]);
                std::vector<Vector2> polygon;
                for (int index : joined) polygon.push_back(pts[index]);
                if (!IsConvex(polygon)) continue;
                pieces[p] = std::move(joined);
                // Erasing may shift pieces[p] itself when q is lower, which is harmless only
                // because merged ends both loops at once.
                pieces.erase(pieces.begin() + long(q));
                merged = true;
            }
        }
    }
    std::vector<std::vector<Vector2>> result;
    for (auto& piece : pieces) {
        std::vector<Vector2> polygon;
        for (int index : piece) polygon.push_back(pts[index]);
        result.push_back(std::move(polygon));
    }
    return result;
}

std::vector<std::vector<Vector2>> ShapeGeometry2D::TraceOutlines(
    int width, int height, const std::function<bool(int, int)>& opaque) {
    std::vector<std::vector<Vector2>> loops;
    if (width <= 0 || height <= 0 || !opaque) return loops;
    // The callback runs once per pixel here, while the edge search below looks at most pixels
    // several times.
    std::vector<uint8_t> mask(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) mask[size_t(y) * width + x] = opaque(x, y) ? 1 : 0;
    }
    auto solid = [&](int x, int y) {
        // Everything outside the grid counts as clear, so shapes that reach the border still get
        // closed outlines.
        return x >= 0 && y >= 0 && x < width && y < height && mask[size_t(y) * width + x] != 0;
    };
    // Directed boundary edges between pixel corners, opaque side on the left, so outer
    // outlines run counter-clockwise and holes clockwise.
    struct Edge {
        int from, to, dx, dy;
        bool used;
    };
    // There is one more corner than pixels in a row. With width 3, corner (2, 1) becomes 1 * 4 + 2
    // = 6, and 6 % 4 and 6 / 4 give 2 and 1 back.
    const int stride = width + 1;
    std::vector<Edge> edges;
    std::unordered_map<int, std::vector<int>> outgoing;
    auto add = [&](int x0, int y0, int x1, int y1) {
        int from = y0 * stride + x0, to = y1 * stride + x1;
        outgoing[from].push_back(int(edges.size()));
        edges.push_back({from, to, x1 - x0, y1 - y0, false});
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!solid(x, y)) continue;
            // A lone pixel at (0, 0) yields (0,0) to (1,0) to (1,1) to (0,1) and back. Sides
            // between two solid pixels add nothing.
            if (!solid(x, y - 1)) add(x, y, x + 1, y);
            if (!solid(x + 1, y)) add(x + 1, y, x + 1, y + 1);
            if (!solid(x, y + 1)) add(x + 1, y + 1, x, y + 1);
            if (!solid(x - 1, y)) add(x, y + 1, x, y);
        }
    }
    for (size_t start = 0; start < edges.size(); ++start) {
        if (edges[start].used) continue;
        std::vector<Vector2> loop;
        int current = int(start);
        // Every edge is used once, so the walk ends when it is back at its start and no unused
        // edge leaves that corner.
        while (current >= 0 && !edges[current].used) {
            Edge& edge = edges[current];
            edge.used = true;
            loop.push_back({float(edge.from % stride), float(edge.from / stride)});
            // At a corner shared by diagonal pixels, the sharpest left turn keeps regions apart.
            int next = -1, bestRank = 99;
            for (int candidate : outgoing[edge.to]) {
                if (edges[candidate].used) continue;
                const Edge& c = edges[candidate];
                int turn = edge.dx * c.dy - edge.dy * c.dx;  // +1 left, 0 straight, -1 right
                // Pixels (0,0) and (1,1) meet at corner (1,1). Arriving upwards along the first,
                // its own top edge turns left (rank 0) and the other pixel's bottom edge turns
                // right (rank 2), so the loop stays with the first.
                int rank = turn > 0 ? 0 : (turn == 0 ? 1 : 2);
                if (rank < bestRank) {
                    bestRank = rank;
                    next = candidate;
                }
            }
            current = next;
        }
        // Keep corners only.
        std::vector<Vector2> corners;
        const size_t n = loop.size();
        for (size_t i = 0; i < n; ++i) {
            // A bar of 3 by 1 pixels has 8 unit edges but only 4 points where the direction
            // changes.
            if (std::fabs(Cross(loop[(i + n - 1) % n], loop[i], loop[(i + 1) % n])) > 1e-6f)
                corners.push_back(loop[i]);
        }
        // Holes run clockwise and have a negative sum, so only outer outlines are returned.
        if (corners.size() >= 3 && SignedArea(corners) > 0) loops.push_back(std::move(corners));
    }
    return loops;
}

namespace {
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float lengthSq = ab.sqrMagnitude();
    // Both ends coincide, so dividing by the length would be 0 / 0.
    if (lengthSq <= 0) return (p - a).magnitude();
    float t = std::clamp(Vector2::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
    return (p - (a + ab * t)).magnitude();
}

void Simplify(const std::vector<Vector2>& pts, size_t first, size_t last, float tolerance,
              std::vector<bool>& keep) {
    // Marks the vertices to keep strictly between first and last; the caller has marked the ends.
    // Nothing lies between neighbours, which ends the recursion.
    if (last <= first + 1) return;
    float worst = -1.0f;
    size_t index = first;
    for (size_t i = first + 1; i < last; ++i) {
        // last may equal the vertex count, meaning vertex 0 again at the end of the loop; the
        // modulo handles that.
        float d = DistanceToSegment(pts[i], pts[first], pts[last % pts.size()]);
        if (d > worst) {
            worst = d;
            index = i;
        }
    }
    // If even the farthest vertex is within tolerance, the whole run becomes one straight edge.
    // Otherwise that vertex stays and both halves are tested against their own new edges.
    if (worst > tolerance) {
        keep[index] = true;
        Simplify(pts, first, index, tolerance, keep);
        Simplify(pts, index, last, tolerance, keep);
    }
}
}  // namespace

std::vector<Vector2> ShapeGeometry2D::SimplifyClosed(const std::vector<Vector2>& loop, float tolerance) {
    const size_t n = loop.size();
    if (n <= 3 || tolerance <= 0) return loop;
    // A loop has no ends to hold fixed, so vertex 0 and the vertex farthest from it serve as
    // anchors and split it into two open runs.
    size_t far = 0;
    float farthest = -1.0f;
    for (size_t i = 1; i < n; ++i) {
        float d = (loop[i] - loop[0]).sqrMagnitude();
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    }
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    Simplify(loop, 0, far, tolerance, keep);
    Simplify(loop, far, n, tolerance, keep);
    std::vector<Vector2> result;
    for (size_t i = 0; i < n; ++i) {
        if (keep[i]) result.push_back(loop[i]);
    }
    // With a large tolerance only the two anchors may remain, which is no polygon, so the loop
    // comes back unsimplified.
    if (result.size() < 3) return loop;
    return result;
}

}  // namespace engine
