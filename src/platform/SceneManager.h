#pragma once
// Scene loading. A load happens at the end of the frame that asks for it.

#include <string>
#include <string_view>

struct SceneManager {
    // By name, as listed in content/build.json. An unknown name is logged as an error and the
    // current scene goes on.
    static void LoadScene(std::string_view name);
    // By build position.
    static void LoadScene(int buildIndex);
    static std::string GetActiveSceneName();
    static int GetActiveSceneBuildIndex();
    static int sceneCountInBuildSettings();
};
