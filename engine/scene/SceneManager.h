#pragma once

#include <functional>
#include <string>

namespace eng {

// Scenes are built by registered builder functions. Loads take effect at the end of the frame.
class SceneManager {
  public:
    using Builder = std::function<void()>;
    using LoadedListener = std::function<void(const std::string& name, int buildIndex)>;

    static void registerScene(const std::string& name, int buildIndex, Builder builder);
    static bool isRegistered(const std::string& name);
    static void clearRegistry();

    // Returns false, logs a clear error and keeps the current scene when the name is not registered.
    static bool loadScene(const std::string& name);
    static bool loadScene(int buildIndex);
    static void reloadActiveScene();
    static bool hasPendingLoad();

    static const std::string& activeSceneName();
    static int activeSceneBuildIndex();
    static std::string sceneNameAt(int buildIndex); // empty when none is registered there

    static int addSceneLoadedListener(LoadedListener listener);
    static void removeSceneLoadedListener(int id);
    // Heard after the old scene is gone and before the new one is built (its awake() has not run).
    static int addSceneBuildingListener(LoadedListener listener);
    static void removeSceneBuildingListener(int id);

    // Destroys the current scene's objects and builds the named one now. The engine calls it at
    // the end of a frame; tests and the start-up may call it directly.
    static bool loadNow(const std::string& name);
    static void performPendingLoad();
};

} // namespace eng
