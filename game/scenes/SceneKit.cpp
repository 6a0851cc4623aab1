/*
 * Makes the basic scene pieces that the other builders are composed from. object() creates and
 * places an entity, mesh() puts a renderer on one, and quad() and disc() differ only in the mesh
 * they ask for and how they scale it. button() stacks a collider and a text child on a quad, then
 * lets fitCaption() settle the letter size. Nothing is remembered between calls, so calling twice
 * with one name makes two objects.
 */
#include "game/scenes/SceneKit.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace scenekit {
namespace {
// Characters, not bytes: accented letters take two bytes in UTF-8.
size_t glyphCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes look like 10xxxxxx, so only the first byte of a character adds
        // one: "Él" is three bytes but counts as 2.
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    // An empty text counts as 1 because fitCaption() divides by this result.
    return std::max<size_t>(count, 1);
}
} // namespace

eng::GameObject* object(const std::string& name, const std::string& tag, eng::Vec3 position,
                        eng::GameObject* parent) {
    auto* created = eng::GameObject::create(name, tag);
    // With a parent the position is read in the parent's space, scale and rotation included;
    // without one it is a world position.
    if (parent) {
        created->transform().setParent(&parent->transform(), false);
        created->transform().setLocalPosition(position);
    } else {
        created->transform().setPosition(position);
    }
    return created;
}

namespace {
eng::GameObject* mesh(const std::string& name, eng::Mesh kind, eng::Vec3 position, eng::Vec3 scale,
                      eng::Vec4 colour, eng::GameObject* parent) {
    auto* created = object(name, "Untagged", position, parent);
    created->transform().setLocalScale(scale);
    auto* renderer = created->addComponent<eng::MeshRenderer>();
    renderer->mesh = kind;
    renderer->material.colour = colour;
    return created;
}
} // namespace

eng::GameObject* quad(const std::string& name, eng::Vec3 position, eng::Vec3 scale, eng::Vec4 colour,
                      eng::GameObject* parent) {
    return mesh(name, eng::Mesh::Quad, position, scale, colour, parent);
}

eng::GameObject* disc(const std::string& name, eng::Vec3 position, float diameter, eng::Vec4 colour,
                      eng::GameObject* parent) {
    return mesh(name, eng::Mesh::Disc, position, {diameter, diameter, 1}, colour, parent);
}

eng::GameObject* text(const std::string& name, eng::Vec3 position, float characterSize, eng::Vec4 colour,
                      const std::string& content, eng::TextAnchor anchor, eng::GameObject* parent) {
    auto* created = object(name, "Untagged", position, parent);
    auto* mesh = created->addComponent<eng::TextMesh>();
    mesh->characterSize = characterSize;
    mesh->material.colour = colour;
    mesh->text = content;
    mesh->anchor = anchor;
    return created;
}

void fitCaption(eng::TextMesh& caption, eng::Vec3 buttonSize, const std::string& longest) {
    // a glyph of the game's type is on average about half its line height wide
    const float fitsWidth = 0.85f * buttonSize.x / (0.52f * static_cast<float>(glyphCount(longest)));
    // For a 5 x 1.3 button and 10 glyphs the width allows 0.85 * 5 / 5.2 = 0.82, so half the
    // height, 0.65, wins; 20 glyphs allow only 0.41, and the width decides.
    caption.characterSize = std::min(buttonSize.y * 0.5f, fitsWidth);
}

eng::GameObject* button(const std::string& name, eng::Vec3 position, eng::Vec3 size, eng::Vec4 colour,
                        const std::string& label, eng::GameObject* parent) {
    auto* created = quad(name, position, {size.x, size.y, 1}, colour, parent);
    auto* collider = created->addComponent<eng::BoxCollider>();
    // Measured in the face's own units: the quad's scale stretches the 1 x 1 box over the whole
    // face, and its z scale of 1 keeps the depth at 0.2.
    collider->size = {1, 1, 0.2f};
    collider->isTrigger = true; // the pointer's ray finds it; pieces on the pitch pass under it
    if (!label.empty()) {
        // The 0.5 is only a starting size, replaced by fitCaption() below. The small negative z
        // puts the letters in front of the face for a camera looking along +z.
        auto* caption = text(name + "-Label", {0, 0, -0.01f}, 0.5f, rgb(255, 255, 255), label,
                             eng::TextAnchor::MiddleCenter, created);
        // keep the label's letters unstretched by the button's size
        caption->transform().setLocalScale({1 / size.x, 1 / size.y, 1});
        fitCaption(*caption->getComponent<eng::TextMesh>(), size, label);
    }
    return created;
}

} // namespace scenekit
