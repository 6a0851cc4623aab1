#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

#include <string>

// Behaviours hold references to the objects of their scene, and a scene that leaves one out leaves
// it null: these act on a reference only when it is there.
namespace eng {

inline void setActive(GameObject* object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

inline void setText(TextMesh* mesh, const std::string& text) {
    if (mesh) {
        mesh->text = text;
    }
}

inline void setText(GameObject* object, const std::string& text) {
    setText(object ? object->getComponent<TextMesh>() : nullptr, text);
}

} // namespace eng
