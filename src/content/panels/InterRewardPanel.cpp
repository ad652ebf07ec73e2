/*
 * Builds the panel that shows the progress towards a free part: a card with check boxes, a bar and
 * a close button. The InterstitialReward component is put on the root, which stays active, while
 * the panel below it is hidden at the end. The component gets its images and ticks through its
 * fields, and the close button calls back into it.
 */
#include "content/panels/InterRewardPanel.h"

#include <string>

#include "content/panels/PanelKit.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenAnchor.h"
#include "rewards/InterstitialReward.h"

namespace content {

using engine::GameObject;
using engine::Transform;

InterRewardPanel BuildInterRewardPanel(Transform& canvas) {
    InterRewardPanel out;
    GameObject& root = Stretched(canvas, "InterstitialReward");
    GameObject& panel = Backdrop(root.transform(), "SkinPanel", kDim);
    Transform& p = panel.transform();
    GameObject& card = Element(p, "Card", {0.5f, 0.5f}, {0, 60}, {900, 1100});
    AddImage(card, kPanel).raycastTarget = true;
    Transform& c = card.transform();
    GameObject& title = Element(c, "Title", {0.5f, 1}, {0, -50}, {800, 130});
    AddLabel(title.transform(), "FREE PART", 96, kGold);
    GameObject& caption = Element(c, "Caption", {0.5f, 1}, {0, -170}, {800, 80});
    AddLabel(caption.transform(), "EVERY THIRD AD BRINGS IT", 44, kGrey);
    GameObject& spot = Element(c, "PartSpot", {0.5f, 0.5f}, {0, 80}, {400, 400});
    AddDisc(spot, {1, 1, 1, 0.12f}).raycastTarget = false;
    // This object is created without a parent, outside the canvas. Its ScreenAnchor is tied to the
    // spot on the card, so a model placed at this point belongs to that spot of the screen.
    GameObject& anchorObject = GameObject::Create("InterPartShowPoint");
    auto& anchor = anchorObject.AddComponent<engine::ScreenAnchor>();
    anchor.rect = &engine::RectTransform::Of(spot);

    auto& reward = root.AddComponent<game::InterstitialReward>();
    reward._skinPanel = &panel;
    reward._partShowPoint = &anchorObject.transform();
    reward._scale = 8;
    reward._checkboxRed = engine::UISprites::Ring();
    reward._checkboxGreen = engine::UISprites::Disc();
    // The bar under the three boxes.
    GameObject& bar = Element(c, "Bar", {0.5f, 0}, {0, 330}, {660, 40});
    AddImage(bar, kShade, engine::UISprites::RoundedRect(20)).raycastTarget = false;
    GameObject& fillObject = Element(bar.transform(), "Fill", {0.5f, 0.5f}, {0, 0}, {650, 30});
    engine::Image& fill = AddImage(fillObject, kGreen, nullptr);
    // A filled image is cut off by its fill amount, so progress is shown without resizing the
    // rectangle. It starts empty.
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.raycastTarget = false;
    fill.SetFillAmount(0);
    reward._backFill = &fill;
    // The boxes are 220 apart, the first at x = -220, the second at 0 and the third at 220. The
    // spacing is fixed, so a different kShows would put the row off centre.
    for (int i = 0; i < game::InterstitialReward::kShows; ++i) {
        GameObject& box = Element(c, "Checkbox" + std::to_string(i + 1), {0.5f, 0},
                                  {-220.0f + 220.0f * static_cast<float>(i), 430}, {120, 120});
        engine::Image& boxImage = AddImage(box, kGreen, engine::UISprites::Ring());
        boxImage.type = engine::Image::Type::Simple;
        boxImage.raycastTarget = false;
        GameObject& tick = Stretched(box.transform(), "Checkmark");
        AddLabel(tick.transform(), "V", 70, kInk);
        tick.SetActive(false);
        // Boxes and ticks are appended in the same pass, so the same index in both lists belongs
        // to the same box.
        reward._checkboxes.emplace_back(&boxImage);
        reward._checkmarks.emplace_back(&tick);
    }
    GameObject& close = MakeButton(c, "CloseButton", {0.5f, 0}, {0, 90}, {480, 160}, kBlue, "CLOSE", 72);
    // The click handler holds a Ref and tests it, so a click after the component is gone does
    // nothing.
    engine::Ref<game::InterstitialReward> self(&reward);
    OnClick(close, [self] {
        if (self) self->ClosePanel();
    });
    AddKeys(panel, &close, &close);
    // Hidden only after the wiring is complete. The component is on the root and is not switched
    // off with it.
    panel.SetActive(false);
    out.reward = &reward;
    out.panel = &panel;
    out.closeButton = &close;
    return out;
}

}  // namespace content
