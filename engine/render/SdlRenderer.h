#pragma once

#include "engine/core/Image.h"
#include "engine/core/Math.h"
#include "engine/render/ProjectionCache.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

#include <SDL2/SDL_render.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Camera;
class MeshProjector;
class TextMesh;
class MeshRenderer;
class UIElement;
class UIGeometry;

// Draws a frame with SDL2: every active camera in depth order (renderers far to near), then the
// screen UI, then the toast; then writes the screenshots asked for. Screen coordinates (Screen::width
// and height) are stretched over the renderer's output.
class SdlRenderer {
  public:
    // A box drawn over everything, after the toast, by a tool around the game (the replay's
    // controls); in output pixels, origin at the top-left.
    struct OverlayBox {
        Vec2 min{};
        Vec2 max{};
        Vec4 colour{};
        std::string text; // centred in the box; none when empty
    };

    // Draws into a renderer owned elsewhere (the window's).
    explicit SdlRenderer(SDL_Renderer* target);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    ~SdlRenderer();

    // A software renderer on its own picture in memory, for runs without a display; nullptr and
    // `error` when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, std::string& error);

    void draw();
    void setOverlay(std::vector<OverlayBox> boxes) { overlay_ = std::move(boxes); }
    // What the last draw produced.
    Image readPixels() const;
    bool saveScreenshot(const std::string& path);

    const TextureCache& textures() const { return textures_; }
    const TextCache& texts() const { return texts_; }
    const ProjectionCache& projections() const { return projections_; }

  private:
    struct OwnedTarget;
    SdlRenderer(std::unique_ptr<OwnedTarget> owned, SDL_Renderer* target);

    struct DrawItem;
    void drawCamera(const Camera& camera);
    DrawItem prepareMesh(const MeshProjector& projector, const MeshRenderer& renderer);
    std::optional<DrawItem> prepareText(const MeshProjector& projector, const TextMesh& text);
    void drawUi();
    void drawToast();
    void drawOverlay();
    void queue(SDL_Texture* texture);
    void flush();
    void separateEdgeSharingTriangles();
    void appendRect(Vec2 screenMin, Vec2 screenMax, Vec4 colour);
    void appendGeometry(const UIGeometry& geometry);
    SDL_Vertex vertexAt(Vec2 screen, Vec2 uv, Vec4 colour) const;
    static Vec2 turnedAbout(Vec2 point, Vec2 about, float degrees);
    Vec2 outputSize() const;
    Vec2 toOutput(Vec2 screen) const;

    std::unique_ptr<OwnedTarget> owned_;
    SDL_Renderer* renderer_;
    TextureCache textures_;
    TextCache texts_;
    ProjectionCache projections_;
    bool software_ = false;
    std::vector<SDL_Vertex> batch_;
    std::vector<SDL_Vertex> separated_;
    SDL_Texture* batchTexture_ = nullptr;
    // kept between frames so a frame allocates nothing for them
    std::vector<const Camera*> cameras_;
    std::vector<const UIElement*> elements_;
    std::vector<OverlayBox> overlay_;
};

} // namespace eng
