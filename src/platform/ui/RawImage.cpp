#include "platform/ui/RawImage.h"

#include "platform/ui/UIFields.h"

namespace engine {

void RawImage::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    ui_fields::Visit(f, "uvRect", uvRect);
}

}  // namespace engine
