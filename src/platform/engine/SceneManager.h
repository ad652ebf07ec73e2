#pragma once
// Loading scenes from the build list. A load replaces the active scene at the end of the frame;
// objects marked with DontDestroyOnLoad survive it.
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace engine {

class SceneManager {
public:
    static void SetBuildList(std::vector<SceneEntry> entries);
    static int sceneCountInBuildSettings();
    static int BuildIndexOf(const std::string& name);  // -1 when absent
    static bool LoadScene(int buildIndex);  // false (and a log line) when not in the build list
    static bool LoadScene(const std::string& name);
    static Scene GetActiveScene();
};

}  // namespace engine
