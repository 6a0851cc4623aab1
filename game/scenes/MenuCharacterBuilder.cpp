/*
 * Builds the menu's footballers from simple boxes and spheres, in units where a figure is 1.15
 * high with its feet at the origin. A FigureLook goes into buildMenuFigure, which returns a tree
 * with PlayerBody and PlayerHead; the menu character is one such tree on a scaled anchor, and the
 * special models are further ones kept on a switched-off shelf. The anchor also carries the
 * randomizer and the selector, which receive the figure's parts and the lists to choose from.
 * Child names matter, because parts are found by name after building.
 */
#include "game/scenes/MenuCharacterBuilder.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "game/pitch/CppController.h"
#include "game/scenes/CustomFigures.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ScreenKit.h"
#include "game/scenes/ScreenPictures.h"
#include "game/scenes/UnitBuilder.h"
#include "game/shell/MenuCharacterRandomizer.h"
#include "game/shell/MenuCharacterSelector.h"
#include "game/shell/MenuFigurePose.h"

using eng::GameObject;
using eng::Material;
using eng::Mesh;
using eng::Vec3;
using scenekit::rgb;

namespace scenes {
namespace {

// Follows from the two values below: 1.02 + 0.26 / 2 = 1.15. Change them together, since
// buildMenuCharacter divides by this to reach the wanted height.
constexpr float kFigureHeight = 1.15f; // feet to the top of the head at scale 1
constexpr Vec3 kHeadCentre{0, 1.02f, 0};
constexpr float kHeadSize = 0.26f; // as the pitch figures' head, so their hair shapes fit it
// The standard figure and every copy stand turned this far about their up axis: towards the viewer
// and the menu's buttons on their left.
constexpr float kTurn = 220;

// Left and right parts of a pair, at x = -offset and +offset.
void pair(const std::string& name, Mesh mesh, Vec3 right, Vec3 size, const Material& material,
          GameObject* holder) {
    // The caller gives the right part only and its x is mirrored, so x should be positive: "Boot"
    // at 0.08 gives LeftBoot at -0.08 and RightBoot at 0.08.
    solidPart("Left" + name, mesh, {-right.x, right.y, right.z}, size, material, holder);
    solidPart("Right" + name, mesh, right, size, material, holder);
}

} // namespace

// Works on a copy and turns each disc into a flattened ball, because a disc lying on the head
// would be seen almost edge-on from the front. The disc's y scale becomes the ball's depth: a disc
// of 0.26 by 0.26 turns into a ball 0.27 wide, 0.12 high and 0.27 deep. Other pieces stay as they
// are.
HairModel frontHair(const HairModel& model) {
    HairModel front = model;
    for (HairPart& piece : front) {
        if (piece.mesh == Mesh::Disc) {
            piece = HairPart{Mesh::Sphere,
                             piece.position - Vec3{0, 0.02f, 0},
                             {piece.scale.x * 1.04f, 0.12f, piece.scale.y * 1.04f}};
        }
    }
    return front;
}

// Keeps the order and number of hairModels(), so an index means the same style in both lists.
std::vector<HairModel> menuHairModels() {
    std::vector<HairModel> models;
    for (const HairModel& model : hairModels()) {
        models.push_back(frontHair(model));
    }
    return models;
}

// Parts are grouped by what colours them: Skin holds those in the face material, Kit the shirt,
// shorts and socks. Boots and gloves hang on the body itself, outside both groups. A new part
// belongs in the group whose material it shares.
GameObject* buildMenuFigure(const std::string& name, const FigureLook& look, GameObject* parent) {
    auto* figure = scenekit::object(name, "Untagged", {0, 0, 0}, parent);
    auto* body = scenekit::object("PlayerBody", "Untagged", {0, 0, 0}, figure);
    auto* skin = scenekit::object("Skin", "Untagged", {0, 0, 0}, body);
    auto* kit = scenekit::object("Kit", "Untagged", {0, 0, 0}, body);
    const Material shirt = shirtOf(look.uniform);
    const Material socks = socksOf(look.uniform);
    const Material boots = plainMaterial(look.boots);

    // The parts stack from the ground up: boots 0 to 0.06, socks to 0.28, legs to 0.44, shorts
    // 0.42 to 0.56, shirt 0.55 to 0.85, and the neck reaches into the head at 0.89. Changing one
    // height means moving everything above it.
    pair("Boot", Mesh::Box, {0.08f, 0.03f, 0.03f}, {0.1f, 0.06f, 0.18f}, boots, body);
    pair("Sock", Mesh::Box, {0.08f, 0.17f, 0}, {0.085f, 0.22f, 0.085f}, socks, kit);
    pair("Leg", Mesh::Box, {0.08f, 0.36f, 0}, {0.09f, 0.16f, 0.09f}, look.face, skin);
    solidPart("Shorts", Mesh::Box, {0, 0.49f, 0}, {0.27f, 0.14f, 0.16f}, socks, kit);
    solidPart("Shirt", Mesh::Box, {0, 0.7f, 0}, {0.32f, 0.3f, 0.17f}, shirt, kit);
    pair("Sleeve", Mesh::Box, {0.2f, 0.78f, 0}, {0.1f, 0.12f, 0.11f}, shirt, kit);
    pair("Arm", Mesh::Box, {0.215f, 0.61f, 0}, {0.07f, 0.22f, 0.07f}, look.face, skin);
    // The glove material is optional and read only when present. Gloved hands are a little larger,
    // 0.1 against 0.08, and stay out of Skin so that they don't count as bare skin.
    if (look.gloves) {
        pair("Hand", Mesh::Sphere, {0.215f, 0.47f, 0}, Vec3::one() * 0.1f, plainMaterial(*look.gloves), body);
    } else {
        pair("Hand", Mesh::Sphere, {0.215f, 0.47f, 0}, Vec3::one() * 0.08f, look.face, skin);
    }
    solidPart("Neck", Mesh::Box, {0, 0.875f, 0}, {0.08f, 0.06f, 0.08f}, look.face, skin);
    solidPart("Face", look.headMesh, kHeadCentre, Vec3::one() * kHeadSize, look.face, skin);
    solidPart("Nose", Mesh::Box, kHeadCentre + Vec3{0, -0.01f, 0.13f}, {0.035f, 0.05f, 0.04f}, look.face,
              skin);

    // the features keep their own colours whatever face the body is given
    auto* head = scenekit::object("PlayerHead", "Untagged", kHeadCentre, figure);
    const Material dark = plainMaterial(rgb(26, 24, 30));
    // Relative to the head's centre, unlike the nose above, which hangs on the body and adds
    // kHeadCentre itself. The eyes lie about 0.13 from that centre, the radius of a round head, so
    // they half stand out of its surface.
    pair("Eye", Mesh::Sphere, {0.05f, 0.025f, 0.118f}, Vec3::one() * 0.035f, dark, head);
    solidPart("Mouth", Mesh::Box, {0, -0.055f, 0.125f}, {0.07f, 0.014f, 0.012f},
              plainMaterial(rgb(120, 40, 40)), head);
    auto* hair = scenekit::object("Hair", "Untagged", {0, 0, 0}, head);
    UnitFigure::setHairModel(*hair, look.hairModel);
    UnitFigure::setHairMaterial(*hair, look.hairColour);
    return figure;
}

void buildMenuCharacter(Vec3 feet, float height) {
    // For a height of 10 this is about 8.7. It applies to the anchor and what hangs on it; the
    // badge and the shadow are separate objects and are sized from height directly.
    const float scale = height / kFigureHeight;
    // the badge stands behind the upper body, the shadow under the feet
    auto* logo =
        scenekit::disc("GameLogo", feet + Vec3{0, height * 0.62f, 1.5f}, height * 0.62f, rgb(255, 255, 255));
    logo->getComponent<eng::Renderer>()->material.texture = screenpictures::gameBadge();
    // Made at size 1 and then squashed into an ellipse: a height of 10 gives 4 by 0.7.
    scenekit::disc("MenuCharacterShadow", feet + Vec3{0, 0, 1}, 1, rgb(0, 0, 0, 0.35f))
        ->transform()
        .setLocalScale({height * 0.4f, height * 0.07f, 1});

    auto* anchor = scenekit::object("MenuCharacter", "Untagged", feet);
    anchor->transform().setLocalScale(Vec3::one() * scale);
    // the standard figure, in a cap, until the selector swaps it
    FigureLook standard;
    // The first entry of each list is taken, so none may be empty. The randomizer gets the same
    // lists below.
    standard.uniform = uniformMaterials()[0];
    standard.face = faceMaterials()[0];
    standard.hairModel = menuHairModels()[0];
    standard.hairColour = hairColourMaterials()[0];
    auto* figure = buildMenuFigure("MenuPlayer", standard, anchor);
    // Unturned, the nose points along +z, away from the viewer. A turn of 180 would face the
    // viewer squarely; the other 40 swing the figure to the left.
    figure->transform().setLocalRotation(eng::Quat::angleAxis(kTurn, {0, 1, 0}));
    figure->addComponent<MenuFigurePose>();
    auto* head = &figure->transform().find("PlayerHead")->gameObject();
    // Hangs on the head beside Hair, not inside it, so new hair leaves the cap alone. The crown is
    // 0.285 wide to enclose the head's 0.26.
    auto* cap = scenekit::object("Cap_01", "Untagged", {0, 0, 0}, head);
    const Material capColour = plainMaterial(screenkit::palette::neutral);
    solidPart("Crown", Mesh::Sphere, {0, 0.07f, -0.005f}, {0.285f, 0.17f, 0.285f}, capColour, cap);
    solidPart("Brim", Mesh::Box, {0, 0.045f, 0.16f}, {0.22f, 0.02f, 0.13f}, capColour, cap);

    auto* randomizer = anchor->addComponent<MenuCharacterRandomizer>();
    randomizer->modelBody = &figure->transform().find("PlayerBody")->gameObject();
    randomizer->modelHair = &head->transform().find("Hair")->gameObject();
    randomizer->availableUniforms = uniformMaterials();
    randomizer->availableFaces = faceMaterials();
    randomizer->availableHairColors = hairColourMaterials();
    randomizer->availableHairModels = menuHairModels();

    auto* selector = anchor->addComponent<MenuCharacterSelector>();
    selector->playerBody = randomizer->modelBody;
    selector->playerHead = head;
    selector->gameLogo = logo;
    selector->availableTeamLogos = flagMaterials();
    // the special models of the line-up, made for the front: registered, with a template on a shelf
    auto* shelf = scenekit::object("MenuSpecialModels", "Untagged", {0, 0, 0});
    // Off before the templates arrive, so they stay out of sight once they hang under it.
    shelf->setActive(false);
    for (const SpecialModel& model : specialModels()) {
        const std::string name = std::string("Menu") + model.name;
        FigureLook look = model.look;
        look.hairModel = frontHair(look.hairModel);
        // Everything is captured by value, because the registered factory outlives this loop and
        // its variables. Each call builds a fresh figure and marks it with the model's team and
        // position.
        eng::Prefabs::Factory factory = [name, look, team = model.teamIndex, place = model.unitPosition] {
            auto* copy = buildMenuFigure(name, look);
            auto* marker = copy->addComponent<CppController>();
            marker->teamIndex = team;
            marker->unitPosition = place;
            return copy;
        };
        eng::Prefabs::registerPrefab(name, factory);
        GameObject* templateCopy = factory();
        templateCopy->transform().setParent(&shelf->transform(), false);
        selector->customUnitPrefabs.push_back(templateCopy);
    }
}

} // namespace scenes
