#pragma once
// The sliding row of icons of the shop and the weapons panel with its two arrow buttons: the row
// eases towards the item in view, and each arrow is pressable only while there is an item its way.
#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace game {

class ElementsSlider : public engine::Behaviour<ElementsSlider> {
public:
    static constexpr const char* kTypeName = "ElementsSlider";

    engine::Ref<engine::RectTransform> _parent;  // the row that slides
    float _speed = 10;
    float _steep = -300;  // the row's x offset per index
    engine::Ref<engine::Button> _right, _left;

    void SetIndex(int index) { _index = index; }
    int Index() const { return _index; }
    void RefreshUI(int current, int count);

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    int _index = 0;
};

}  // namespace game
