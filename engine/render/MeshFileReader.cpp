/*
 * Turns OBJ or JSON text into a Mesh, or into a null pointer with an error message. The two file
 * readers only load the text and pass it on to the text readers. Those gather and check the
 * geometry in local lists, and helpers throw ReadError on bad input, which the reader catches and
 * turns into the message. The Mesh is then filled in a fixed order, because later steps use
 * earlier ones: vertices, submesh count, triangles, normals, bounds and, for JSON, blend shapes.
 */
#include "engine/render/MeshFileReader.h"

#include <map>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/base/JsonDepth.h"
#include "engine/math/ColorUtility.h"
#include "engine/platform/Files.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
// Carries a message from nested helpers and lambdas straight to the catch in ReadObj or ReadJson,
// so the helpers can return plain values.
struct ReadError {
    std::string message;
};

// Resolves a 1-based (or negative, counting back) OBJ index against `count` entries.
int ObjIndex(const std::string& token, int count, int line) {
    int value = 0;
    try {
        size_t used = 0;
        value = std::stoi(token, &used);
        // stoi stops at the first character that is not part of the number, so "3x" would
        // otherwise pass as 3.
        if (used != token.size()) throw std::invalid_argument("trailing");
    } catch (const std::exception&) {
        // ReadObj catches only ReadError, so the exceptions of stoi (no number, or too large for
        // an int) are converted here.
        throw ReadError{"line " + std::to_string(line) + ": bad index \"" + token + "\""};
    }
    // With 8 entries, "1" gives 0 and "-1" gives 7. "0" gives -1 and fails the range check below.
    const int resolved = value < 0 ? count + value : value - 1;
    if (resolved < 0 || resolved >= count) {
        throw ReadError{"line " + std::to_string(line) + ": index " + token + " is out of range"};
    }
    return resolved;
}
}  // namespace

std::shared_ptr<Mesh> MeshFileReader::ReadObj(const std::string& text, std::string& error) {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Vector3> outPositions, outNormals;
    std::vector<Vector2> outUvs;
    bool anyUv = false, anyNormal = false;
    std::vector<std::vector<int>> submeshes(1);
    // Maps a position/uv/normal triple to its output vertex. OBJ indexes the three separately but
    // a Mesh has one index per vertex, so a position is repeated for each different combination: a
    // cube with 8 positions and 6 face normals becomes 24 vertices.
    std::map<std::tuple<int, int, int>, int> unique;
    try {
        std::istringstream in(text);
        std::string lineText;
        int lineNumber = 0;
        while (std::getline(in, lineText)) {
            ++lineNumber;
            if (const size_t hash = lineText.find('#'); hash != std::string::npos) lineText.resize(hash);
            std::istringstream line(lineText);
            std::string kind;
            if (!(line >> kind)) continue;
            // Takes the next `count` numbers from the current line and leaves any further ones
            // unread, so a fourth value on a "v" line is ignored.
            auto floats = [&](int count) {
                float f[3] = {0, 0, 0};
                for (int i = 0; i < count; ++i) {
                    if (!(line >> f[i]))
                        throw ReadError{"line " + std::to_string(lineNumber) + ": expected numbers"};
                }
                return Vector3(f[0], f[1], f[2]);
            };
            if (kind == "v") {
                const Vector3 p = floats(3);
                // Goes together with the corner swap in the face branch; changing only one of the
                // two would turn the faces inside out.
                positions.push_back({-p.x, p.y, p.z});
            } else if (kind == "vt") {
                const Vector3 t = floats(2);
                uvs.push_back({t.x, t.y});
            } else if (kind == "vn") {
                const Vector3 n = floats(3);
                normals.push_back({-n.x, n.y, n.z});
            } else if (kind == "usemtl" || kind == "g" || kind == "o") {
                // A new submesh opens only once the current one has faces, so a "g" directly
                // followed by "usemtl" does not leave an empty one between them.
                if (!submeshes.back().empty()) submeshes.emplace_back();
            } else if (kind == "f") {
                std::vector<int> corners;
                std::string token;
                while (line >> token) {
                    // -1 marks a part the corner leaves out. "7//3" splits into "7", "" and "3",
                    // so t stays -1 and is part of the lookup key as such.
                    int p = -1, t = -1, n = -1;
                    std::string parts[3];
                    int part = 0;
                    for (char c : token) {
                        if (c == '/') {
                            if (++part > 2)
                                throw ReadError{"line " + std::to_string(lineNumber) + ": bad face"};
                        } else {
                            parts[part] += c;
                        }
                    }
                    // Indices resolve against the entries read so far, which is what lets negative
                    // ones count back from this line. A face can therefore only use entries that
                    // stand above it. The position is required: an empty one fails in ObjIndex.
                    p = ObjIndex(parts[0], int(positions.size()), lineNumber);
                    if (!parts[1].empty()) t = ObjIndex(parts[1], int(uvs.size()), lineNumber);
                    if (!parts[2].empty()) n = ObjIndex(parts[2], int(normals.size()), lineNumber);
                    auto key = std::make_tuple(p, t, n);
                    auto it = unique.find(key);
                    if (it == unique.end()) {
                        // The size before the push below is the index the new vertex is about to
                        // get.
                        it = unique.emplace(key, int(outPositions.size())).first;
                        outPositions.push_back(positions[p]);
                        // A missing uv or normal is filled with zero to keep the lists parallel to
                        // outPositions. The two flags record whether the file gave any real value.
                        outUvs.push_back(t >= 0 ? uvs[t] : Vector2::zero);
                        outNormals.push_back(n >= 0 ? normals[n] : Vector3::zero);
                        anyUv = anyUv || t >= 0;
                        anyNormal = anyNormal || n >= 0;
                    }
                    corners.push_back(it->second);
                }
                if (corners.size() < 3)
                    throw ReadError{"line " + std::to_string(lineNumber) + ": a face needs 3 corners"};
                // Reversed fan: mirroring x flips the winding, so swap two corners per triangle.
                for (size_t i = 1; i + 1 < corners.size(); ++i) {
                    // A quad with corners 0 1 2 3 becomes 0 2 1 and 0 3 2.
                    submeshes.back().insert(submeshes.back().end(), {corners[0], corners[i + 1], corners[i]});
                }
            }
        }
    } catch (const ReadError& e) {
        error = e.message;
        return nullptr;
    }
    // A group or material line after the last face leaves an empty submesh at the end. The first
    // one stays even when empty, so the mesh has at least one.
    if (submeshes.size() > 1 && submeshes.back().empty()) submeshes.pop_back();
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(outPositions));
    if (anyUv) mesh->SetUV(std::move(outUvs));
    mesh->SetSubMeshCount(int(submeshes.size()));
    // Needs the vertices and the submesh count in place, as SetTriangles rejects indices outside
    // the vertices. Passing false skips the bounds for each submesh; they are computed once at the
    // end.
    for (size_t i = 0; i < submeshes.size(); ++i) mesh->SetTriangles(submeshes[i], int(i), false);
    // One normal in the file is enough to use the file's list; recalculation happens only when no
    // corner named one.
    if (anyNormal)
        mesh->SetNormals(std::move(outNormals));
    else
        mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

namespace {
// Reads a list of number lists, each with `minimum` to N entries, and pads the rest with 0 so one
// return type serves all sizes. A missing key gives an empty list, which callers treat as an
// absent attribute.
template <int N>
std::vector<Vector4> ReadVectors(const nlohmann::json& json, const char* key, int minimum = N) {
    std::vector<Vector4> out;
    if (!json.contains(key)) return out;
    const auto& list = json.at(key);
    if (!list.is_array()) throw ReadError{std::string("\"") + key + "\": expected a list"};
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& item = list[i];
        if (!item.is_array() || int(item.size()) < minimum || int(item.size()) > N) {
            throw ReadError{std::string("\"") + key + "\"[" + std::to_string(i) + "]: expected " +
                            std::to_string(N) + " numbers"};
        }
        float f[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < item.size(); ++k) {
            if (!item[k].is_number())
                throw ReadError{std::string("\"") + key + "\"[" + std::to_string(i) + "]: not a number"};
            f[k] = item[k].get<float>();
        }
        out.push_back({f[0], f[1], f[2], f[3]});
    }
    return out;
}
std::vector<Vector3> To3(const std::vector<Vector4>& v) {
    return {v.begin(), v.end()};
}
std::vector<Vector2> To2(const std::vector<Vector4>& v) {
    std::vector<Vector2> out;
    for (const auto& x : v) out.push_back({x.x, x.y});
    return out;
}
std::vector<int> ReadIndices(const nlohmann::json& list, const std::string& where) {
    if (!list.is_array()) throw ReadError{where + ": expected a list of indices"};
    std::vector<int> out;
    for (const auto& i : list) {
        // Rejects 1.0 as well as 1.5, since the parser stores both as floating point.
        if (!i.is_number_integer()) throw ReadError{where + ": indices must be whole numbers"};
        out.push_back(i.get<int>());
    }
    return out;
}
}  // namespace

std::shared_ptr<Mesh> MeshFileReader::ReadJson(const std::string& text, std::string& error) {
    // Runs before the parser, so text it rejects is never parsed.
    if (std::string why = JsonDepthError(text); !why.empty()) {
        error = why;
        return nullptr;
    }
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object and so ends in the error below.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    try {
        // An unknown top-level key is an error, so a misspelt "normal" is reported and not
        // silently dropped.
        for (const auto& [key, value] : json.items()) {
            static const char* const known[] = {"vertices", "normals",   "tangents",  "uv",         "uv2",
                                                "colors",   "triangles", "submeshes", "blendShapes"};
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) throw ReadError{"unknown key \"" + key + "\""};
        }
        auto vertices = To3(ReadVectors<3>(json, "vertices"));
        const size_t n = vertices.size();
        // Zero entries pass because they mean the attribute is absent; otherwise the count must
        // equal the vertex count.
        auto sized = [&](size_t count, const char* what) {
            if (count != 0 && count != n) {
                throw ReadError{std::string("\"") + what + "\": " + std::to_string(count) + " entries for " +
                                std::to_string(n) + " vertices"};
            }
        };
        auto normals = To3(ReadVectors<3>(json, "normals"));
        auto tangents = ReadVectors<4>(json, "tangents");
        auto uv = To2(ReadVectors<2>(json, "uv"));
        auto uv2 = To2(ReadVectors<2>(json, "uv2"));
        sized(normals.size(), "normals"), sized(tangents.size(), "tangents"), sized(uv.size(), "uv"),
            sized(uv2.size(), "uv2");
        std::vector<Color> colors;
        if (json.contains("colors")) {
            if (!json["colors"].is_array()) throw ReadError{"\"colors\": expected a list"};
            for (const auto& c : json["colors"]) {
                Color color;
                // A string that does not parse falls through to the throw below, since it is not
                // an array either.
                if (c.is_string() && ColorUtility::TryParseHtmlString(c.get<std::string>(), color)) {
                    colors.push_back(color);
                } else if (c.is_array() && (c.size() == 3 || c.size() == 4)) {
                    // Alpha starts at 1, so [1, 0, 0] is opaque red.
                    float f[4] = {0, 0, 0, 1};
                    for (size_t k = 0; k < c.size(); ++k) f[k] = c[k].is_number() ? c[k].get<float>() : 0.0f;
                    colors.push_back({f[0], f[1], f[2], f[3]});
                } else {
                    throw ReadError{"\"colors\": expected \"#RRGGBBAA\" or [r, g, b, a]"};
                }
            }
            sized(colors.size(), "colors");
        }
        std::vector<std::vector<int>> submeshes;
        // "submeshes" wins when both keys are present; "triangles" is then not read.
        if (json.contains("submeshes")) {
            if (!json["submeshes"].is_array()) throw ReadError{"\"submeshes\": expected a list of lists"};
            for (size_t i = 0; i < json["submeshes"].size(); ++i) {
                submeshes.push_back(
                    ReadIndices(json["submeshes"][i], "\"submeshes\"[" + std::to_string(i) + "]"));
            }
        } else if (json.contains("triangles")) {
            submeshes.push_back(ReadIndices(json["triangles"], "\"triangles\""));
        }
        // SetTriangles would only log such errors and keep the submesh as it was. Checking first
        // makes the whole file fail with a message.
        for (size_t s = 0; s < submeshes.size(); ++s) {
            if (submeshes[s].size() % 3 != 0)
                throw ReadError{"submesh " + std::to_string(s) + ": index count is not a multiple of 3"};
            for (int i : submeshes[s]) {
                if (i < 0 || size_t(i) >= n)
                    throw ReadError{"submesh " + std::to_string(s) + ": index " + std::to_string(i) +
                                    " is out of range"};
            }
        }
        mesh->SetVertices(std::move(vertices));
        mesh->SetTangents(std::move(tangents));
        mesh->SetUV(std::move(uv));
        mesh->SetUV2(std::move(uv2));
        mesh->SetColors(std::move(colors));
        // A file without triangles still gets one, empty, submesh.
        mesh->SetSubMeshCount(std::max<int>(1, int(submeshes.size())));
        for (size_t s = 0; s < submeshes.size(); ++s) mesh->SetTriangles(submeshes[s], int(s), false);
        if (!normals.empty())
            mesh->SetNormals(std::move(normals));
        else
            mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        // Comes after SetVertices because a frame must match the mesh's vertex count.
        if (json.contains("blendShapes")) {
            const auto& shapes = json["blendShapes"];
            if (!shapes.is_array()) throw ReadError{"\"blendShapes\": expected a list"};
            for (size_t s = 0; s < shapes.size(); ++s) {
                const auto& shape = shapes[s];
                const std::string where = "\"blendShapes\"[" + std::to_string(s) + "]";
                if (!shape.is_object() || !shape.contains("name") || !shape["name"].is_string() ||
                    !shape.contains("frames") || !shape["frames"].is_array()) {
                    throw ReadError{where + ": needs \"name\" and \"frames\""};
                }
                for (size_t f = 0; f < shape["frames"].size(); ++f) {
                    const auto& frame = shape["frames"][f];
                    const std::string at = where + ".frames[" + std::to_string(f) + "]";
                    if (!frame.is_object()) throw ReadError{at + ": expected an object"};
                    // A weight of the wrong type makes nlohmann throw, which the second catch
                    // below handles.
                    const float weight = frame.value("weight", 100.0f);
                    auto deltas = To3(ReadVectors<3>(frame, "deltaVertices"));
                    auto deltaNormals = To3(ReadVectors<3>(frame, "deltaNormals"));
                    if (deltas.size() != n || (!deltaNormals.empty() && deltaNormals.size() != n)) {
                        throw ReadError{at + ": needs one delta per vertex"};
                    }
                    // AddBlendShapeFrame returns nothing and adds nothing on a mismatch, so an
                    // unchanged frame count is the sign of refusal. Sizes were checked above,
                    // which leaves the weight order as the reported cause: 50 after 100 fails.
                    const int before = mesh->GetBlendShapeFrameCount(mesh->GetBlendShapeIndex(shape["name"]));
                    mesh->AddBlendShapeFrame(shape["name"].get<std::string>(), weight, std::move(deltas),
                                             std::move(deltaNormals));
                    if (mesh->GetBlendShapeFrameCount(mesh->GetBlendShapeIndex(shape["name"])) == before) {
                        throw ReadError{at + ": frame weights must rise"};
                    }
                }
            }
        }
    } catch (const ReadError& e) {
        error = e.message;
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return nullptr;
    }
    return mesh;
}

// The path is used as given. A failed read sets the error here; parse errors come from ReadObj.
std::shared_ptr<Mesh> MeshFileReader::ReadObjFile(const std::string& fullPath, std::string& error) {
    auto text = Files::ReadAllText(fullPath);
    if (!text) {
        error = "mesh file not found";
        return nullptr;
    }
    return ReadObj(*text, error);
}

std::shared_ptr<Mesh> MeshFileReader::ReadJsonFile(const std::string& fullPath, std::string& error) {
    auto text = Files::ReadAllText(fullPath);
    if (!text) {
        error = "mesh file not found";
        return nullptr;
    }
    return ReadJson(*text, error);
}

}  // namespace engine
