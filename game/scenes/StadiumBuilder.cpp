#include "game/scenes/StadiumBuilder.h"

#include "engine/core/Text.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/SoccerFieldBgController.h"
#include "game/pitch/SoccerFieldMeshController.h"
#include "game/pitch/StadiumManager.h"
#include "game/scenes/PitchLayout.h"
#include "game/scenes/SceneKit.h"

#include <memory>
#include <vector>

namespace scenes {
namespace {

constexpr float kSurfaceDepth = 0.07f; // behind the chalk and the goal nets
constexpr int kGrassWidth = 448, kGrassHeight = 262;

eng::Vec2 surfaceSize() {
    return {2 * pitch::halfLength + 6, pitch::touchTop - pitch::touchBottom + 4};
}

// The pictures are painted when first drawn and kept for the process: a match shows one stadium,
// and the next match reuses it.
struct StadiumContent {
    std::vector<eng::Material> fields;
    std::vector<StadiumObject> stadiums;
};

const StadiumContent& content() {
    static const StadiumContent made = [] {
        StadiumContent c;
        const PitchFrame frame = matchPitchFrame();
        for (int id = 0; id < StadiumManager::stadiums; ++id) {
            eng::Material grass;
            grass.texture = std::make_shared<eng::Texture>(
                [id, frame] { return StadiumArt::pitchPicture(id, frame, kGrassWidth, kGrassHeight); },
                eng::cat("pitch-", id));
            c.fields.push_back(grass);
            StadiumObject stadium;
            stadium.stadiumMesh = std::make_shared<const eng::MeshData>(StadiumArt::stadiumModel(id, frame));
            stadium.stadiumMaterial.texture = std::make_shared<eng::Texture>(
                [id] { return StadiumArt::standPicture(id); }, eng::cat("stadium-", id));
            c.stadiums.push_back(stadium);
        }
        return c;
    }();
    return made;
}

} // namespace

PitchFrame matchPitchFrame() {
    PitchFrame frame;
    frame.surfaceSize = surfaceSize();
    frame.pitchHalf = {pitch::halfLength, (pitch::touchTop - pitch::touchBottom) / 2};
    // the boards stand 0.9 beyond the lines and are 0.6 thick (see the pitch builder); the end
    // stands keep clear of the goal nets, which reach 2.1 behind the goal lines
    frame.boardsHalfX = pitch::goalLineX + 2.4f;
    frame.boardsTop = pitch::touchTop + 1.5f;
    frame.boardsBottom = pitch::touchBottom - 1.5f;
    return frame;
}

void buildStadium() {
    const StadiumContent& made = content();
    eng::Vec2 size = surfaceSize();
    auto* field = scenekit::quad("SoccerField", {0, pitch::middleY, kSurfaceDepth}, {size.x, size.y, 1},
                                 scenekit::rgb(255, 255, 255));
    field->addComponent<SoccerFieldBgController>()->availableFields = made.fields;
    auto* stadium = scenekit::object("Stadium", "Untagged", {0, 0, 0});
    stadium->addComponent<eng::MeshRenderer>();
    stadium->addComponent<SoccerFieldMeshController>()->availableStadiums = made.stadiums;
}

} // namespace scenes
