#pragma once
// A short notice at the top of the window when progress could not be saved ("Progress could not be
// saved: <reason>"); play goes on, and the notice fades after a few seconds. One for the program's
// life, over every scene.
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Text;
}

namespace game {

class SaveFailureNotice : public engine::Behaviour<SaveFailureNotice> {
public:
    static constexpr const char* kTypeName = "SaveFailureNotice";
    static constexpr int kSortingOrder = 1100;  // over the advertisements
    static constexpr float kShownSeconds = 5;

    static SaveFailureNotice& Create();
    // "Progress could not be saved: <reason>".
    static std::string Caption(const std::string& reason);

    void Awake() override;
    void Update() override;

    bool Shown() const;
    const std::string& Text() const;

private:
    void Build();

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Text> _text;
    std::optional<std::string> _shownError;
    float _hideAt = 0;
};

}  // namespace game
