/*
 * Supplies the three pack colours and builds a pack's card from quads and discs. cardPackPicture
 * takes its face material from the shared table in cardPackMaterials, then hangs frame, band and
 * stars on the face, so moving or scaling the face carries them along.
 */
#include "game/scenes/CardPackArt.h"

#include "engine/scene/GameObject.h"
#include "game/scenes/SceneKit.h"

using scenekit::rgb;

namespace scenes {

const std::vector<eng::Material>& cardPackMaterials() {
    static const std::vector<eng::Material> materials = [] {
        std::vector<eng::Material> made(3);
        made[0].colour = rgb(52, 120, 210);
        made[1].colour = rgb(140, 70, 200);
        made[2].colour = rgb(230, 168, 30);
        return made;
    }();
    return materials;
}

eng::GameObject* cardPackPicture(const std::string& name, int packType, eng::Vec3 position, eng::Vec3 size,
                                 eng::GameObject* parent) {
    const auto& faces = cardPackMaterials();
    auto* face = scenekit::quad(name, position, size, rgb(255, 255, 255), parent);
    // The index wraps: type 3 would take colour 0 again, yet still get four stars below.
    face->getComponent<eng::Renderer>()->material = faces[static_cast<size_t>(packType) % faces.size()];
    // children in the face's unit square
    scenekit::quad(name + "-Frame", {0, 0, 0.01f}, {1.08f, 1.06f, 1}, rgb(250, 246, 230), face);
    scenekit::quad(name + "-Band", {0, -0.28f, -0.01f}, {1, 0.16f, 1}, rgb(255, 255, 255, 0.25f), face);
    for (int i = 0; i <= packType; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(packType) / 2) * 0.3f;
        auto* star = scenekit::disc(name + "-Star", {x, 0.12f, -0.02f}, 0.22f, rgb(255, 250, 220), face);
        // The face stretches its children, so y is corrected by width over height: on a 2 by 3
        // card, 0.22 and 0.147 both come to 0.44 units.
        star->transform().setLocalScale({0.22f, 0.22f * size.x / size.y, 1});
    }
    return face;
}

eng::Vec4 tokenColour(int kind) {
    switch (kind) {
    case 0: return rgb(230, 80, 60);   // power
    case 1: return rgb(70, 160, 240);  // time
    default: return rgb(90, 200, 110); // aim
    }
}

} // namespace scenes
