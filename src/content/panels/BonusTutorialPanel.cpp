/*
 * Builds the objects of the bonus level's tutorial and wires them to a BonusLevelTutorial
 * component. The hint and the arrow overlay go under the canvas and start hidden; the component
 * sits on a separate trigger volume in the world. It receives pointers to both, to the piece and
 * to two empty rectangles that mark places for the hint.
 */
#include "content/panels/BonusTutorialPanel.h"

#include "content/panels/PanelKit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/RectTransform.h"
#include "rewards/BonusLevelTutorial.h"

namespace content {

using engine::GameObject;
using engine::Transform;

BonusTutorialParts BuildBonusTutorial(Transform& canvas, Transform* item, const engine::Vector3& centre,
                                      const engine::Vector3& size) {
    BonusTutorialParts out;
    GameObject& root = Stretched(canvas, "BonusTutorial");
    // Where the hint stands before and after the launch.
    GameObject& startPlace = Element(root.transform(), "TextStart", {0.5f, 0.5f}, {0, 420}, {980, 220});
    GameObject& activePlace = Element(root.transform(), "TextActive", {0.5f, 1}, {0, -520}, {980, 220});
    GameObject& text = Element(root.transform(), "TutorialText", {0.5f, 0.5f}, {0, 420}, {980, 220});
    // The backing must not catch touches, or the hint would block the controls beneath it.
    AddImage(text, kShade).raycastTarget = false;
    engine::Text& hint = AddLabel(text.transform(), "STEER INTO THE PIECES\nTO COLLECT THEM", 64, kWhite);
    hint.wrap = true;
    text.SetActive(false);
    // The arrow that bobs under the piece, with what a tap does.
    GameObject& display = Stretched(root.transform(), "TutorialArrow");
    // The arrow is a child of the overlay, so it can be moved by itself while the caption stays
    // put and both are shown or hidden together.
    GameObject& arrow = Element(display.transform(), "Arrow", {0.5f, 0.5f}, {0, 0}, {160, 220});
    AddLabel(arrow.transform(), "^", 220, kGold);
    GameObject& caption = Element(display.transform(), "Caption", {0.5f, 0}, {0, 380}, {900, 120});
    AddLabel(caption.transform(), "TAP TO GO ON", 72, kWhite);
    display.SetActive(false);

    GameObject& volume = GameObject::Create("BonusTutorialTrigger");
    volume.transform().SetPosition(centre);
    volume.AddComponent<engine::BoxCollider>().SetSize(size);
    // As a trigger the volume reports what enters it without stopping it.
    volume.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto& tutorial = volume.AddComponent<game::BonusLevelTutorial>();
    tutorial._tutorialText = &text;
    tutorial._tutorialArrow = &display;
    tutorial._arrow = &arrow.transform();
    tutorial._itemToPoint = item;
    // Only the transforms of these two are handed over; nothing is drawn on them here.
    tutorial._startTextPosition = &startPlace.transform();
    tutorial._activeTextPosition = &activePlace.transform();
    out.tutorial = &tutorial;
    out.text = &text;
    out.arrowDisplay = &display;
    return out;
}

}  // namespace content
