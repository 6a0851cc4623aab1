/*
 * Runs the shop hub from a table: awake() registers one tap action per row, and each action loads
 * that row's scene after the row's delay. The balance is read from storage once, when the screen
 * starts.
 */
#include "game/shop/ShopManager.h"

#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/StoredCounter.h"

#include <string>

namespace {

// One way out of the hub; wait becomes the tap's delay before the scene loads.
struct Entry {
    const char* button;
    float wait;
    const char* scene;
};

constexpr Entry kEntries[] = {
    {"shopItem_1", 0.5f, "ShopFormation-c#"},
    {"shopItem_2", 0.5f, "ShopTeam-c#"},
    {"shopItem_3", 0.5f, "ShopStadium-c#"},
    {"shopItem_4", 0.5f, "ShopCard"},
    {"Btn-Back", 0.7f, "Menu-c#"},
};

} // namespace

void ShopManager::awake() {
    for (const Entry& entry : kEntries) {
        const std::string scene = entry.scene;
        // The action holds its own copy of the scene name, so it does not depend on the loop
        // variable when it runs later.
        onButton(entry.button, TapButton{.sound = tapSfx, .delay = entry.wait, .action = [scene] {
                                             eng::SceneManager::loadScene(scene);
                                         }});
    }
}

void ShopManager::screenStart() {
    if (auto* mesh = playerMoney ? playerMoney->getComponent<eng::TextMesh>() : nullptr) {
        mesh->text = eng::cat(StoredCounter::read(prefkeys::PlayerMoney));
    }
}

// Escape leaves at once, without the 0.7 delay and sound of the back button.
void ShopManager::screenUpdate() {
    if (eng::Input::getKeyDown(eng::Key::Escape)) {
        eng::SceneManager::loadScene("Menu-c#");
    }
}
