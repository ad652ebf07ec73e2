#pragma once
// Blinks its mesh renderer between a default and a highlighted material set a given number of
// times (the finish zone flashes the ring and the square that were hit).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

class Flashing : public engine::Behaviour<Flashing> {
public:
    static constexpr const char* kTypeName = "Flashing";

    enum class MaterialType { Default = 0, Flashing = 1 };

    // Settings.
    std::vector<engine::MaterialPtr> _defaultMaterials;
    std::vector<engine::MaterialPtr> _flashingMaterials;
    float _speed = 6;  // toggles per second

    // Starts blinking: `count` flashes, then the default look; -1 (or 0) blinks without end.
    void Play(int count);
    // Stops where it is: the materials shown stay.
    void Stop() { _isPlaying = false; }

    bool IsPlaying() const { return _isPlaying; }
    MaterialType ShownType() const { return _materialType; }
    int RemainingCount() const { return _count; }

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Show(const std::vector<engine::MaterialPtr>& materials, MaterialType type);

    engine::Ref<engine::MeshRenderer> _renderer;
    MaterialType _materialType = MaterialType::Default;
    bool _isPlaying = false;
    float _time = 0;
    int _count = -1;
};

}  // namespace game
