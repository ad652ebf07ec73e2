#pragma once
// The widget kit the level's panels are built from: colours, elements anchored in their parent,
// images, labels, buttons and full-screen pages, in canvas units of the 1080x1920 reference.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISprites.h"

namespace engine {
class KeyNavigation;
}
namespace game {
class UI;
}

namespace content {

inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kInk{0.1f, 0.12f, 0.18f, 1};
inline constexpr engine::Color kShade{0.05f, 0.07f, 0.12f, 0.6f};
inline constexpr engine::Color kDim{0.03f, 0.04f, 0.08f, 0.72f};
inline constexpr engine::Color kRed{0.92f, 0.27f, 0.25f, 1};
inline constexpr engine::Color kGreen{0.3f, 0.8f, 0.35f, 1};
inline constexpr engine::Color kBlue{0.25f, 0.55f, 0.95f, 1};
inline constexpr engine::Color kGold{1.0f, 0.8f, 0.2f, 1};
inline constexpr engine::Color kOrange{1.0f, 0.55f, 0.15f, 1};
inline constexpr engine::Color kGrey{0.55f, 0.58f, 0.62f, 1};
inline constexpr engine::Color kPanel{0.11f, 0.14f, 0.22f, 0.96f};

// An element anchored (and pivoted) at `anchor` of its parent, `at` canvas units from there.
engine::GameObject& Element(engine::Transform& parent, const std::string& name, const engine::Vector2& anchor,
                            const engine::Vector2& at, const engine::Vector2& size);
engine::GameObject& Stretched(engine::Transform& parent, const std::string& name);
engine::Image& AddImage(engine::GameObject& o, engine::Color color,
                        engine::SpritePtr sprite = engine::UISprites::RoundedRect());
engine::Image& AddDisc(engine::GameObject& o, engine::Color color);
engine::Text& AddLabel(engine::Transform& parent, const std::string& text, float size, engine::Color color = kWhite,
                       engine::Text::Anchor alignment = engine::Text::Anchor::MiddleCenter);
engine::GameObject& MakeButton(engine::Transform& parent, const std::string& name, const engine::Vector2& anchor,
                               const engine::Vector2& at, const engine::Vector2& size, engine::Color color,
                               const std::string& caption, float fontSize = 64);
void OnClick(engine::GameObject& button, std::function<void()> call);
// A call on the controller that survives the controller's absence.
std::function<void()> OnUI(void (game::UI::*op)());
// A full-screen backdrop that stops presses from reaching what lies below.
engine::GameObject& Backdrop(engine::Transform& parent, const std::string& name, engine::Color color);
// A coin balance: a box with the money icon (coin or dollar look by the "MoneyType" preference) and
// the balance, which shows the store's money on its first frame and flashes on a refused purchase.
struct MoneyBox {
    engine::GameObject* box = nullptr;
    engine::GameObject* coin = nullptr;
    engine::GameObject* dollars = nullptr;
    engine::Text* text = nullptr;
};
MoneyBox MakeMoneyBox(engine::Transform& parent, const engine::Vector2& anchor, const engine::Vector2& at);

// Keys and gamepad for a panel: Esc / B presses `cancel`, the focus starts on `focus`.
engine::KeyNavigation& AddKeys(engine::GameObject& panel, engine::GameObject* cancel = nullptr,
                               engine::GameObject* focus = nullptr);

// A full-screen page with a title and a back control, built inactive.
engine::GameObject& Page(engine::GameObject& page, const std::string& title, const std::string& note,
                         engine::GameObject*& back);

}  // namespace content
