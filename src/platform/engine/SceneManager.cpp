/*
 * Passes scene requests on to the current engine and holds nothing itself; an entry's position in
 * the build list is its index.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"

namespace engine {

void SceneManager::SetBuildList(std::vector<SceneEntry> entries) { Engine::Current().SetBuildList(std::move(entries)); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::Current().buildList().size()); }
// Names must match exactly, and the first match wins, so a later entry with the same name is not
// found.
int SceneManager::BuildIndexOf(const std::string& name) {
    auto& list = Engine::Current().buildList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}
bool SceneManager::LoadScene(int buildIndex) { return Engine::Current().LoadScene(buildIndex); }
bool SceneManager::LoadScene(const std::string& name) { return Engine::Current().LoadScene(name); }
Scene SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

}  // namespace engine
