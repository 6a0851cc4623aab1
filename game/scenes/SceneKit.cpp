#include "game/scenes/SceneKit.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"

namespace scenekit {

eng::GameObject* object(const std::string& name, const std::string& tag, eng::Vec3 position,
                        eng::GameObject* parent) {
    auto* created = eng::GameObject::create(name, tag);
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

eng::GameObject* button(const std::string& name, eng::Vec3 position, eng::Vec3 size, eng::Vec4 colour,
                        const std::string& label, eng::GameObject* parent) {
    auto* created = quad(name, position, {size.x, size.y, 1}, colour, parent);
    auto* collider = created->addComponent<eng::BoxCollider>();
    collider->size = {1, 1, 0.2f};
    collider->isTrigger = true; // the pointer's ray finds it; pieces on the pitch pass under it
    if (!label.empty()) {
        auto* caption = text(name + "-Label", {0, 0, -0.01f}, 0.5f, rgb(255, 255, 255), label,
                             eng::TextAnchor::MiddleCenter, created);
        // keep the label's letters unstretched by the button's size
        caption->transform().setLocalScale({1 / size.x, 1 / size.y, 1});
        caption->getComponent<eng::TextMesh>()->characterSize = size.y * 0.5f;
    }
    return created;
}

} // namespace scenekit
