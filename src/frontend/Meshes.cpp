/*
 * Builds each primitive as positions with matching normals and triangle indices. Flat ones are
 * made of quads, round ones of rings swept around the y axis, and the cylinder and cone join
 * several sweeps into one mesh. MeshKindOf turns a name into a kind and BuildMesh runs that kind's
 * builder; both fall back to the cube.
 */
#include "frontend/Meshes.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Each quad gets four vertices of its own, so neighbouring faces share no normals and edges stay
// sharp. The triangles wind from `u` towards `v`; swapping the two turns the winding round, while
// `normal` is stored as given.
void AddQuad(MeshData& m, Vector3 corner, Vector3 u, Vector3 v, Vector3 normal) {
    auto base = uint32_t(m.positions.size());
    for (Vector3 p : {corner, corner + u, corner + u + v, corner + v}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Cube() {
    MeshData m;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        // Taking the axes in cyclic order makes u × v equal n; the opposite face swaps them to
        // wind the other way.
        Vector3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
        AddQuad(m, 0.5f * (n - u - v), u, v, n);
        AddQuad(m, 0.5f * (-n - u - v), v, u, -n);
    }
    return m;
}

// A surface of revolution around y: `profile` gives (radius, height, normal's radial and y
// parts) for each ring from bottom to top.
struct Ring {
    float radius, y, nr, ny;
};
// Each ring has segments + 1 vertices, the last in the same place as the first, so stepping to the
// next column never wraps. With 16 segments a row is 17 long, and vertex s of ring i is at i * 17
// + s.
MeshData Revolve(const std::vector<Ring>& rings, int segments) {
    MeshData m;
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            float c = std::cos(a), sn = std::sin(a);
            m.positions.push_back({r.radius * c, r.y, r.radius * sn});
            // The tiny offset keeps normalize from dividing by zero should a ring's normal be all
            // zero.
            m.normals.push_back(glm::normalize(Vector3{r.nr * c, r.ny, r.nr * sn} + 1e-9f));
        }
    const auto row = uint32_t(segments + 1);
    // Written as i + 1 < size because size - 1 would wrap round for an empty list.
    for (uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            uint32_t a = i * row + s, b = a + row;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

// Rings of a half sphere of `radius` centred at height `centre`, from its pole toward the
// equator when `top` is false, and from the equator to the pole when true.
void Hemisphere(std::vector<Ring>& rings, float radius, float centre, bool top, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        float a = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;
        rings.push_back(
            {radius * std::cos(a), centre + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
}

MeshData Sphere() {
    std::vector<Ring> rings;
    Hemisphere(rings, 0.5f, 0, false, 5);
    Hemisphere(rings, 0.5f, 0, true, 5);
    return Revolve(rings, 16);
}

// The lower half ends at height -0.5 and the upper begins at 0.5 with the same radius, so the band
// Revolve puts between those two rings is the straight wall. With the caps it spans -1 to 1.
MeshData Capsule() {
    std::vector<Ring> rings;
    Hemisphere(rings, 0.5f, -0.5f, false, 4);
    Hemisphere(rings, 0.5f, 0.5f, true, 4);
    return Revolve(rings, 16);
}

// Appends `part` to `m`, its indices moved past what `m` already holds.
void Append(MeshData& m, const MeshData& part) {
    // Must be read before the insert below, which changes the size.
    auto base = uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), part.positions.begin(), part.positions.end());
    m.normals.insert(m.normals.end(), part.normals.begin(), part.normals.end());
    for (uint32_t i : part.indices) m.indices.push_back(base + i);
}

MeshData Cylinder() {
    MeshData m = Revolve({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, 16);
    // Caps have rings of their own because the rim needs vertical normals there and horizontal
    // ones on the wall. As y is -1 or 1, it serves as both height and normal.
    for (float y : {-1.0f, 1.0f}) Append(m, Revolve({{0, y, 0, y}, {0.5f, y, 0, y}}, 16));
    return m;
}

MeshData Cone() {
    // The side's normal leans up by the slope of a cone as wide as it is tall.
    const float nr = 2 / std::sqrt(5.0f), ny = 1 / std::sqrt(5.0f);
    MeshData m = Revolve({{0.5f, -0.5f, nr, ny}, {0, 0.5f, nr, ny}}, 16);
    Append(m, Revolve({{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}}, 16));
    return m;
}

MeshData Torus() {
    constexpr float kRing = 0.4f, kTube = 0.1f;
    constexpr int kSteps = 8;
    std::vector<Ring> rings;
    for (int i = 0; i <= kSteps; ++i) {
        // The profile starts on the inside of the ring (radius 0.3), passes under the tube to the
        // outside (0.5) and returns over the top. The last ring repeats the first, which closes
        // the tube.
        float a = -kPi + 2 * kPi * float(i) / float(kSteps);
        rings.push_back(
            {kRing + kTube * std::cos(a), kTube * std::sin(a), std::cos(a), std::sin(a)});
    }
    return Revolve(rings, 20);
}

}  // namespace

// Names match exactly, case included; any other name, the empty one too, gives the cube.
MeshKind MeshKindOf(std::string_view name) {
    if (name == "sphere") return MeshKind::Sphere;
    if (name == "capsule") return MeshKind::Capsule;
    if (name == "cylinder") return MeshKind::Cylinder;
    if (name == "plane") return MeshKind::Plane;
    if (name == "quad") return MeshKind::Quad;
    if (name == "cone") return MeshKind::Cone;
    if (name == "torus") return MeshKind::Torus;
    return MeshKind::Cube;
}

MeshData BuildMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Sphere:
            return Sphere();
        case MeshKind::Capsule:
            return Capsule();
        case MeshKind::Cylinder:
            return Cylinder();
        case MeshKind::Cone:
            return Cone();
        case MeshKind::Torus:
            return Torus();
        case MeshKind::Plane: {
            MeshData m;
            AddQuad(m, {-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, {0, 1, 0});
            return m;
        }
        case MeshKind::Quad: {
            MeshData m;
            AddQuad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
            return m;
        }
        case MeshKind::Cube:
        // Count is no shape of its own, but it still yields a usable mesh.
        case MeshKind::Count:
            break;
    }
    return Cube();
}
