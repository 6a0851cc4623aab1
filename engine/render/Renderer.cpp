/*
 * Keeps the renderer list current: attaching adds a renderer, and destroying an attached one
 * removes it.
 */
#include "engine/render/Renderer.h"

#include "engine/scene/ComponentList.h"

namespace eng {

Renderer::~Renderer() {
    if (hasOwner()) {
        ComponentList<Renderer>::instance().remove(*this);
    }
}

void Renderer::attached() {
    ComponentList<Renderer>::instance().add(*this);
}

} // namespace eng
