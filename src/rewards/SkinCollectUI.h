#pragma once
// The skin-collection board of a bonus level: the background of the level's skin, and the icon of
// every collected piece flying onto it.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace game {

class SkinCollectUI : public engine::Behaviour<SkinCollectUI> {
public:
    static constexpr const char* kTypeName = "SkinCollectUI";

    std::vector<engine::Ref<engine::GameObject>> _skinBGs;  // entry id - 1: the background of skin id
    engine::Ref<engine::GameObject> _partPrefab;            // template of the flying piece icon

    void SetSkin(int id);
    void CollectPart(int partID);

    int SkinId() const { return _skinID; }
    // The icons made so far, in order (their sprite names in IconSprites).
    const std::vector<engine::Ref<engine::GameObject>>& Icons() const { return _icons; }
    const std::vector<std::string>& IconSprites() const { return _iconSprites; }

    // The board gives the finish panel the top of the screen: it goes once that panel is open.
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_skinBGs", _skinBGs);
        f("_partPrefab", _partPrefab);
        f("_skinID", _skinID);
    }

private:
    int _skinID = 0;
    std::vector<engine::Ref<engine::GameObject>> _icons;
    std::vector<std::string> _iconSprites;
};

}  // namespace game
