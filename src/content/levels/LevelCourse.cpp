/*
 * Turns checked level data into scene objects under one parent. Placed prefabs go in first and
 * level objects second, and the object switches run last, on a tree that already holds both. The
 * level's file name travels along with its entries for use in messages. Enemies and fight entries
 * are not placed here.
 */
#include "content/levels/LevelCourse.h"

#include "content/course/CoursePrefabs.h"
#include "content/levels/PrefabSettings.h"

namespace content {

engine::GameObject& PlacePrefab(const PlacedPrefab& p, const std::string& file, engine::Transform* parent) {
    engine::GameObject* made = nullptr;
    switch (p.kind) {
        case PrefabKind::GroundSlab: made = &MakeGroundSlab(p.position, p.size, p.euler, parent); break;
        case PrefabKind::Ramp: made = &MakeRamp(p.position, p.size, p.euler, parent); break;
        case PrefabKind::SawRing: made = &MakeSawRing(p.position, p.radius, p.blades, p.rotationSpeed, p.euler, parent); break;
        case PrefabKind::Glass: made = &MakeGlassStructure(p.position, p.size, p.looseBlocks, p.shards, p.euler, parent); break;
        case PrefabKind::WoodRing: made = &MakeWoodRing(p.position, p.radius, p.shards, p.euler, parent); break;
        case PrefabKind::Spikes: made = &MakeSpikeBlock(p.position, p.size, p.travel, p.euler, parent); break;
        case PrefabKind::PhysicObstacle: made = &MakePhysicObstacle(p.position, p.size, p.barrel, p.mass, p.euler, parent); break;
        // Takes no euler, and neither does the soft landing. The level reader refuses that key for
        // both kinds, so no angle from a file gets lost here.
        case PrefabKind::DeathTrigger: made = &MakeDeathTrigger(p.position, p.size, p.visible, parent); break;
        case PrefabKind::SoftLanding: made = &MakeSoftLanding(p.position, p.size, parent); break;
        case PrefabKind::FistPad: made = &MakeFistPad(p.position, p.size, p.force, p.euler, parent); break;
    }
    // A PrefabKind without a case above would leave made null, and it is dereferenced here.
    ApplyPrefabSettings(*made, p.settings, file);
    return *made;
}

engine::GameObject& BuildCourse(const LevelFile& level) {
    engine::GameObject& course = engine::GameObject::Create("Course");
    for (const PlacedPrefab& p : level.course) PlacePrefab(p, level.file, &course.transform());
    for (const LevelObject& o : level.objects) PlaceLevelObject(o, level.file, &course.transform());
    ApplyObjectSwitches(level.switches, course);
    return course;
}

}  // namespace content
