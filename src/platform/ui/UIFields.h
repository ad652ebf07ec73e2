#pragma once
// Field-list helpers for the UI's own value types, which the field visitor does not know.
#include "platform/engine/Fields.h"
#include "platform/render/Rect.h"

namespace engine::ui_fields {

inline void Visit(FieldVisitor& f, const char* name, Vector2& v) {
    Vector3 w(v, 0);
    f(name, w);
    v = Vector2(w);
}

inline void Visit(FieldVisitor& f, const char* name, Rect& r) {
    Color c{r.x, r.y, r.width, r.height};
    f(name, c);
    r = {c.r, c.g, c.b, c.a};
}

}  // namespace engine::ui_fields
