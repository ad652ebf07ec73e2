#pragma once
// A text label standing in the 3D scene: the glyphs of the text, extruded to `depth`, as a mesh on the
// object's MeshFilter (added when missing) that its MeshRenderer draws. The text lies in the object's
// xy plane, centred on its origin, read from -z (the side a camera looking along +z sees), one em
// `characterSize` units tall. The mesh is made again only when the text or a setting changes.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

namespace engine {

class TextMesh : public Behaviour<TextMesh> {
public:
    static constexpr const char* kTypeName = "TextMesh";

    float characterSize = 1;  // world units per em
    float depth = 0.15f;      // extrusion along z
    Color color{1, 1, 1, 1};  // vertex colour of the glyphs
    bool bold = true;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    // The mesh of the current text (null before the first SetText or when no font can be read).
    MeshPtr mesh() const { return mesh_; }
    // Rebuilds after a change of the settings above.
    void Refresh();

    void Fields(FieldVisitor& f) override {
        f("text", text_);
        f("characterSize", characterSize);
        f("depth", depth);
        f("color", color);
        f("bold", bold);
    }

private:
    std::string text_;
    MeshPtr mesh_;
};

}  // namespace engine
