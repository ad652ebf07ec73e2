#pragma once
// The level board beside the launch platform: shows the level number, or "BONUS" in a bonus scene,
// as raised dot-matrix letters on its face.
#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace game {

class Tablo : public engine::Behaviour<Tablo> {
public:
    static constexpr const char* kTypeName = "Tablo";

    engine::Ref<engine::MeshFilter> _text;  // the lettering, rebuilt when the text changes
    float _dotSize = 0.09f;                 // one dot of the 5 x 7 letter grid, world units
    engine::Color _color{1.0f, 0.86f, 0.3f, 1};

    const std::string& Text() const { return _shown; }
    void SetText(const std::string& text);

    // Dot-matrix lettering of `text`, centred on the origin in the x-y plane, facing -z. Digits,
    // capital letters A to Z and spaces; other characters are left blank.
    static engine::Mesh Lettering(const std::string& text, float dotSize, engine::Color color);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    std::string _shown;
};

}  // namespace game
