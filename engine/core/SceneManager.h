#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/event/Event.h"

namespace engine {

class Scene;
class GameObject;

enum class LoadSceneMode { Single, Additive };

// Scenes by build index or name, loaded in single mode. A load requested now swaps scenes at
// step 3 of the next frame: the old scene's objects are destroyed, sceneUnloaded is raised, the
// new scene's objects are created (Awake/OnEnable in file order), sceneLoaded is raised.
class SceneManager {
public:
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& nameOrPath,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static Scene& GetActiveScene();
    static int sceneCount() { return 1; }
    static int sceneCountInBuildSettings();

    static inline Event<Scene&, LoadSceneMode> sceneLoaded;
    static inline Event<Scene&> sceneUnloaded;
    static inline Event<Scene&, Scene&> activeSceneChanged;

    // --- engine side ---------------------------------------------------------------------------
    // The ordered scene paths of data/build.json; a scene's build index is its position.
    static void SetBuildList(std::vector<std::string> scenePaths);
    static const std::vector<std::string>& buildList();
    // Builds a fresh scene's objects from its file, dormant, listing the roots to wake in file
    // order; returns false (having logged why) when it cannot, and then builds nothing.
    using SceneFileLoader = std::function<bool(Scene& scene, const std::string& path, std::vector<GameObject*>& roots)>;
    static void SetSceneFileLoader(SceneFileLoader loader);
    // Frame step 3: performs a requested load.
    static void ProcessPendingLoad();
    static bool HasPendingLoad();
    // Build index of a name ("HomeScene"), a path ("scenes/HomeScene.scene") or -1.
    static int BuildIndexOf(const std::string& nameOrPath);
    static void Reset();
};

// Build-list look-ups by index.
class SceneUtility {
public:
    static std::string GetScenePathByBuildIndex(int buildIndex);
    static int GetBuildIndexByScenePath(const std::string& path);
};

}  // namespace engine
