/*
 * Finds a skin's catalogue entry for a body part through the index table; the const form hands out
 * a read-only reference.
 */
#include "save/SkinParts.h"

#include "save/BodyPartIndex.h"

namespace game {

SkinParts::Part& SkinParts::GetPartByIndex(int index) { return FieldByIndex<SkinParts, Part>(*this, index); }
const SkinParts::Part& SkinParts::GetPartByIndex(int index) const {
    return FieldByIndex<SkinParts, Part>(const_cast<SkinParts&>(*this), index);
}

}  // namespace game
