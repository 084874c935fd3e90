/*
 * Turns JSON text into scenes and templates, and reads the project settings and build list.
 * TreeBuilder creates objects and components first and queues their field data; ReadAllFields then
 * fills them, with FileContext resolving ids and assets, so a reference may point to an object
 * later in the file. Scenes are built in a scratch container and moved over only on success, while
 * a template owns its container. Install connects these loaders to SceneManager and AssetLoaders,
 * through which nested templates come back here.
 */
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/Cloner.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::data {

using nlohmann::json;

namespace {

// An error that aborts the whole file: the file name is added by the caller.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An empty result means that the file could not be opened; an empty file gives an empty string,
// which the JSON parse then rejects.
std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Levels of children below a root (the root is level 0). Deeper trees are refused: building,
// cloning and destroying them recurse once per level.
constexpr int MAX_CHILD_DEPTH = 256;

// Templates being loaded on this thread, outermost first, so one that includes itself,
// directly or through others, is refused instead of recursing until the stack runs out.
thread_local std::vector<std::string> templatesInProgress;

// The destructor takes the name off again on every way out, including exceptions. Copying is
// disabled because a second destructor would pop someone else's entry.
struct TemplateInProgress {
    explicit TemplateInProgress(const std::string& name) { templatesInProgress.push_back(name); }
    ~TemplateInProgress() { templatesInProgress.pop_back(); }
    TemplateInProgress(const TemplateInProgress&) = delete;
    TemplateInProgress& operator=(const TemplateInProgress&) = delete;
};

// Levels below `root`, walked without recursion.
int TreeDepth(const Transform& root) {
    int deepest = 0;
    // A lone root gives 0, and a root with a grandchild gives 2.
    std::vector<std::pair<const Transform*, int>> open{{&root, 0}};
    while (!open.empty()) {
        auto [at, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        for (const Transform* child : at->children()) open.push_back({child, depth + 1});
    }
    return deepest;
}

// "templates/Enemy.template" gives "Enemy".
std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Answers the questions that arise while one file's fields are read: which object an id means,
// which asset a path means, and what to do with an unknown field.
class FileContext : public reflect::ReadContext {
public:
    // Holds only this file's ids. A nested template is loaded with a context of its own, so its
    // inner ids cannot be referenced from here.
    std::unordered_map<std::string, GameObject*> ids;
    // Strong pointers to the assets used, needed because the AssetLoaders cache holds weak ones.
    // They end up in the scene's keptAssets or the template's dependencies.
    std::vector<std::shared_ptr<Object>> kept;
    // Names the current object in warnings; ReadAllFields sets it before each component.
    std::string objectPath;
    std::string fileName;

    // Accepts "id" or "id/type": "door/engine.RectTransform" means that component on the object
    // "door". Without a type, the field's own type decides what is returned. Failure returns null
    // and sets `error`.
    Object* ResolveRef(const std::string& reference, std::type_index wanted, std::string& error) override {
        std::string id = reference;
        std::string typeName;
        size_t slash = reference.find('/');
        if (slash != std::string::npos) {
            id = reference.substr(0, slash);
            typeName = reference.substr(slash + 1);
        }
        auto it = ids.find(id);
        if (it == ids.end()) {
            error = "no object with id \"" + id + "\"";
            return nullptr;
        }
        GameObject* object = it->second;
        const reflect::TypeRegistry& registry = reflect::TypeRegistry::Get();
        const reflect::TypeInfo* type = nullptr;
        if (!typeName.empty()) {
            type = registry.Find(typeName);
            if (!type) {
                error = "unknown type \"" + typeName + "\"";
                return nullptr;
            }
        } else if (wanted == typeid(GameObject) || wanted == typeid(Object)) {
            // A bare id gives the object itself only when the field asks for a GameObject or
            // Object.
            return object;
        } else {
            type = registry.Find(wanted);
            if (!type) {
                error = "reference to an unregistered type";
                return nullptr;
            }
        }
        // The first component that fromObject accepts wins, so with several of one type the
        // earliest is returned.
        for (auto& component : object->components()) {
            if (type->fromObject && type->fromObject(component.get())) return component.get();
        }
        error = "object \"" + id + "\" has no " + type->name;
        return nullptr;
    }

    Object* ResolveAsset(const std::string& path, std::type_index wanted, std::string& error) override {
        std::shared_ptr<Object> asset = AssetLoaders::Load(path, wanted, error);
        if (!asset) return nullptr;
        // Stored before a raw pointer is returned, since otherwise the asset could be destroyed as
        // this method ends.
        kept.push_back(asset);
        if (auto* templ = dynamic_cast<TemplateAsset*>(asset.get());
            templ && (wanted == typeid(GameObject) || wanted == typeid(Object))) {
            // A field typed as an object receives the template's root, which lives inside the
            // template; the entry in `kept` therefore keeps it valid.
            return &templ->root();
        }
        return asset.get();
    }

    void UnknownField(const std::string& typeName, const std::string& field) override {
        std::string message = "unknown field \"" + field + "\" of " + typeName;
        // In strict mode the error reaches the builder, which turns it into a LoadError and gives
        // up the file. Otherwise the field is skipped with a warning.
        if (SceneLoader::strictFields) throw reflect::FieldError(message);
        Log::Warning(fileName + ": " + objectPath + ": " + message);
    }
};

// Field data waiting for the second pass. The JSON is pointed to and not copied, so it has to stay
// alive until ReadAllFields has run.
struct PendingFields {
    Component* component;
    const json* fields;
    std::string objectPath;
};

// Use Build for each root object, then call ReadAllFields once. The container and context are held
// by reference and must outlive the builder.
class TreeBuilder {
public:
    TreeBuilder(ObjectContainer& container, FileContext& context) : container_(container), context_(context) {}

    // `depth` is the level of `node` below its file's root objects.
    GameObject& Build(const json& node, Transform* parent, const std::string& parentPath, int depth = 0) {
        if (!node.is_object()) throw LoadError(parentPath + ": an object must be a JSON object");
        // Tested before the object is created, so the recursion ends at the limit: level 256 is
        // accepted and 257 is refused.
        if (depth > MAX_CHILD_DEPTH) {
            throw LoadError(parentPath + ": children nested deeper than " + std::to_string(MAX_CHILD_DEPTH) +
                            " levels");
        }
        // For such a node only "template", "id" and "overrides" are read.
        if (node.contains("template")) return BuildTemplateChild(node, parent, parentPath, depth);
        // A missing name becomes "GameObject". A name that is not a string throws a JSON
        // exception, which the outer loaders catch.
        std::string name = node.value("name", std::string("GameObject"));
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        GameObject& object = container_.CreateObject(name);
        if (parent) object.transform().SetParent(parent, false);
        ApplyObjectSettings(object, node, path);
        if (node.contains("components")) {
            const json& components = node["components"];
            if (!components.is_array()) throw LoadError(path + ": \"components\" must be a list");
            for (const json& entry : components) AddComponent(object, entry, path);
        }
        if (node.contains("children")) {
            const json& children = node["children"];
            if (!children.is_array()) throw LoadError(path + ": \"children\" must be a list");
            // The object's path goes along as the prefix for error messages, giving
            // "Room/Door/Handle" three levels down.
            for (const json& child : children) Build(child, &object.transform(), path, depth + 1);
        }
        return object;
    }

    // Runs after the whole tree exists, when every id is registered. Entries are applied in the
    // order they were queued, so a later one for the same component overwrites the fields it
    // repeats.
    void ReadAllFields() {
        for (auto& pending : pending_) {
            context_.objectPath = pending.objectPath;
            const reflect::TypeInfo* type = reflect::TypeRegistry::Get().OfObject(*pending.component);
            try {
                reflect::ReadFields(*type, type->Self(pending.component), pending.component, *pending.fields, context_);
            } catch (const reflect::FieldError& e) {
                // Adds the object's path and the type name, so the message shows where in the file
                // the bad value sits.
                throw LoadError(pending.objectPath + ": " + type->name + ": " + e.what());
            }
        }
    }

private:
    // Keys that are absent leave the present value alone, which lets the same method set up a new
    // object and apply overrides to a cloned one.
    void ApplyObjectSettings(GameObject& object, const json& node, const std::string& path) {
        try {
            if (node.contains("id")) {
                std::string id = node["id"].get<std::string>();
                // A second object with the same id would make references ambiguous, so the file is
                // refused.
                if (context_.ids.count(id)) throw LoadError(path + ": duplicate id \"" + id + "\"");
                context_.ids[id] = &object;
            }
            if (node.contains("name")) object.name = node["name"].get<std::string>();
            if (node.contains("tag")) object.tag = node["tag"].get<std::string>();
            if (node.contains("layer")) {
                const json& layer = node["layer"];
                if (layer.is_string()) {
                    int index = LayerMask::NameToLayer(layer.get<std::string>());
                    if (index < 0) throw LoadError(path + ": field \"layer\": unknown layer \"" + layer.get<std::string>() + "\"");
                    object.layer = index;
                } else {
                    // Checked as a double first: casting an out-of-range number to int is undefined.
                    const double index = layer.is_number() ? layer.get<double>() : -1.0;
                    // 31 passes, while 32, -1 and 2.5 are refused. Anything that is not a number
                    // was turned into -1 above and is refused with them.
                    if (!layer.is_number() || index != std::floor(index) || index < 0 || index > 31)
                        throw LoadError(path + ": field \"layer\": " + layer.dump() +
                                        " is not a layer name or a layer number 0 to 31");
                    object.layer = int(index);
                }
            }
            if (node.contains("active")) object.SetActive(node["active"].get<bool>());
            // Dealt with ahead of "transform", because adding a rect transform replaces the plain
            // one, and the values read below must go to the transform that stays.
            if (node.contains("rect")) {
                const reflect::TypeInfo* rectType = reflect::TypeRegistry::Get().Find("engine.RectTransform");
                if (!rectType || !rectType->addTo) throw LoadError(path + ": \"rect\" needs the UI module");
                Component& rect = rectType->addTo(object);
                pending_.push_back({&rect, &node["rect"], path});
            }
            if (node.contains("transform")) {
                const json& t = node["transform"];
                const reflect::TypeInfo* type = reflect::TypeRegistry::Get().Of<Transform>();
                // Read at once and not queued, unlike component fields.
                try {
                    reflect::ReadFields(*type, type->Self(&object.transform()), &object.transform(), t, context_);
                } catch (const reflect::FieldError& e) {
                    throw LoadError(path + ": transform: " + e.what());
                }
            }
        } catch (const json::exception& e) {
            // Values of the wrong JSON type, such as a number for "tag", end up here and gain the
            // object's path. A LoadError passes by unchanged, since it already carries one.
            throw LoadError(path + ": " + e.what());
        }
    }

    void AddComponent(GameObject& object, const json& entry, const std::string& path) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            throw LoadError(path + ": a component needs a \"type\"");
        }
        std::string typeName = entry["type"].get<std::string>();
        const reflect::TypeInfo* type = reflect::TypeRegistry::Get().Find(typeName);
        // Being registered is not enough: the type must be a component and be able to add itself
        // to an object.
        if (!type || !type->isComponent || !type->addTo) {
            throw LoadError(path + ": field \"type\": unknown component type \"" + typeName + "\"");
        }
        Component& component = type->addTo(object);
        if (entry.contains("enabled")) {
            // Only a Behaviour has an enabled state; for other components the key has no effect.
            if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) behaviour->SetEnabled(entry["enabled"].get<bool>());
        }
        if (entry.contains("fields")) {
            if (!entry["fields"].is_object()) throw LoadError(path + ": " + typeName + ": \"fields\" must be an object");
            pending_.push_back({&component, &entry["fields"], path});
        }
    }

    // Clones a loaded template in place of the node, then applies the node's id and overrides. The
    // template itself is not altered, so other users of it see no change.
    GameObject& BuildTemplateChild(const json& node, Transform* parent, const std::string& parentPath,
                                   int depth) {
        if (!node["template"].is_string()) throw LoadError(parentPath + ": \"template\" must be a file name");
        std::string templatePath = node["template"].get<std::string>();
        std::string error;
        // Loading can come back into LoadTemplateFromText, with a separate builder and context for
        // that file. A template that is still alive in the cache is reused.
        std::shared_ptr<Object> asset = AssetLoaders::Load(templatePath, typeid(TemplateAsset), error);
        auto templ = std::dynamic_pointer_cast<TemplateAsset>(asset);
        if (!templ) throw LoadError(parentPath + ": template \"" + templatePath + "\": " + error);
        // The template's own depth counts from where it is attached: six levels attached at level
        // 250 reach 256 and pass, seven are refused. This is tested before the recursive clone
        // begins.
        if (depth + TreeDepth(templ->root().transform()) > MAX_CHILD_DEPTH) {
            throw LoadError(parentPath + ": template \"" + templatePath + "\" nests children deeper than " +
                            std::to_string(MAX_CHILD_DEPTH) + " levels");
        }
        // Keeps the template alive with this file's result, and through its dependencies also the
        // assets that the cloned fields may point to.
        context_.kept.push_back(templ);
        reflect::CloneContext clone;
        GameObject& object = Cloner::CloneTree(templ->root(), container_, clone);
        if (parent) object.transform().SetParent(parent, false);
        // Taken before the overrides, so messages use the template's name even if an override
        // renames the object.
        std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
        if (node.contains("id")) {
            json settings = json::object();
            // Wrapped in an object of its own so that ApplyObjectSettings registers it with the
            // same duplicate check as any other id.
            settings["id"] = node["id"];
            ApplyObjectSettings(object, settings, path);
        }
        if (node.contains("overrides")) {
            const json& overrides = node["overrides"];
            if (!overrides.is_object()) throw LoadError(path + ": \"overrides\" must be an object");
            json settings = overrides;
            settings.erase("components");
            // Only the id beside "template" counts; one inside the overrides is dropped.
            settings.erase("id");
            ApplyObjectSettings(object, settings, path);
            if (overrides.contains("components")) {
                for (const json& entry : overrides["components"]) {
                    std::string typeName = entry.value("type", std::string());
                    const reflect::TypeInfo* type = reflect::TypeRegistry::Get().Find(typeName);
                    Component* existing = nullptr;
                    for (auto& component : object.components()) {
                        // An entry is matched by type alone, so it applies to the first component
                        // that fromObject accepts.
                        if (type && type->fromObject && type->fromObject(component.get())) {
                            existing = component.get();
                            break;
                        }
                    }
                    if (!existing) {
                        // The template has no such component, so the entry adds one to this clone
                        // only.
                        AddComponent(object, entry, path);
                    } else if (entry.contains("fields")) {
                        // Queued fields are read after cloning, so they replace the template's
                        // values, and fields not named keep them.
                        pending_.push_back({existing, &entry["fields"], path});
                    }
                }
            }
        }
        return object;
    }

    ObjectContainer& container_;
    FileContext& context_;
    std::vector<PendingFields> pending_;
};

// The objects of a scene document: a list, or {"objects": [...]}.
const json& SceneObjects(const json& document) {
    // Static, because a reference to it is returned.
    static const json empty = json::array();
    if (document.is_array()) return document;
    if (document.is_object() && document.contains("objects")) return document["objects"];
    return empty;
}

}  // namespace

// All or nothing: when an error is thrown, the scene is untouched and `roots` is empty. On success
// the objects belong to the scene, still dormant, with the roots in file order.
bool SceneLoader::BuildScene(Scene& scene, const json& document, const std::string& fileName, std::string& error,
                             std::vector<GameObject*>& roots) {
    ObjectContainer scratch(true);
    FileContext context;
    context.fileName = fileName;
    roots.clear();
    try {
        if (!document.is_array() && !(document.is_object() && document.contains("objects"))) {
            throw LoadError("a scene file is a list of objects or {\"objects\": [...]}");
        }
        TreeBuilder builder(scratch, context);
        for (const json& node : SceneObjects(document)) roots.push_back(&builder.Build(node, nullptr, ""));
        builder.ReadAllFields();
    } catch (const std::exception& e) {
        error = fileName + ": " + e.what();
        // These pointers lead into the scratch container, which is destroyed on return.
        roots.clear();
        return false;
    }
    // Reached only once all fields have been read. Ownership moves but the objects are not copied,
    // so the pointers in `roots` and in the fields stay valid.
    for (GameObject* root : roots) Cloner::MoveTree(*root, scratch, scene);
    scene.keptAssets = std::move(context.kept);
    return true;
}

bool SceneLoader::LoadScene(Scene& scene, const std::string& path, std::vector<GameObject*>& roots) {
    auto text = ReadText(AssetLoaders::FullPath(path));
    if (!text) {
        Log::Error("Scene file not found: " + path);
        return false;
    }
    // Nesting is checked on the raw text, before the recursive work on the parsed document can
    // begin.
    if (std::string why = JsonDepthError(*text); !why.empty()) {
        Log::Error("Scene load failed: " + path + ": " + why);
        return false;
    }
    // With exceptions switched off, bad text gives a discarded value, tested next.
    json document = json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        Log::Error(path + ": not valid JSON");
        return false;
    }
    std::string error;
    if (!BuildScene(scene, document, path, error, roots)) {
        Log::Error("Scene load failed: " + error);
        return false;
    }
    return true;
}

std::shared_ptr<TemplateAsset> SceneLoader::LoadTemplateFromText(const std::string& text, const std::string& name,
                                                                 std::string& error) {
    // Normalized so that "ui/./a.template" and "ui/a.template" count as the same template.
    const std::string key = std::filesystem::path(name).lexically_normal().string();
    for (size_t i = 0; i < templatesInProgress.size(); ++i) {
        if (templatesInProgress[i] != key) continue;
        std::string chain;
        // Starts at the repeated entry and leaves out the outer ones: with "x", "a", "b" in
        // progress, loading "a" again reports "a -> b -> a".
        for (size_t k = i; k < templatesInProgress.size(); ++k) chain += templatesInProgress[k] + " -> ";
        error = name + ": template includes itself: " + chain + key;
        return nullptr;
    }
    // Entered after the check, or the template would find itself, and held until the function
    // returns, so that nested loads made by the builder see it.
    TemplateInProgress inProgress(key);
    if (std::string why = JsonDepthError(text); !why.empty()) {
        error = name + ": " + why;
        return nullptr;
    }
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = name + ": not valid JSON";
        return nullptr;
    }
    auto templ = std::make_shared<TemplateAsset>();
    templ->name = Stem(name);
    FileContext context;
    context.fileName = name;
    try {
        TreeBuilder builder(templ->container(), context);
        GameObject& root = builder.Build(document, nullptr, "");
        // The file name overrides any "name" given in the file.
        root.name = Stem(name);
        templ->SetRoot(root);
        builder.ReadAllFields();
    } catch (const std::exception& e) {
        error = name + ": " + e.what();
        // Dropping `templ` also drops whatever was built in its container.
        return nullptr;
    }
    templ->dependencies = std::move(context.kept);
    return templ;
}

std::shared_ptr<TemplateAsset> SceneLoader::LoadTemplate(const std::string& path, std::string& error) {
    auto text = ReadText(AssetLoaders::FullPath(path));
    if (!text) {
        error = "template file not found: " + path;
        return nullptr;
    }
    return LoadTemplateFromText(*text, path, error);
}

// Needed before scenes or templates can be loaded through SceneManager and AssetLoaders.
void SceneLoader::Install() {
    SceneManager::SetSceneFileLoader([](Scene& scene, const std::string& path, std::vector<GameObject*>& roots) {
        return LoadScene(scene, path, roots);
    });
    // The second argument, the sub-asset name, is ignored, so "a.template#x" gives the whole
    // template.
    auto loader = [](const std::string& path, const std::string&, std::string& error) -> std::shared_ptr<Object> {
        return LoadTemplate(path, error);
    };
    AssetLoaders::Register(typeid(TemplateAsset), loader);
    // Asking for a GameObject still returns a TemplateAsset; ResolveAsset then hands its root to
    // the field.
    AssetLoaders::Register(typeid(GameObject), loader);
    // Serves fields whose type has no loader of its own, such as Object.
    AssetLoaders::RegisterExtension(".template", loader);
}

bool LoadProjectSettings(const std::string& path) {
    // Resetting first means that every early return below leaves the defaults in force. The path
    // is used as given, not relative to the data root.
    ProjectSettings::ResetToDefaults();
    auto text = ReadText(path);
    if (!text) {
        Log::Warning("Project settings not found: " + path + "; using defaults.");
        return false;
    }
    json document = json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        Log::Error(path + ": not valid JSON; using default project settings.");
        return false;
    }
    try {
        if (document.contains("layers")) {
            auto& layers = ProjectSettings::layers();
            layers = {};
            const json& list = document["layers"];
            if (list.is_array()) {
                // The list position is the layer number. Entries past 31 are ignored, and one that
                // is not a string leaves its layer unnamed.
                for (size_t i = 0; i < list.size() && i < 32; ++i) {
                    if (list[i].is_string()) layers[i] = list[i].get<std::string>();
                }
            } else {
                for (auto it = list.begin(); it != list.end(); ++it) {
                    // In the object form the key is the number, as in {"8": "Enemies"}. Numbers
                    // outside 0 to 31 are skipped, but a key that is no number throws and brings
                    // back all defaults.
                    int index = std::stoi(it.key());
                    if (index >= 0 && index < 32) layers[size_t(index)] = it.value().get<std::string>();
                }
            }
        }
        if (document.contains("tags")) ProjectSettings::tags() = document["tags"].get<std::vector<std::string>>();
        if (document.contains("sortingLayers")) {
            auto& sorting = ProjectSettings::sortingLayers();
            sorting.clear();
            int nextId = 1;
            for (const json& entry : document["sortingLayers"]) {
                std::string name = entry.is_string() ? entry.get<std::string>() : entry.at("name").get<std::string>();
                // "Default" is fixed at 0, an explicit id comes next, and only the rest use up the
                // counter: "Back", "Default", {"name": "UI", "id": 9}, "Top" get 1, 0, 9, 2.
                int id = name == "Default" ? 0 : (entry.is_object() && entry.contains("id") ? entry["id"].get<int>() : nextId++);
                sorting.push_back({name, id});
            }
        }
        auto readMatrix = [&](const char* key, std::array<uint32_t, 32>& matrix) {
            // Without the key, the matrix keeps its default.
            if (!document.contains(key)) return;
            // {"A": ["B", "C"]}: a listed layer collides only with the layers it names. A pair
            // collides when either side names the other, or when neither side is listed; so the
            // result does not depend on the order of the keys.
            const json& entries = document[key];
            uint32_t listed = 0;
            std::array<uint32_t, 32> named{};
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                int a = LayerMask::NameToLayer(it.key());
                // Unknown layer names are skipped silently, here as a key and below as a partner.
                if (a < 0) continue;
                listed |= 1u << a;
                for (auto& other : it.value()) {
                    int b = LayerMask::NameToLayer(other.get<std::string>());
                    if (b >= 0) named[size_t(a)] |= 1u << b;
                }
            }
            for (int a = 0; a < 32; ++a) {
                uint32_t row = 0;
                for (int b = 0; b < 32; ++b) {
                    const bool aListed = (listed >> a) & 1u, bListed = (listed >> b) & 1u;
                    // Say layer 8 is listed and names 9, while 9 and 10 are not listed. 8 and 9
                    // collide because 8 names 9; 8 and 10 do not, as 8 is listed and neither names
                    // the other; 9 and 10 do, both being unlisted. Swapping a and b gives the same
                    // answer, so the matrix is symmetric.
                    const bool collide = ((named[size_t(a)] >> b) & 1u) || ((named[size_t(b)] >> a) & 1u) ||
                                         (!aListed && !bListed);
                    if (collide) row |= 1u << b;
                }
                matrix[size_t(a)] = row;
            }
        };
        readMatrix("collisionMatrix2D", ProjectSettings::collisionMatrix2D());
        readMatrix("collisionMatrix3D", ProjectSettings::collisionMatrix3D());
    } catch (const std::exception& e) {
        Log::Error(path + ": " + e.what() + "; using default project settings.");
        // Throws away settings that were already applied before the error, so no half-read mixture
        // remains.
        ProjectSettings::ResetToDefaults();
        return false;
    }
    return true;
}

bool LoadBuildList(const std::string& path) {
    auto text = ReadText(path);
    // A missing file becomes a null document, so one test below covers every kind of failure.
    json document = text ? json::parse(*text, nullptr, false) : json();
    if (!text || document.is_discarded() || !document.is_object() || !document.contains("scenes") ||
        !document["scenes"].is_array()) {
        Log::Error("Build list missing or malformed: " + path);
        // Clears the previous list, so a failed load leaves no scenes to look up.
        SceneManager::SetBuildList({});
        return false;
    }
    std::vector<std::string> scenes;
    for (const json& entry : document["scenes"]) {
        // Entries that are not strings take up no index: in ["a", 5, "b"], "b" gets build index 1.
        if (entry.is_string()) scenes.push_back(entry.get<std::string>());
    }
    SceneManager::SetBuildList(std::move(scenes));
    return true;
}

}  // namespace engine::data
