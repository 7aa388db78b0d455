/*
 * Finds walkable routes by casting rays against solid colliders. ClearWalk tells whether a body of
 * a given radius can go straight between two points, and PlanWalk builds on it: it tries the
 * direct line, then searches a flat grid around both ends with A*, then drops the waypoints that a
 * straight walk can skip. No map is kept between calls, so each plan reflects the colliders as
 * they are at that moment.
 */
#include "app/BotPaths.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "platform/Object.h"
#include "platform/Physics.h"

namespace {

bool Under(const Transform* t, const Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

// A solid collider along a ray, passing through trigger volumes and the walker itself.
bool SolidAlong(const Transform* walker, Vector3 origin, const Vector3& direction, float length) {
    for (int passes = 0; passes < 8 && length > 0; ++passes) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, direction, hit, length)) return false;
        if (hit.collider && !hit.collider->isTrigger && !Under(hit.transform, walker)) return true;
        // Restarts 1 cm beyond the surface just passed, so the next cast does not meet it again,
        // and shortens the remaining length to match.
        float step = hit.distance + 0.01f;
        origin += direction * step;
        length -= step;
    }
    return false;
}

}  // namespace

// Casts six rays, at two heights and along the left edge, middle and right edge of the body. Only
// the horizontal direction counts: the rays stay level at the height of `a`, whatever the height
// of `b`.
bool ClearWalk(const Transform* walker, const Vector3& a, const Vector3& b, float radius) {
    Vector3 d{b.x - a.x, 0, b.z - a.z};
    float length = glm::length(d);
    // Points this close count as clear, which also avoids dividing by a zero length.
    if (length < 1e-4f) return true;
    d /= length;
    Vector3 side{d.z, 0, -d.x};
    for (float height : {0.4f, 1.2f})
        for (float offset : {-radius, 0.0f, radius}) {
            Vector3 start{a.x, a.y + height, a.z};
            start += side * offset - d * 0.05f;
            if (SolidAlong(walker, start, d, length + radius)) return false;
        }
    return true;
}

// The points leave out `from`. When the goal cannot be reached, they lead to the reached cell
// nearest to it and reachesGoal stays false.
WalkPlan PlanWalk(const Transform* walker, const Vector3& from, const Vector3& to, float radius,
                  float cell, float margin) {
    WalkPlan plan;
    if (ClearWalk(walker, from, to, radius)) {
        plan.points = {to};
        plan.reachesGoal = true;
        return plan;
    }
    // The grid covers both ends plus the margin on every side: from x 0 to x 10 with margin 5 and
    // cell 0.5 it is 41 cells wide.
    const float minX = std::min(from.x, to.x) - margin, minZ = std::min(from.z, to.z) - margin;
    const int w = int(std::ceil((std::max(from.x, to.x) + margin - minX) / cell)) + 1;
    const int h = int(std::ceil((std::max(from.z, to.z) + margin - minZ) / cell)) + 1;
    auto index = [&](int x, int z) { return z * w + x; };
    auto centre = [&](int i) {
        return Vector3{minX + float(i % w) * cell, from.y, minZ + float(i / w) * cell};
    };
    auto cellOf = [&](const Vector3& p) {
        int x = std::clamp(int(std::lround((p.x - minX) / cell)), 0, w - 1);
        int z = std::clamp(int(std::lround((p.z - minZ) / cell)), 0, h - 1);
        return index(x, z);
    };
    const int start = cellOf(from), goal = cellOf(to);
    std::vector<float> cost(size_t(w) * size_t(h), 1e30f);
    std::vector<int> cameFrom(cost.size(), -1);
    auto estimate = [&](int i) { return glm::length(centre(i) - centre(goal)); };
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[size_t(start)] = 0;
    open.push({estimate(start), start});
    int nearest = start;
    while (!open.empty()) {
        auto [score, i] = open.top();
        open.pop();
        // A cell is queued again whenever a cheaper way to it turns up; this drops the older,
        // costlier entries, with a little slack for rounding.
        if (score > cost[size_t(i)] + estimate(i) + 1e-3f) continue;
        if (estimate(i) < estimate(nearest)) nearest = i;
        if (i == goal) break;
        const int x = i % w, z = i / w;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dz == 0) || x + dx < 0 || x + dx >= w || z + dz < 0 || z + dz >= h)
                    continue;
                int j = index(x + dx, z + dz);
                float step = cell * ((dx != 0 && dz != 0) ? 1.4142f : 1.0f);
                // Compared before ClearWalk, so rays are cast only for steps that would improve a
                // cell's cost.
                if (cost[size_t(i)] + step >= cost[size_t(j)]) continue;
                // The walker seldom stands on a cell centre, so the first step is tested from its
                // real position.
                Vector3 a = i == start ? from : centre(i);
                if (!ClearWalk(walker, a, centre(j), radius)) continue;
                cost[size_t(j)] = cost[size_t(i)] + step;
                cameFrom[size_t(j)] = i;
                open.push({cost[size_t(j)] + estimate(j), j});
            }
    }
    plan.reachesGoal = nearest == goal;
    std::vector<Vector3> cells;
    for (int i = nearest; i != -1 && i != start; i = cameFrom[size_t(i)])
        cells.push_back(centre(i));
    std::reverse(cells.begin(), cells.end());
    if (plan.reachesGoal) cells.push_back(to);
    // Straightened: from each point on, the farthest later point in a clear line.
    Vector3 at = from;
    size_t k = 0;
    while (k < cells.size()) {
        // Falls back to the very next point when no later one is in clear line, so the loop always
        // advances. With five points and k at 0 it tries 4, 3, 2, then 1.
        size_t farthest = k;
        for (size_t m = cells.size(); m-- > k + 1;)
            if (ClearWalk(walker, at, cells[m], radius)) {
                farthest = m;
                break;
            }
        plan.points.push_back(cells[farthest]);
        at = cells[farthest];
        k = farthest + 1;
    }
    return plan;
}
