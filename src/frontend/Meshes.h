#pragma once
// The primitive meshes content names, built once as triangle lists with normals. Every one is
// centred on its object's origin and one unit across, except the plane (ten units square, in
// the ground plane), the capsule and cylinder (two units tall), the cone (one unit tall, its
// point up) and the torus (a ring one unit across lying in the ground plane, its tube a fifth of
// that thick).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"

enum class MeshKind { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Cone, Torus, Count };

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;
};

// The primitive a mesh name draws as; a mesh from a file draws as a cube until meshes are read.
MeshKind MeshKindOf(std::string_view name);
MeshData BuildMesh(MeshKind kind);
