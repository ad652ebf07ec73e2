#pragma once
// Closed low-poly shapes beyond the render layer's primitives (extruded outlines, lathed profiles,
// tapered limbs, flat markings), used by the skin, skeleton and course looks. Same conventions as
// MeshBuilder: y up, fronts wound clockwise so cross(b - a, c - a) points out.
#include <vector>

#include "platform/render/MeshBuilder.h"

namespace content::kit {

using engine::Color;
using engine::Matrix4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Translate * rotate (Euler degrees, engine order) * scale.
Matrix4 TRS(const Vector3& position, const Vector3& eulerDegrees = Vector3(0), const Vector3& scale = Vector3(1));
// Rotation that turns +y (the axis of every primitive) towards `direction`.
Quaternion AimUp(const Vector3& direction);

// A convex outline in the xy plane (any winding) extruded along z, centred on z = 0.
Mesh Prism(const std::vector<Vector2>& outline, float depth, Color color = {});
// Surface of revolution about y. `profile` holds (radius, y) points; an open profile is closed
// through the axis (ends with radius > 0 get flat caps), a `loop` profile is closed onto itself (rings).
Mesh Lathe(const std::vector<Vector2>& profile, int segments, Color color = {}, bool loop = false);
// A limb hanging from its joint along -y: `length` from the top of the rounded upper end to the
// bottom of the lower one, radius `top` at the joint end and `bottom` at the other.
Mesh Limb(float length, float top, float bottom, int segments = 8, Color color = {});
// A flat ring (washer) around y from `inner` to `outer`, `height` thick, centred on y = 0.
Mesh Annulus(float inner, float outer, float height, int segments, Color color = {});
// A thin disc facing +z, centred on z = 0: eyes, buttons, markings.
Mesh Disc(float radius, float depth, int segments, Color color = {});
// A crash-test target facing +z: a disc in four quarters of alternating colours.
Mesh TargetMark(float radius, float depth, Color a, Color b);
// A pie slice of a disc facing +z, from angle `from` to `to` (degrees, anticlockwise from +x).
Mesh Sector(float radius, float depth, float fromDegrees, float toDegrees, int segments, Color color = {});

// Signed volume of a mesh (positive when its faces point out): a cheap sanity check for closed shapes.
float SignedVolume(const Mesh& mesh);

}  // namespace content::kit
