#pragma once
// The characters that arrive during play (enemies a spawner drops, a clone portal's copies of the
// player), made on the level's first frame: as many copies of each template as the level's spawners
// and portals can ask for (at most kMaxCopies of one), awake, set up, dressed and with their bodies
// in the physics world. Once set up a copy is parked: on the Parked layer (its bodies asleep, met
// by nothing), its behaviours and renderers off, high above the level. Taking one puts it back as it
// was then (poses, layers, what was on, kinematic bodies) at the spawn point. A copy leaving play
// whole (fallen off the level) is reset and parked again; one cut apart is destroyed as before.
// When every copy of a template is in play, Spawn instantiates one as before and logs one line.
// Reached as CharacterPool::Instance, one per level scene; it goes with its scene.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/SceneSingleton.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Human;

class CharacterPool : public engine::Behaviour<CharacterPool, engine::SceneSingleton<CharacterPool>> {
public:
    static constexpr const char* kTypeName = "CharacterPool";
    static constexpr int kMaxCopies = 12;  // of one template

    // A copy of `templ` at `position`, `rotation`: a parked one from the level's pool when it has
    // one free, else a new instance (made as before).
    static engine::GameObject& Spawn(const engine::GameObject& templ, const engine::Vector3& position,
                                     const engine::Quaternion& rotation);
    // Takes a character out of play: parked again when it is a pool copy fit for reuse, else destroyed.
    static void Remove(engine::GameObject& character);
    // Which use of a pool copy `character` is in: it changes each time the copy is taken or parked,
    // so whoever spawned it knows the copy is no longer theirs once it differs from what it read
    // then. 0 for a character the pool does not hold (never reused: it is destroyed on removal).
    static std::uint32_t Lease(const engine::GameObject& character);

    // Makes `count` more copies of `templ` (at most kMaxCopies of it in all); the level's first
    // frame does it for its spawners and portals.
    void Fill(const engine::GameObject& templ, int count);
    // A parked copy of `templ` put in play at the pose; null when none is free.
    engine::GameObject* Take(const engine::GameObject& templ, const engine::Vector3& position,
                             const engine::Quaternion& rotation);
    // Parks a copy again; false when it is not one of the pool's or cannot be reused.
    bool Return(engine::GameObject& copy);

    int size(const engine::GameObject& templ) const;  // live copies of `templ`
    int inUse(const engine::GameObject& templ) const;

    CharacterPool();
    CharacterPool(const CharacterPool& o);
    ~CharacterPool() override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // A copy as its setup left it: what parking changes and what play may change.
    struct Copy {
        engine::Ref<engine::GameObject> object;
        engine::Ref<Human> character;
        bool inPlay = false;
        std::uint32_t lease = 0;  // counts takes and returns
        bool settling = false;  // parked on the last frame: its bodies are put to sleep on this one
        bool recorded = false;  // the rest is filled once the character is set up
        std::vector<std::pair<engine::Ref<engine::GameObject>, int>> layers;
        std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> active;
        struct Pose {
            engine::Ref<engine::Transform> transform, parent;
            engine::Vector3 position{0}, scale{1};
            engine::Quaternion rotation{1, 0, 0, 0};
        };
        std::vector<Pose> poses;
        std::vector<std::pair<engine::Ref<engine::Component>, bool>> enabled;  // all but physics
        std::vector<std::pair<engine::Ref<engine::Rigidbody>, bool>> kinematic;
    };
    struct Group {
        engine::Ref<engine::GameObject> templ;
        engine::ObjectPool pool;
        std::vector<Copy> copies;
        bool drawsSkin = false;  // a new instance draws its skin when it wakes
        bool warned = false;
    };

    Group* GroupOf(const engine::GameObject& templ) const;
    Group* GroupOf(const Copy& c) const;
    Copy* CopyOf(const engine::GameObject& object);
    static void Record(Copy& c);
    static void Park(Copy& c);
    static void Unpark(Copy& c, const engine::Vector3& position, const engine::Quaternion& rotation);
    static bool Whole(const Copy& c);
    static void DropStrangers(Copy& c, engine::Transform& t);

    std::vector<std::unique_ptr<Group>> _groups;
    bool _waiting = false;  // copies not yet set up and parked
};

}  // namespace game
