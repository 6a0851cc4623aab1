#include "game/match/BallTrail.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <cmath>

namespace {

// Shorter pieces are skipped, such as the one between the newest point and an object that has not
// moved since.
constexpr float kShortestPiece = 1e-4f;

} // namespace

void BallTrail::awake() {
    segments_.reserve(kMaxPoints);
    renderers_.reserve(kMaxPoints);
    for (int i = 0; i < kMaxPoints; ++i) {
        auto* segment = eng::GameObject::create(gameObject().name() + "-TrailSegment");
        segment->transform().setParent(&transform(), false);
        auto* renderer = segment->addComponent<eng::MeshRenderer>();
        renderer->mesh = eng::Mesh::Quad;
        renderer->enabled = false;
        segments_.push_back(segment);
        renderers_.push_back(renderer);
    }
}

void BallTrail::setEmitting(bool on) {
    // Switching on while already on keeps the path; only a real change from off clears it.
    if (on && !emitting_) {
        points_.clear();
    }
    emitting_ = on;
}

std::vector<eng::Vec3> BallTrail::points() const {
    std::vector<eng::Vec3> out;
    out.reserve(points_.size());
    for (const Point& p : points_) {
        out.push_back(p.position);
    }
    return out;
}

int BallTrail::visibleSegments() const {
    int count = 0;
    for (const auto* renderer : renderers_) {
        count += renderer->enabled ? 1 : 0;
    }
    return count;
}

void BallTrail::lateUpdate() {
    const double now = eng::Time::time();
    const eng::Vec3 head = transform().position();
    record(head, now);
    draw(head, now);
}

void BallTrail::record(eng::Vec3 head, double now) {
    // Expiry comes before the emitting test so that the old path still runs out after emission
    // stops.
    while (!points_.empty() && now - points_.front().time > time) {
        points_.pop_front();
    }
    if (!emitting_) {
        return;
    }
    if (points_.empty() || eng::Vec3::distance(points_.back().position, head) >= minVertexDistance) {
        points_.push_back({head, now});
        if (static_cast<int>(points_.size()) > kMaxPoints) {
            points_.pop_front();
        }
    }
}

void BallTrail::draw(eng::Vec3 head, double now) {
    // The path through the kept points, joined to the object itself while it still lays one down.
    std::vector<Point>& path = path_;
    path.assign(points_.begin(), points_.end());
    if (emitting_) {
        path.push_back({head, now});
    }
    size_t used = 0;
    for (size_t i = 1; i < path.size() && used < segments_.size(); ++i) {
        const Point& from = path[i - 1];
        const Point& to = path[i];
        if (eng::Vec3::distance(from.position, to.position) < kShortestPiece) {
            continue;
        }
        const float age = static_cast<float>(now - (from.time + to.time) / 2);
        place(used++, from.position, to.position, age);
    }
    for (size_t i = used; i < renderers_.size(); ++i) {
        renderers_[i]->enabled = false;
    }
}

void BallTrail::place(size_t segment, eng::Vec3 from, eng::Vec3 to, float age) {
    const float fade = eng::clamp01(1 - age / time);
    const eng::Vec3 along = to - from;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    const float parentScale = transform().lossyScale().x;
    eng::Transform& t = segments_[segment]->transform();
    t.setPosition({(from.x + to.x) / 2, (from.y + to.y) / 2, transform().position().z + depthBehind});
    t.setRotation(eng::Quat::angleAxis(std::atan2(along.y, along.x) * eng::kRad2Deg, {0, 0, 1}));
    t.setLocalScale({length / parentScale, startWidth * fade / parentScale, 1});
    eng::MeshRenderer& renderer = *renderers_[segment];
    renderer.material.colour = {colour.x, colour.y, colour.z, colour.w * fade};
    renderer.enabled = fade > 0;
}
