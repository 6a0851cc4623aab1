#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

#include <deque>
#include <vector>

namespace eng {
class GameObject;
class MeshRenderer;
} // namespace eng

// A short streak behind a moving object: the path of the last `time` seconds drawn as a ribbon that
// narrows and fades with age. The ribbon pieces are children of the object, drawn just behind it.
class BallTrail : public eng::Behaviour {
  public:
    static constexpr int kMaxPoints = 24; // at most one a frame; older ones are dropped first

    float time = 0.3f;                // seconds a point of the path stays
    float startWidth = 0.55f;         // at the object; the ribbon narrows to nothing at its end
    float minVertexDistance = 0.05f;  // a new point once the object has moved this far
    float depthBehind = 0.02f;        // how far behind the object (away from the camera)
    eng::Vec4 colour{1, 1, 1, 0.45f}; // at the object; the alpha falls to 0 at the end

    void awake() override;
    void lateUpdate() override;

    // Off: no new points (what is there fades out). On: the path starts afresh where the object is,
    // so a teleport while off leaves no streak behind.
    void setEmitting(bool on);
    bool emitting() const { return emitting_; }
    // Points of the path now, oldest first (the object's own position is not among them).
    std::vector<eng::Vec3> points() const;
    // Ribbon pieces drawn this frame.
    int visibleSegments() const;

  private:
    struct Point {
        eng::Vec3 position;
        double time;
    };

    void record(eng::Vec3 head, double now);
    void draw(eng::Vec3 head, double now);
    void place(size_t segment, eng::Vec3 from, eng::Vec3 to, float age);

    bool emitting_ = true;
    std::deque<Point> points_;
    std::vector<eng::GameObject*> segments_;
    std::vector<eng::MeshRenderer*> renderers_; // one a segment
    std::vector<Point> path_;                   // this frame's, kept to spare an allocation a frame
};
