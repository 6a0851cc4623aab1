#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "services/store/StoreTypes.h"

namespace eng {
class GameObject;
class UIImage;
class UIText;
} // namespace eng

// The store's purchase dialogue over the game: what is bought, its price, Buy and Cancel. While it
// shows it takes every input. Unless the store is set to let the player answer, it answers itself
// after a moment (automation). Lives on one object of the run, made when first needed.
class StoreDialog : public eng::Behaviour {
  public:
    static StoreDialog& get();

    void open(const Product& product);
    bool isOpen() const;

    void update() override;
    void onDestroy() override;

  private:
    enum class Button { None, Buy, Cancel };
    void build();
    void layout();
    void close();
    bool takes(const eng::InputEvent& event);
    Button buttonAt(eng::Vec2 point) const;

    eng::GameObject* panel_ = nullptr;
    eng::UIImage *shade_ = nullptr, *frame_ = nullptr, *card_ = nullptr, *band_ = nullptr, *buy_ = nullptr,
                 *cancel_ = nullptr;
    eng::UIText *heading_ = nullptr, *item_ = nullptr, *price_ = nullptr, *note_ = nullptr,
                *buyText_ = nullptr, *cancelText_ = nullptr, *storeName_ = nullptr;
    double openedAt_ = 0;
    Button pressed_ = Button::None;
    int overlay_ = 0;
};
