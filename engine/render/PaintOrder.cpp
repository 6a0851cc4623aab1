/*
 * Decides in which order items are painted so that nearer ones cover farther ones. Depth of the
 * centres gives the basic order, and flat items refine it: where two items overlap on screen, the
 * plane of a flat one tells which must come first. These verdicts form a graph that is then sorted
 * topologically, with depth choosing among the items that are free to go. The result holds each
 * index into `items` exactly once.
 */
#include "engine/render/PaintOrder.h"

#include <algorithm>
#include <numeric>
#include <queue>

namespace eng {
namespace {

constexpr float kPlaneTolerance = 1e-4f;

bool overlap(const PaintItem& a, const PaintItem& b) {
    // The comparisons are strict, so boxes that merely touch put no constraint on each other.
    return a.screenMin.x < b.screenMax.x && b.screenMin.x < a.screenMax.x && a.screenMin.y < b.screenMax.y &&
           b.screenMin.y < a.screenMax.y;
}

// +1 when `other` lies on the viewer's side of `flat`'s plane, -1 behind it, 0 in it (or no verdict).
int sideOf(const PaintItem& flat, const PaintItem& other, bool orthographic) {
    Vec3 normal = flat.normal.normalized();
    // Measures which side of the plane the viewer is on; in an orthographic view only the
    // direction counts. For a plane at z = 5 with normal (0, 0, -1), viewer is 5, and an item
    // centred at z = 3 has distance 2: same sign, so it is in front.
    float viewer = orthographic ? -normal.z : -Vec3::dot(normal, flat.centre);
    float distance = Vec3::dot(normal, other.centre - flat.centre);
    if (std::abs(viewer) < kPlaneTolerance || std::abs(distance) < kPlaneTolerance) {
        return 0;
    }
    return (viewer > 0) == (distance > 0) ? 1 : -1;
}

} // namespace

std::vector<std::size_t> PaintOrder::farToNear(const std::vector<PaintItem>& items, bool orthographic) {
    const std::size_t count = items.size();
    std::vector<std::size_t> byDepth(count);
    std::iota(byDepth.begin(), byDepth.end(), 0);
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].centre.z > items[b].centre.z; });
    std::vector<std::size_t> rank(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The inverse of byDepth: rank 0 is the farthest item.
        rank[byDepth[i]] = i;
    }

    // An edge a -> b: a is painted before b.
    std::vector<std::vector<std::size_t>> after(count);
    std::vector<int> pending(count, 0);
    for (std::size_t a = 0; a < count; ++a) {
        for (std::size_t b = a + 1; b < count; ++b) {
            if (!(items[a].flat || items[b].flat) || !overlap(items[a], items[b])) {
                continue;
            }
            int bSeenFromA = items[a].flat ? sideOf(items[a], items[b], orthographic) : 0; // +1: b in front
            int aSeenFromB = items[b].flat ? sideOf(items[b], items[a], orthographic) : 0; // +1: a in front
            // A's plane is asked first and B's serves as the fallback, negated because it
            // describes a relative to b.
            int verdict = bSeenFromA != 0 ? bSeenFromA : -aSeenFromB;
            if (verdict == 0 || (bSeenFromA != 0 && aSeenFromB != 0 && bSeenFromA != -aSeenFromB)) {
                continue; // coplanar, or planes that cut each other
            }
            std::size_t first = verdict > 0 ? a : b, second = verdict > 0 ? b : a;
            after[first].push_back(second);
            ++pending[second];
        }
    }

    // A priority queue puts the greatest element on top, so comparing ranks this way round brings
    // up the farthest ready item.
    auto later = [&](std::size_t a, std::size_t b) { return rank[a] > rank[b]; };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> ready(later);
    for (std::size_t i = 0; i < count; ++i) {
        if (pending[i] == 0) {
            ready.push(i);
        }
    }
    std::vector<bool> placed(count, false);
    std::vector<std::size_t> order;
    order.reserve(count);
    std::size_t cycleCursor = 0;
    while (order.size() < count) {
        std::size_t next;
        if (!ready.empty()) {
            next = ready.top();
            ready.pop();
        } else {
            // A cycle of verdicts: the farthest item still waiting goes first.
            while (placed[byDepth[cycleCursor]]) {
                ++cycleCursor;
            }
            // Its unmet predecessors are ignored to break the cycle. The cursor need not move
            // back, because placed items stay placed.
            next = byDepth[cycleCursor];
        }
        placed[next] = true;
        order.push_back(next);
        for (std::size_t successor : after[next]) {
            // An item placed early to break a cycle can still reach zero later, and the second
            // test keeps it from being painted twice.
            if (--pending[successor] == 0 && !placed[successor]) {
                ready.push(successor);
            }
        }
    }
    return order;
}

} // namespace eng
