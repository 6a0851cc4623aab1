#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace eng {

class Texture;
struct MeshData;

struct Material {
    Vec4 colour{1, 1, 1, 1}; // RGBA in 0..1
    std::shared_ptr<Texture> texture;
    Vec2 textureOffset{0, 0};
    Vec2 textureScale{1, 1};
};

// Base of everything drawn in the world. Switched-off renderers are not drawn.
class Renderer : public Component {
  public:
    enum class Kind { Mesh, Text };

    ~Renderer() override;
    // Which of the two it is, so the frame never has to test types.
    Kind kind() const { return kind_; }

    bool enabled = true;
    Material material;

  protected:
    explicit Renderer(Kind kind) : kind_(kind) {}

  private:
    void attached() override;
    Kind kind_;
};

enum class Mesh { Quad, Disc, Box, Sphere };

// A primitive mesh of unit size (quad and disc 1 x 1 in x-y facing -z, box and sphere 1 x 1 x 1),
// scaled by the transform.
class MeshRenderer : public Renderer {
  public:
    MeshRenderer() : Renderer(Kind::Mesh) {}
    Mesh mesh = Mesh::Quad;
    // A model of the game's own (a stadium, a swarm of particles), drawn instead of `mesh` when set.
    std::shared_ptr<const MeshData> customMesh;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Text drawn as a flat mesh in the world, facing -z; characterSize is the world height of a line.
class TextMesh : public Renderer {
  public:
    TextMesh() : Renderer(Kind::Text) {}
    std::string text;
    float characterSize = 1;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool bold = false;
    float maxWidth = 0; // local width a longer text is shrunk to fit, whole; 0 for none
};

} // namespace eng
