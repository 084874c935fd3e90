/*
 * Changes scenes in two steps: a load request only records a build index and an operation, and
 * ProcessPendingLoad later does the work in one go. That step parses the new scene, destroys the
 * old one's objects, swaps the scenes in Runtime, wakes the new roots and then raises the events.
 * The build list, the loader and the single pending request share one static state.
 */
#include "engine/core/SceneManager.h"

#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
struct PendingLoad {
    int buildIndex = -1;
    // Shared with the caller, who can hold back the switch through allowSceneActivation.
    std::shared_ptr<AsyncOperation> operation;
};
struct State {
    std::vector<std::string> buildList;
    SceneManager::SceneFileLoader loader;
    // Holds one request; a later one made before processing replaces it.
    std::optional<PendingLoad> pending;
};
// Built on first use, so it is ready even for calls made while other statics are being
// initialised.
State& S() {
    static State state;
    return state;
}
// The file name without folder or extension: "levels/Intro.scene" gives "Intro".
std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }
}  // namespace

ENGINE_STATICS_RESET(SceneManager) { SceneManager::Reset(); }

void SceneManager::Reset() {
    // Drops the pending load and the event handlers, but the build list and loader stay installed
    // for the next run.
    S().pending.reset();
    sceneLoaded = Event<Scene&, LoadSceneMode>();
    sceneUnloaded = Event<Scene&>();
    activeSceneChanged = Event<Scene&, Scene&>();
}

void SceneManager::SetBuildList(std::vector<std::string> scenePaths) { S().buildList = std::move(scenePaths); }
const std::vector<std::string>& SceneManager::buildList() { return S().buildList; }
void SceneManager::SetSceneFileLoader(SceneFileLoader loader) { S().loader = std::move(loader); }
int SceneManager::sceneCountInBuildSettings() { return int(S().buildList.size()); }

int SceneManager::BuildIndexOf(const std::string& nameOrPath) {
    const auto& list = S().buildList;
    for (size_t i = 0; i < list.size(); ++i) {
        // The first match wins. With "a/Menu.scene" and "b/Menu.scene", "Menu" gives 0, while the
        // full second path gives 1.
        if (list[i] == nameOrPath || StemOf(list[i]) == nameOrPath) return int(i);
    }
    return -1;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= int(S().buildList.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list.");
        // Completed at once, so code waiting on the operation does not wait for a load that will
        // not come.
        operation->Complete();
        return operation;
    }
    if (mode == LoadSceneMode::Additive) Log::Warning("Additive scene loads are not supported; loading in single mode.");
    S().pending = PendingLoad{buildIndex, operation};
    operation->SetProgress(0.0f);
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& nameOrPath, LoadSceneMode mode) {
    int index = BuildIndexOf(nameOrPath);
    if (index < 0) {
        Log::Error("Scene '" + nameOrPath + "' couldn't be loaded because it is not in the build list.");
        auto operation = std::make_shared<AsyncOperation>();
        operation->Complete();
        return operation;
    }
    return LoadSceneAsync(index, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { LoadSceneAsync(buildIndex, mode); }
void SceneManager::LoadScene(const std::string& nameOrPath, LoadSceneMode mode) { LoadSceneAsync(nameOrPath, mode); }

Scene& SceneManager::GetActiveScene() { return Runtime::Get().activeScene(); }

bool SceneManager::HasPendingLoad() { return S().pending.has_value(); }

void SceneManager::ProcessPendingLoad() {
    if (!S().pending) return;
    if (!S().pending->operation->allowSceneActivation) {
        // The request stays pending and is looked at again on the next call.
        S().pending->operation->SetProgress(0.9f);
        return;
    }
    PendingLoad load = *S().pending;
    // Cleared before any callback runs, so a load requested from an Awake or an event handler is
    // kept for the next call.
    S().pending.reset();
    const std::string path = S().buildList[size_t(load.buildIndex)];
    auto fresh = std::make_unique<Scene>(StemOf(path), path, load.buildIndex);
    // Parse into the new scene first: a scene that cannot load leaves the current one.
    Runtime& runtime = Runtime::Get();
    if (!S().loader) {
        Log::Error("No scene loader installed.");
        load.operation->Complete();
        return;
    }
    std::vector<GameObject*> roots;
    // On failure the half-filled scene is freed on return, and the current one has not been
    // touched.
    if (!S().loader(*fresh, path, roots)) {
        Log::Error("Scene '" + path + "' failed to load; staying in the current scene.");
        load.operation->Complete();
        return;
    }
    Scene& old = runtime.activeScene();
    runtime.DestroyContainerObjects(old);
    // Carries out the destroys that the old objects' callbacks queued, before sceneUnloaded is
    // raised.
    runtime.ProcessDestroyQueue();
    sceneUnloaded.Invoke(old);
    // The old scene object stays alive until the events that name it have run.
    std::unique_ptr<Scene> previous = runtime.ReplaceActiveScene(std::move(fresh));
    // The new scene is already active when its roots wake, so GetActiveScene in an Awake returns
    // it.
    Scene& current = runtime.activeScene();
    // A root's Awake may destroy a later root at once: hold them by Ref.
    std::vector<Ref<GameObject>> toWake(roots.begin(), roots.end());
    for (auto& root : toWake) {
        if (root) runtime.WakeTree(*root);
    }
    // Awake and OnEnable have run by now, but the Starts they queued wait for RunPendingStarts.
    sceneLoaded.Invoke(current, LoadSceneMode::Single);
    activeSceneChanged.Invoke(*previous, current);
    load.operation->Complete();
}

std::string SceneUtility::GetScenePathByBuildIndex(int buildIndex) {
    const auto& list = SceneManager::buildList();
    // An index outside the list gives an empty string and logs nothing.
    if (buildIndex < 0 || buildIndex >= int(list.size())) return "";
    return list[size_t(buildIndex)];
}

int SceneUtility::GetBuildIndexByScenePath(const std::string& path) { return SceneManager::BuildIndexOf(path); }

}  // namespace engine
