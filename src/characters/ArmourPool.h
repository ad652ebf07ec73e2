#pragma once
// The level's flying armour pieces, made on its first frame: fifteen (one per body part) for every
// character standing in the level then, and two characters' worth more for those who come later
// (dropped enemies, clones), at most 90. Breaking a part in play takes a piece from here instead
// of instantiating one. A free piece is parked: kept in the physics world (so taking it adds no
// body) but asleep, without gravity, hidden and on the Parked layer, which nothing collides with or
// queries. When every piece is flying, the one thrown longest ago is taken back (logged once at
// debug level). Reached as ArmourPool::Instance, one per level scene; it goes with its scene.
#include "platform/engine/Component.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Transform.h"

namespace game {

class ArmourPool : public engine::Behaviour<ArmourPool, engine::SceneSingleton<ArmourPool>> {
public:
    static constexpr const char* kTypeName = "ArmourPool";
    static constexpr int kPiecesPerCharacter = 15;
    static constexpr int kLaterCharacters = 2;
    static constexpr int kMaxPieces = 90;
    static constexpr std::size_t kMaterialsPerPiece = 8;

    // A piece of `armourTemplate` ready to fly (shown, awake, on its template's layers), or null
    // when the pool holds no copies of that template.
    engine::GameObject* Take(const engine::GameObject& armourTemplate);
    // Parks a piece of this pool again; false when it is not one of its pieces.
    bool Return(engine::GameObject& piece);
    // Makes `count` more pieces of `armourTemplate` (the level's first frame does it for its characters).
    void Fill(const engine::GameObject& armourTemplate, int count);

    int size() const { return _pieces.size(); }
    int inUse() const { return _pieces.inUse(); }
    bool ranDry() const { return _pieces.ranDry(); }

    ArmourPool();
    ArmourPool(const ArmourPool& o);
    void Start() override;

private:
    static void Park(engine::GameObject& piece);
    void Unpark(engine::GameObject& piece) const;

    engine::ObjectPool _pieces{"Armour pool"};
    engine::Ref<engine::GameObject> _template;
    int _rootLayer = 0, _meshLayer = 0;
};

}  // namespace game
