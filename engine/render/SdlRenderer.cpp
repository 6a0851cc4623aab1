/*
 * Draws a whole frame: the world camera by camera, then the UI, the toast and the overlay boxes,
 * and last it saves the screenshots asked for. Everything but the clears ends up as vertices in
 * batch_, which queue() flushes whenever the texture changes, so a texture must be queued before
 * its vertices are added. For each camera, the renderers become DrawItems, are ordered far to near
 * and get their triangles through the projection cache. UI elements are placed in screen units
 * with y up, while the toast and overlay work directly in output pixels with y down.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/MeshProjector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/render/Toast.h"
#include "engine/render/UIGeometry.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

namespace eng {
namespace {

// Font sizes a world text is rendered at: the next one up from its size on screen, so a text that
// grows or shrinks a little reuses its picture.
constexpr int kTextSizes[] = {8,  10, 12, 14,  16,  18,  20,  24,  28,  32,  36,  40,  48,  56, 64,
                              72, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320, 384, 448, 512};
constexpr float kToastFadeOut = 0.3f;

// Returns the smallest listed size not below the one asked for, which needs the table in ascending
// order: 21 gives 24. Above 512 it stays at 512 and the picture is stretched.
int textSizeFor(float pixels) {
    for (int size : kTextSizes) {
        if (static_cast<float>(size) >= pixels) {
            return size;
        }
    }
    return kTextSizes[std::size(kTextSizes) - 1];
}

TextAlign columnOf(TextAnchor anchor) {
    switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft: return TextAlign::Left;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return TextAlign::Right;
    default: return TextAlign::Center;
    }
}

// Offset of the text box's bottom-left corner from the anchor, in units of the box size.
Vec2 anchorOffset(TextAnchor anchor) {
    float x = columnOf(anchor) == TextAlign::Left    ? 0.0f
              : columnOf(anchor) == TextAlign::Right ? -1.0f
                                                     : -0.5f;
    // An UpperRight text 200 wide and 40 high starts at (-200, -40) from its anchor.
    switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight: return {x, -1.0f};
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return {x, 0.0f};
    default: return {x, -0.5f};
    }
}

TextAlign alignOfPivot(float pivotX) {
    return pivotX < 0.25f ? TextAlign::Left : pivotX > 0.75f ? TextAlign::Right : TextAlign::Center;
}

bool isDrawn(const GameObject& object) {
    return object.activeInHierarchy() && !object.isDestroyed();
}

// The drawable members of a kind the engine keeps a list of, in creation order; a walk over that
// list, not over every object.
template <typename T> void collectDrawn(std::vector<const T*>& out) {
    out.clear();
    for (const T* member : ComponentList<T>::instance().items()) {
        if (isDrawn(member->gameObject())) {
            out.push_back(member);
        }
    }
}

Uint8 channel(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

float largestCoordinate(Vec3 p) {
    return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)});
}

} // namespace

// The surface is the memory the software renderer draws into, so the renderer goes first. Either
// pointer may be null when createOffscreen() stopped halfway.
struct SdlRenderer::OwnedTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~OwnedTarget() {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
    }
};

// A renderer passed in stays the caller's: owned_ is null, so nothing destroys it here.
SdlRenderer::SdlRenderer(SDL_Renderer* target) : SdlRenderer(nullptr, target) {}

SdlRenderer::SdlRenderer(std::unique_ptr<OwnedTarget> owned, SDL_Renderer* target)
    : owned_(std::move(owned)), renderer_(target), textures_(target), texts_(target) {
    // The flag switches on the exact text sizes in prepareText() and the triangle separation in
    // flush(). A failed query counts as not software.
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Defined here because destroying owned_ needs the definition of OwnedTarget above.
SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = cat("offscreen size must be positive, not ", width, "x", height);
        return nullptr;
    }
    auto owned = std::make_unique<OwnedTarget>();
    owned->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (owned->surface) {
        owned->renderer = SDL_CreateSoftwareRenderer(owned->surface);
    }
    // A missing surface leaves the renderer null too, so this one test covers both failures.
    if (!owned->renderer) {
        error = SDL_GetError();
        return nullptr;
    }
    // Read before the move: the order in which arguments are evaluated is unspecified, so owned
    // could already be empty when the second one looked into it.
    SDL_Renderer* target = owned->renderer;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(owned), target));
}

Vec2 SdlRenderer::outputSize() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Vec2 SdlRenderer::toOutput(Vec2 screen) const {
    Vec2 output = outputSize();
    return {screen.x * output.x / static_cast<float>(Screen::width()),
            output.y - screen.y * output.y / static_cast<float>(Screen::height())};
}

void SdlRenderer::draw() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    collectDrawn(cameras_);
    // Higher depth draws later and so on top; cameras of equal depth keep creation order.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const auto* camera : cameras_) {
        // The clear covers the whole target, including what cameras of lower depth have drawn;
        // other clear flags leave that standing as a background.
        if (camera->clearFlags == Camera::ClearFlags::SolidColour) {
            const Vec4& c = camera->clearColour;
            SDL_SetRenderDrawColor(renderer_, channel(c.x), channel(c.y), channel(c.z), 255);
            SDL_RenderClear(renderer_);
        }
        drawCamera(*camera);
    }
    drawUi();
    drawToast();
    drawOverlay();
    // drawOverlay() leaves its last batch queued, and a screenshot must read a frame with
    // everything drawn.
    flush();
    for (const auto& path : Screenshot::takePending()) {
        saveScreenshot(path);
    }
    // Comes after the last flush, when no queued triangle needs a cached picture any more.
    projections_.endFrame();
    texts_.endFrame();
    textures_.sweep();
}

struct SdlRenderer::DrawItem {
    std::uint64_t renderer = 0; // its attach serial
    ProjectionCache::Inputs inputs;
    std::shared_ptr<const MeshData> customMesh;
    SDL_Texture* texture = nullptr;
    PaintItem paint;
};

// Gathers the items, orders them and batches their triangles. paint mirrors items index for index,
// so an index from farToNear() finds its item.
void SdlRenderer::drawCamera(const Camera& camera) {
    MeshProjector projector(camera, outputSize());
    std::vector<DrawItem> items;
    for (const auto* renderer : ComponentList<Renderer>::instance().items()) {
        if (!renderer->enabled || !isDrawn(renderer->gameObject())) {
            continue;
        }
        if (renderer->kind() == Renderer::Kind::Mesh) {
            items.push_back(prepareMesh(projector, static_cast<const MeshRenderer&>(*renderer)));
        } else if (auto item = prepareText(projector, static_cast<const TextMesh&>(*renderer))) {
            items.push_back(std::move(*item));
        }
    }
    std::vector<PaintItem> paint;
    paint.reserve(items.size());
    for (const auto& item : items) {
        paint.push_back(item.paint);
    }
    projections_.beginCamera(camera.attachSerial(), projector.view());
    for (std::size_t index : PaintOrder::farToNear(paint, camera.orthographic)) {
        const DrawItem& item = items[index];
        // The texture goes first: a change flushes batch_, which at this point holds only earlier
        // items.
        queue(item.texture);
        // The function passed in runs only when the cache has no usable triangles for this
        // renderer, so a still scene skips the projection work.
        const auto& triangles = projections_.triangles(
            item.renderer, item.inputs, item.customMesh, [&](std::vector<SDL_Vertex>& out) {
                const ProjectionCache::Inputs& in = item.inputs;
                if (in.mesh) {
                    projector.append(*in.mesh, in.model, in.style, out);
                } else {
                    projector.append(MeshLibrary::rectangle(in.textMin, in.textMax), in.model, in.style, out);
                }
            });
        batch_.insert(batch_.end(), triangles.begin(), triangles.end());
    }
    // The next camera may clear the target, and triangles still queued would then be drawn after
    // that clear.
    flush();
}

SdlRenderer::DrawItem SdlRenderer::prepareMesh(const MeshProjector& projector, const MeshRenderer& renderer) {
    const Material& material = renderer.material;
    DrawItem item;
    item.renderer = renderer.attachSerial();
    ProjectionCache::Inputs& in = item.inputs;
    in.model = Affine::localToWorld(renderer.transform());
    item.texture = textures_.get(material.texture);
    in.style = {material.colour, item.texture != nullptr, material.textureScale, material.textureOffset};
    if (renderer.customMesh) {
        item.customMesh = renderer.customMesh;
        in.mesh = renderer.customMesh.get();
        // Lets the cache notice a mesh whose revision changed while its address stayed the same.
        in.meshRevision = in.mesh->revision;
        auto [low, high] = MeshLibrary::bounds(*in.mesh);
        // Coordinates lie between low and high, so the farthest is at one of them: bounds from
        // (-1, 0, 0) to (3, 2, 1) give 3.
        in.reach = std::max(largestCoordinate(low), largestCoordinate(high));
        item.paint = projector.paintItem(in.model, low, high, false);
        return item;
    }
    in.mesh = &MeshLibrary::get(renderer.mesh);
    in.reach = 0.5f; // the primitives are of unit size
    bool flat = renderer.mesh == Mesh::Quad || renderer.mesh == Mesh::Disc;
    float halfDepth = flat ? 0.0f : 0.5f;
    item.paint = projector.paintItem(in.model, {-0.5f, -0.5f, -halfDepth}, {0.5f, 0.5f, halfDepth}, flat);
    return item;
}

// Picks a picture by how large a line appears on screen, then lays it on a rectangle in the text's
// local plane. Picture and worldPerPixel belong together: whoever changes one must change the
// other, or the text comes out at the wrong size.
std::optional<SdlRenderer::DrawItem> SdlRenderer::prepareText(const MeshProjector& projector,
                                                              const TextMesh& text) {
    if (text.text.empty() || text.characterSize <= 0) {
        return std::nullopt;
    }
    DrawItem item;
    item.renderer = text.attachSerial();
    ProjectionCache::Inputs& in = item.inputs;
    in.model = Affine::localToWorld(text.transform());
    // model.c1 is the local y axis in world units, so this is the height of one line on the
    // output. Lines under a pixel are not drawn.
    auto lineOnScreen = projector.projectedLength(in.model.translation, in.model.c1 * text.characterSize);
    if (!lineOnScreen || *lineOnScreen < 1) {
        return std::nullopt;
    }
    const int bucket = textSizeFor(*lineOnScreen);
    const TextImage* image = texts_.get(text.text, bucket, text.bold, columnOf(text.anchor));
    if (!image || image->lineHeight <= 0) {
        return std::nullopt;
    }
    // Local units per picture pixel: a characterSize of 2 and a line height of 40 give 0.05, so a
    // picture 300 wide takes 15 units. With maxWidth 10, fit is 10 / 15 and the factor drops to
    // about 0.033.
    float worldPerPixel = text.characterSize / static_cast<float>(image->lineHeight);
    // a text wider than its room is drawn smaller, whole
    float fit = 1;
    if (const float width = static_cast<float>(image->width) * worldPerPixel;
        text.maxWidth > 0 && width > text.maxWidth) {
        fit = text.maxWidth / width;
        worldPerPixel *= fit;
    }
    if (software_) {
        // The software renderer samples the nearest texel, so a picture drawn smaller than it was
        // rendered loses whole rows (the top bar of an "F"). Render it at the size it shows at and
        // draw it one texel a pixel.
        const float lineSkipPerSize = static_cast<float>(image->lineHeight) / static_cast<float>(bucket);
        const float shownLine = *lineOnScreen * fit;
        const int exact = static_cast<int>(std::lround(shownLine / lineSkipPerSize));
        if (const TextImage* sharp = texts_.get(text.text, exact, text.bold, columnOf(text.anchor))) {
            image = sharp;
            // A line of characterSize * fit covers shownLine pixels, so one picture pixel takes
            // one output pixel, whatever rounding did to the size.
            worldPerPixel = text.characterSize * fit / shownLine;
        }
    }
    Vec2 size{static_cast<float>(image->width) * worldPerPixel,
              static_cast<float>(image->height) * worldPerPixel};
    Vec2 offset = anchorOffset(text.anchor);
    Vec2 min{offset.x * size.x, offset.y * size.y};
    in.textMin = min;
    in.textMax = min + size;
    in.reach = std::max(largestCoordinate({min.x, min.y, 0}),
                        largestCoordinate({min.x + size.x, min.y + size.y, 0}));
    item.texture = image->texture;
    in.style = {text.material.colour, true};
    item.paint = projector.paintItem(in.model, {min.x, min.y, 0}, {min.x + size.x, min.y + size.y, 0}, true);
    return item;
}

void SdlRenderer::drawUi() {
    collectDrawn(elements_);
    std::erase_if(elements_, [](const UIElement* e) { return !e->enabled; });
    // Higher order draws on top; equal orders keep creation order.
    std::stable_sort(elements_.begin(), elements_.end(),
                     [](const UIElement* a, const UIElement* b) { return a->order < b->order; });
    Vec2 output = outputSize();
    Vec2 outputPerScreen{output.x / static_cast<float>(Screen::width()),
                         output.y / static_cast<float>(Screen::height())};
    for (const auto* element : elements_) {
        SDL_Texture* texture = nullptr;
        Vec2 size;
        if (element->kind() == UIElement::Kind::Geometry) {
            appendGeometry(static_cast<const UIGeometry&>(*element));
            continue;
        }
        if (element->kind() == UIElement::Kind::Image) {
            const auto& image = static_cast<const UIImage&>(*element);
            texture = textures_.get(image.texture);
            size = image.size;
            // A size with a zero or negative side falls back to the picture's own, one screen unit
            // per pixel.
            if ((size.x <= 0 || size.y <= 0) && image.texture) {
                size = {static_cast<float>(image.texture->width()),
                        static_cast<float>(image.texture->height())};
            }
        } else {
            const auto& label = static_cast<const UIText&>(*element);
            // Font sizes are in screen units but the picture is made in output pixels, so it needs
            // no scaling when drawn. On an output twice the screen, size 20 renders at 40 and a
            // picture 300 wide is placed as 150.
            int pixels = static_cast<int>(std::lround(label.fontSize * outputPerScreen.y));
            const TextImage* rendered =
                texts_.get(label.text, pixels, label.bold, alignOfPivot(label.pivot.x));
            if (!rendered) {
                continue;
            }
            texture = rendered->texture;
            size = {static_cast<float>(rendered->width) / outputPerScreen.x,
                    static_cast<float>(rendered->height) / outputPerScreen.y};
        }
        ScreenRect rect = element->place(size);
        queue(texture);
        const float turn = element->transform().eulerAngles().z;
        if (turn == 0) {
            Vec2 topLeft = toOutput({rect.min.x, rect.max.y});
            Vec2 bottomRight = toOutput({rect.max.x, rect.min.y});
            appendRect(topLeft, bottomRight, element->colour);
            continue;
        }
        // a turned element (a loading wheel) turns about the point it is anchored at
        const Vec2 about{rect.min.x + element->pivot.x * (rect.max.x - rect.min.x),
                         rect.min.y + element->pivot.y * (rect.max.y - rect.min.y)};
        // Clockwise from the top left, in step with uvs; the two triangles below share the
        // diagonal from corner 0 to corner 2.
        const std::array<Vec2, 4> corners{Vec2{rect.min.x, rect.max.y}, Vec2{rect.max.x, rect.max.y},
                                          Vec2{rect.max.x, rect.min.y}, Vec2{rect.min.x, rect.min.y}};
        const std::array<Vec2, 4> uvs{Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};
        std::array<SDL_Vertex, 4> v{};
        for (size_t i = 0; i < 4; ++i) {
            v[i] = vertexAt(turnedAbout(corners[i], about, turn), uvs[i], element->colour);
        }
        batch_.insert(batch_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
    flush();
}

// Screen y runs up, so positive degrees turn counterclockwise: (1, 0) about the origin by 90 goes
// to (0, 1).
Vec2 SdlRenderer::turnedAbout(Vec2 point, Vec2 about, float degrees) {
    const float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    const Vec2 d = point - about;
    return {about.x + d.x * c - d.y * s, about.y + d.x * s + d.y * c};
}

SDL_Vertex SdlRenderer::vertexAt(Vec2 screen, Vec2 uv, Vec4 colour) const {
    const Vec2 out = toOutput(screen);
    return SDL_Vertex{{out.x, out.y},
                      {channel(colour.x), channel(colour.y), channel(colour.z), channel(colour.w)},
                      {uv.x, uv.y}};
}

// Positions are offsets from the pivot point, scaled first and turned after, so uneven scales
// stretch the shape along its own axes.
void SdlRenderer::appendGeometry(const UIGeometry& geometry) {
    queue(textures_.get(geometry.texture));
    const Vec3 scale = geometry.transform().lossyScale();
    const float turn = geometry.transform().eulerAngles().z;
    const Vec2 at = geometry.pivotPoint();
    const auto valid = [&](int index) {
        return index >= 0 && static_cast<size_t>(index) < geometry.vertices.size();
    };
    for (size_t k = 0; k + 2 < geometry.indices.size(); k += 3) {
        const int* triangle = &geometry.indices[k];
        // One bad index drops the whole triangle, as leaving out a single vertex would shift the
        // later triples in batch_.
        if (!valid(triangle[0]) || !valid(triangle[1]) || !valid(triangle[2])) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            const UIVertex& v = geometry.vertices[static_cast<size_t>(triangle[i])];
            const Vec2 placed{at.x + v.position.x * scale.x, at.y + v.position.y * scale.y};
            batch_.push_back(vertexAt(turnedAbout(placed, at, turn), v.uv, v.colour));
        }
    }
}

// Boxes are already in output pixels, so they go to appendRect() without toOutput().
void SdlRenderer::drawOverlay() {
    for (const auto& box : overlay_) {
        queue(nullptr);
        appendRect(box.min, box.max, box.colour);
        // A box 40 high gets 22-pixel text; one 20 high would get 11 and is raised to 12.
        const int pixels = std::max(12, static_cast<int>(std::lround((box.max.y - box.min.y) * 0.55f)));
        if (const TextImage* text = texts_.get(box.text, pixels, false, TextAlign::Center)) {
            const Vec2 size{static_cast<float>(text->width), static_cast<float>(text->height)};
            const Vec2 at = (box.min + box.max - size) * 0.5f;
            queue(text->texture);
            appendRect(at, at + size, {1, 1, 1, 1});
        }
    }
}

void SdlRenderer::drawToast() {
    auto message = Toast::current();
    if (!message) {
        return;
    }
    Vec2 output = outputSize();
    // Stays at 1 until kToastFadeOut is left, then falls evenly to 0: with 0.15 left it is 0.5.
    float fade = clamp01(static_cast<float>(message->expiresAt - Time::unscaledTime()) / kToastFadeOut);
    int pixels = std::max(16, static_cast<int>(std::lround(output.y * 0.035f)));
    const TextImage* text = texts_.get(message->text, pixels, false, TextAlign::Center);
    if (!text) {
        return;
    }
    // A full padding goes on the left and right but half above and below, which is why the box
    // adds 2 * padding to the width and one to the height.
    float padding = static_cast<float>(pixels) * 0.7f;
    Vec2 box{static_cast<float>(text->width) + 2 * padding, static_cast<float>(text->height) + padding};
    float margin = output.y * 0.08f;
    // Output y runs down, so the top box starts at the margin and the other ends a margin above
    // the lower edge.
    float top = message->position == ToastPosition::Top ? margin : output.y - margin - box.y;
    Vec2 boxMin{(output.x - box.x) * 0.5f, top};
    queue(nullptr);
    appendRect(boxMin, boxMin + box, {0.12f, 0.12f, 0.12f, 0.85f * fade});
    queue(text->texture);
    Vec2 textMin{boxMin.x + padding, boxMin.y + padding * 0.5f};
    appendRect(textMin, textMin + Vec2{static_cast<float>(text->width), static_cast<float>(text->height)},
               {1, 1, 1, fade});
    flush();
}

// Call before adding vertices: a batch is drawn with one texture, and null stands for plain
// colour. Neighbours with the same texture share a draw call.
void SdlRenderer::queue(SDL_Texture* texture) {
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
}

// Sends the batch in one call and empties it even after a failure, so a bad batch is logged once
// and not drawn again.
void SdlRenderer::flush() {
    if (batch_.empty()) {
        return;
    }
    if (software_) {
        separateEdgeSharingTriangles();
    }
    if (SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()), nullptr,
                           0) != 0) {
        Log::error(cat("Drawing failed: ", SDL_GetError()));
    }
    batch_.clear();
}

void SdlRenderer::separateEdgeSharingTriangles() {
    // SDL's software renderer draws two consecutive triangles that share an edge and look like an
    // axis-aligned rectangle as a rectangle with truncated corners, which leaves one-pixel cracks
    // between neighbouring cells. A zero-area triangle between them keeps the exact triangles.
    auto same = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y;
    };
    separated_.clear();
    for (size_t k = 0; k + 2 < batch_.size(); k += 3) {
        if (k >= 3) {
            // Counts equal corner positions between this triangle and the one before; two or more
            // are taken as a shared edge. For a rectangle a, b, c, a, c, d, both a and c match,
            // and 6 vertices become 9.
            int shared = 0;
            for (size_t i = k; i < k + 3; ++i) {
                for (size_t j = k - 3; j < k; ++j) {
                    shared += same(batch_[i], batch_[j]) ? 1 : 0;
                }
            }
            if (shared >= 2) {
                separated_.insert(separated_.end(), 3, batch_[k]);
            }
        }
        separated_.insert(separated_.end(), batch_.begin() + static_cast<std::ptrdiff_t>(k),
                          batch_.begin() + static_cast<std::ptrdiff_t>(k + 3));
    }
    std::swap(batch_, separated_);
}

// Takes corners in output pixels, y down, and spreads the whole picture over them.
void SdlRenderer::appendRect(Vec2 topLeft, Vec2 bottomRight, Vec4 colour) {
    SDL_Color tint{channel(colour.x), channel(colour.y), channel(colour.z), channel(colour.w)};
    SDL_Vertex a{{topLeft.x, topLeft.y}, tint, {0, 0}};
    SDL_Vertex b{{bottomRight.x, topLeft.y}, tint, {1, 0}};
    SDL_Vertex c{{bottomRight.x, bottomRight.y}, tint, {1, 1}};
    SDL_Vertex d{{topLeft.x, bottomRight.y}, tint, {0, 1}};
    batch_.insert(batch_.end(), {a, b, c, a, c, d});
}

Image SdlRenderer::readPixels() const {
    Vec2 size = outputSize();
    Image image(static_cast<int>(size.x), static_cast<int>(size.y));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             image.width * 4) != 0) {
        Log::error(cat("Cannot read the drawn frame: ", SDL_GetError()));
        // An empty image tells saveScreenshot() that there is no frame.
        return {};
    }
    return image;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        // The result is ignored, because a folder that couldn't be made shows up as a failed write
        // below.
        std::filesystem::create_directories(parent, ignored);
    }
    std::string error;
    Image frame = readPixels();
    if (frame.width == 0 || !ImageCodec::savePng(frame, path, error)) {
        Log::error(cat("Cannot write the screenshot ", path, ": ", error.empty() ? "no frame" : error));
        return false;
    }
    Log::info(cat("Screenshot saved to ", path));
    return true;
}

} // namespace eng
