/*
 * Serves asset requests by key or label from a JSON catalogue and finishes them in a later frame.
 * A request queues a job stamped with the current frame and returns its state at once; a hook in
 * the input phase later runs the jobs from earlier frames, sets their status and calls their
 * callbacks. The files are loaded inside that hook, not when they are requested. Catalogue, queue
 * and type names live in one shared State.
 */
#include "engine/assets/AssetCatalog.h"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/TemplateAsset.h"

namespace engine {

void detail::AssetLoadState::Complete() {
    if (done) return;
    // Set before the callbacks run, and the list is moved out first, so a callback that calls
    // Complete again or adds another callback does not disturb the loop.
    done = true;
    auto callbacks = std::move(completed);
    completed.clear();
    // One failing callback must not keep the others (or the other loads of the frame) from running.
    for (auto& callback : callbacks) Guarded("asset load completion", nullptr, callback);
}

namespace {
struct Pending {
    std::shared_ptr<detail::AssetLoadState> state;
    std::vector<ResourceLocation> locations;
    std::type_index type;
    // Frame of the request; the job runs once the frame count has passed it.
    int frame;
    // Written when the job completes, so the caller's vector has to live until then.
    std::vector<ResourceLocation>* locationsOut = nullptr;
    std::vector<ResourceLocation> foundLocations;
    bool locationQuery = false;
};
struct State {
    bool initialized = false;
    std::vector<ResourceLocation> locations;
    std::vector<Pending> pending;
    std::map<std::string, std::type_index> typeNames;
};
// Built on the first call, so code running during static initialisation can already use it.
State& S() {
    static State state;
    return state;
}

[[maybe_unused]] const int completeHook =
    FrameHooks::Add(FramePhase::Input, [] { AssetCatalog::CompletePending(); }, 0, "asset catalogue");

void LoadInto(Pending& job) {
    auto& state = *job.state;
    bool failed = false;
    // Each location adds one entry to both lists, null on failure, so results[i] belongs to
    // locations[i]. With one failure among three, the status is Failed but the other two results
    // are still filled in.
    for (auto& location : job.locations) {
        std::string error;
        std::shared_ptr<Object> asset = data::AssetLoaders::Load(location.file, job.type, error);
        Object* result = asset.get();
        // For a template the caller receives its root object, while `keepAlive` holds the template
        // that owns it.
        if (auto* templ = dynamic_cast<data::TemplateAsset*>(asset.get())) result = &templ->root();
        if (!asset) {
            Log::Error("Asset load failed for " + location.primaryKey + ": " + error);
            state.error = error;
            failed = true;
        }
        state.keepAlive.push_back(asset);
        state.results.push_back(result);
    }
    // An empty list counts as failure, which is how a key missing from the catalogue ends up as
    // Failed.
    state.status = failed || job.locations.empty() ? AsyncOperationStatus::Failed : AsyncOperationStatus::Succeeded;
}
}  // namespace

ENGINE_STATICS_RESET(AssetCatalog) { AssetCatalog::Reset(); }

void AssetCatalog::Reset() {
    // Type names are registered separately from the catalogue, so they survive the reset. Jobs
    // still queued are dropped without their callbacks being called.
    auto typeNames = S().typeNames;
    S() = State();
    S().typeNames = typeNames;
}

void AssetCatalog::RegisterTypeName(const std::string& typeName, std::type_index type) {
    S().typeNames.insert_or_assign(typeName, type);
}

bool AssetCatalog::isInitialized() { return S().initialized; }

bool AssetCatalog::InitializeFromText(const std::string& text, const std::string& name) {
    S().locations.clear();
    // Set before the text is checked, so a bad catalogue leaves an empty one in place instead of
    // being read again on every request.
    S().initialized = true;
    if (std::string why = JsonDepthError(text); !why.empty()) {
        Log::Error(name + ": the asset catalogue is not valid (" + why +
                   "); no assets can be loaded from it.");
        return false;
    }
    // The last argument turns off parse exceptions; bad text comes back as a discarded value,
    // tested next.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("locations") ||
        !document["locations"].is_array()) {
        Log::Error(name + ": the asset catalogue is not valid; no assets can be loaded from it.");
        return false;
    }
    for (const auto& entry : document["locations"]) {
        // Caught per entry, so one without a key or type is skipped and the rest still load.
        // Without "file" the key serves as the path: key "ui/a" loads "ui/a".
        try {
            ResourceLocation location;
            location.primaryKey = entry.at("key").get<std::string>();
            location.type = entry.at("type").get<std::string>();
            location.file = entry.value("file", location.primaryKey);
            if (entry.contains("labels")) location.labels = entry["labels"].get<std::vector<std::string>>();
            S().locations.push_back(std::move(location));
        } catch (const std::exception& e) {
            Log::Error(name + ": skipping a bad catalogue entry: " + e.what());
        }
    }
    return true;
}

bool AssetCatalog::Initialize(const std::string& catalogPath) {
    std::ifstream in(catalogPath);
    if (!in) {
        S().locations.clear();
        S().initialized = true;
        Log::Error("Asset catalogue not found: " + catalogPath);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return InitializeFromText(text.str(), catalogPath);
}

namespace {
// The app's catalogue is read on first use, from the data folder.
void EnsureInitialized() {
    if (!S().initialized) AssetCatalog::Initialize(data::AssetLoaders::FullPath("catalog/catalog.json"));
}
}  // namespace

std::vector<ResourceLocation> AssetCatalog::Locations(const std::string& label, const std::string& typeName) {
    EnsureInitialized();
    std::vector<ResourceLocation> found;
    for (auto& location : S().locations) {
        if (location.type != typeName) continue;
        for (auto& l : location.labels) {
            if (l == label) {
                found.push_back(location);
                // Stops a location that repeats a label from being listed twice.
                break;
            }
        }
    }
    return found;
}

AssetHandle<Object> AssetCatalog::LoadResourceLocations(const std::string& label, const std::string& typeName,
                                                        std::vector<ResourceLocation>* out) {
    auto state = std::make_shared<detail::AssetLoadState>();
    Pending job{state, {}, typeid(void), Time::frameCount, nullptr, {}, false};
    job.locationQuery = true;
    job.locationsOut = out;
    // The search happens now, but the caller's vector and the status change only on completion, so
    // a query has the same timing as a load.
    job.foundLocations = Locations(label, typeName);
    S().pending.push_back(std::move(job));
    return AssetHandle<Object>(state);
}

std::shared_ptr<detail::AssetLoadState> AssetCatalog::Start(const std::vector<ResourceLocation>& locations,
                                                            std::type_index type) {
    auto state = std::make_shared<detail::AssetLoadState>();
    S().pending.push_back(Pending{state, locations, type, Time::frameCount, nullptr, {}, false});
    return state;
}

std::shared_ptr<detail::AssetLoadState> AssetCatalog::StartByKey(const std::string& key, std::type_index type) {
    EnsureInitialized();
    for (auto& location : S().locations) {
        // The first location with the key wins if it occurs more than once.
        if (location.primaryKey == key) return Start({location}, type);
    }
    // Queued with no locations rather than failed on the spot, so the caller can still attach
    // callbacks. LoadInto then marks it Failed and, having nothing to load, leaves this error text
    // in place.
    auto state = Start({}, type);
    state->error = "no catalogue location with key \"" + key + "\"";
    return state;
}

void AssetCatalog::CompletePending() {
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (auto& job : S().pending) {
        // A request made in frame 10 is held back by any pass in frame 10 and runs in frame 11 at
        // the earliest.
        if (job.frame < Time::frameCount) due.push_back(std::move(job));
        else later.push_back(std::move(job));
    }
    // The queue is settled before any job runs, because a callback may start another load and push
    // onto it.
    S().pending = std::move(later);
    for (auto& job : due) {
        // Released before its turn: nothing is loaded and its callbacks are not called.
        if (job.state->released) continue;
        if (job.locationQuery) {
            if (job.locationsOut) *job.locationsOut = job.foundLocations;
            job.state->status = AsyncOperationStatus::Succeeded;
        } else {
            LoadInto(job);
        }
        job.state->Complete();
    }
}

size_t AssetCatalog::pendingCount() { return S().pending.size(); }

void AssetCatalog::ReleaseState(const std::shared_ptr<detail::AssetLoadState>& state) {
    if (!state || state->released) return;
    // With a count of 2, the first release only lowers it to 1 and the second frees the assets.
    // Once `released` is set, further calls change nothing.
    if (--state->referenceCount > 0) return;
    state->released = true;
    state->results.clear();
    state->keepAlive.clear();
}

}  // namespace engine
