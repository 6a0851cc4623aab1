/*
 * Shows one purchase at a time and turns the player's click, or a preset answer, into a call to
 * HouseStore::answerPurchase. get() builds the widgets once and leaves them hidden; open() fills
 * in the product and shows them. From then on update() handles layout and the preset answer, while
 * takes() handles the pointer. Both ways of answering close the panel first and do nothing while
 * it is closed, so one opening gives at most one answer.
 */
#include "services/store/StoreDialog.h"

#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RunWide.h"
#include "engine/time/Time.h"
#include "services/store/HouseStore.h"

#include <algorithm>
#include <utility>

namespace {

using eng::Vec2;
using eng::Vec4;

constexpr int kOrder = 1100; // over the adverts too: the store's dialogue is the system's own

eng::GameObject* child(eng::GameObject& parent, const char* name) {
    auto* object = eng::GameObject::create(name, "HouseStore");
    object->transform().setParent(&parent.transform(), false);
    return object;
}

// Anchor and pivot are both zero, so the offset is the box's lower left corner in screen pixels;
// layout() counts on that.
eng::UIImage* box(eng::GameObject& parent, const char* name, Vec4 colour, int layer) {
    auto* ui = child(parent, name)->addComponent<eng::UIImage>();
    ui->anchor = ui->pivot = {0, 0};
    ui->colour = colour;
    ui->order = kOrder + layer;
    return ui;
}

// Leaves the pivot at its default: text is placed by its centre, boxes by their lower left corner.
eng::UIText* words(eng::GameObject& parent, const char* name, Vec4 colour, bool bold, int layer = 3) {
    auto* ui = child(parent, name)->addComponent<eng::UIText>();
    ui->anchor = {0, 0};
    ui->colour = colour;
    ui->bold = bold;
    ui->order = kOrder + layer;
    return ui;
}

void place(eng::UIImage* image, Vec2 min, Vec2 size) {
    image->offset = min;
    image->size = size;
}

void place(eng::UIText* text, Vec2 centre, float size) {
    text->offset = centre;
    text->fontSize = size;
}

// Asks the image for its rectangle on screen, so hits follow the last layout(). Points on the edge
// count as inside.
bool inside(const eng::UIImage* image, Vec2 p) {
    const eng::ScreenRect r = image->place(image->size);
    return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y;
}

} // namespace

StoreDialog& StoreDialog::get() {
    auto& dialog = eng::runWide<StoreDialog>("HouseStore");
    // built here, not in awake: a scene being built defers awake
    if (!dialog.panel_) {
        // panel_ doubles as the mark that the widgets exist, so later calls skip this.
        dialog.build();
    }
    return dialog;
}

// Layers run from the back: shade 0, frame 1, card 2, then band, buttons and body text 3, and the
// words on the band and buttons 4. The input overlay is added once and stays while the dialogue is
// hidden, which is why takes() checks isOpen() first.
void StoreDialog::build() {
    panel_ = child(gameObject(), "StoreDialog");
    shade_ = box(*panel_, "StoreShade", {0.01f, 0.02f, 0.05f, 0.78f}, 0);
    frame_ = box(*panel_, "StoreFrame", {0.86f, 0.88f, 0.92f, 1}, 1);
    card_ = box(*panel_, "StoreCard", {0.97f, 0.97f, 0.98f, 1}, 2);
    band_ = box(*panel_, "StoreBand", {0.13f, 0.36f, 0.75f, 1}, 3);
    storeName_ = words(*panel_, "StoreName", {1, 1, 1, 1}, true, 4);
    storeName_->text = "House Store";
    heading_ = words(*panel_, "StoreHeading", {0.1f, 0.12f, 0.16f, 1}, true);
    heading_->text = "Confirm your purchase";
    item_ = words(*panel_, "StoreItem", {0.1f, 0.12f, 0.16f, 1}, false);
    price_ = words(*panel_, "StorePrice", {0.13f, 0.36f, 0.75f, 1}, true);
    note_ = words(*panel_, "StoreNote", {0.4f, 0.43f, 0.5f, 1}, false);
    note_->text = "Paid with your store account. Purchases of coins cannot be undone.";
    buy_ = box(*panel_, "StoreConfirm", {0.13f, 0.36f, 0.75f, 1}, 3);
    buyText_ = words(*panel_, "StoreConfirmText", {1, 1, 1, 1}, true, 4);
    buyText_->text = "Buy";
    cancel_ = box(*panel_, "StoreCancel", {0.85f, 0.86f, 0.89f, 1}, 3);
    cancelText_ = words(*panel_, "StoreCancelText", {0.1f, 0.12f, 0.16f, 1}, true, 4);
    cancelText_->text = "Cancel";
    panel_->setActive(false);
    overlay_ = eng::Input::addOverlay([this](const eng::InputEvent& e) { return takes(e); });
}

void StoreDialog::onDestroy() {
    // The overlay's handler holds `this`, so it must go before the object does.
    eng::Input::removeOverlay(overlay_);
}

bool StoreDialog::isOpen() const {
    return panel_->activeSelf();
}

void StoreDialog::open(const Product& product) {
    item_->text = product.title;
    price_->text = product.price;
    // Unscaled time keeps running when the game's time scale is zero, so a paused game doesn't
    // hold up the preset answer.
    openedAt_ = eng::Time::unscaledTime();
    // A press left over from an earlier opening must not pair with a release in this one.
    pressed_ = Button::None;
    panel_->setActive(true);
    layout();
}

void StoreDialog::close() {
    panel_->setActive(false);
}

void StoreDialog::update() {
    if (!isOpen()) {
        return;
    }
    // Repeated each frame so that the dialogue follows a change of screen size.
    layout();
    // Read each frame, not once at opening. With kAnswerSeconds at 0.4, a dialogue opened at 10.0
    // answers in the first update at or after 10.4.
    const auto answer = HouseStore::answer();
    if (answer != HouseStore::Answer::Ask &&
        eng::Time::unscaledTime() - openedAt_ >= HouseStore::kAnswerSeconds) {
        // Closed before answering, so that a dialogue opened again during answerPurchase would not
        // be hidden by this call.
        close();
        HouseStore::answerPurchase(answer == HouseStore::Answer::Confirm ? std::nullopt
                                   : answer == HouseStore::Answer::Cancel
                                       ? std::optional(PurchaseFailureReason::UserCancelled)
                                       : std::optional(PurchaseFailureReason::PaymentDeclined));
    }
}

void StoreDialog::layout() {
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    place(shade_, {0, 0}, {w, h});
    // The tighter of width and height sets the card's size. At 1920 x 1080 the limits are 1152 and
    // 1026, so the card is 1026 wide and about 575 high; at 1080 x 1920 it is 648 wide.
    const float cw = std::min(w * 0.6f, h * 0.95f), ch = cw * 0.56f;
    const Vec2 c{(w - cw) / 2, (h - ch) / 2};
    // Two pixels larger on every side, which shows as a border around the card.
    place(frame_, {c.x - 2, c.y - 2}, {cw + 4, ch + 4});
    place(card_, c, {cw, ch});
    const float bandHeight = ch * 0.16f;
    place(band_, {c.x, c.y + ch - bandHeight}, {cw, bandHeight});
    place(storeName_, {w / 2, c.y + ch - bandHeight / 2}, bandHeight * 0.5f);
    place(heading_, {w / 2, c.y + ch * 0.72f}, ch * 0.075f);
    place(item_, {w / 2, c.y + ch * 0.57f}, ch * 0.09f);
    place(price_, {w / 2, c.y + ch * 0.44f}, ch * 0.08f);
    place(note_, {w / 2, c.y + ch * 0.33f}, ch * 0.042f);
    // As shares of the card's width, Cancel covers 0.10 to 0.46 and Buy 0.54 to 0.90, so they
    // never overlap and the side margins are equal.
    const Vec2 button{cw * 0.36f, ch * 0.15f};
    place(cancel_, {c.x + cw * 0.1f, c.y + ch * 0.08f}, button);
    place(buy_, {c.x + cw * 0.54f, c.y + ch * 0.08f}, button);
    place(cancelText_, {c.x + cw * 0.1f + button.x / 2, c.y + ch * 0.08f + button.y / 2}, button.y * 0.45f);
    place(buyText_, {c.x + cw * 0.54f + button.x / 2, c.y + ch * 0.08f + button.y / 2}, button.y * 0.45f);
}

StoreDialog::Button StoreDialog::buttonAt(Vec2 point) const {
    return inside(buy_, point) ? Button::Buy : inside(cancel_, point) ? Button::Cancel : Button::None;
}

bool StoreDialog::takes(const eng::InputEvent& event) {
    if (!isOpen()) {
        return false;
    }
    // The press only remembers its button; the release decides.
    if (event.type == eng::InputEvent::Type::PointerDown) {
        pressed_ = buttonAt(event.position);
    } else if (event.type == eng::InputEvent::Type::PointerUp) {
        const Button released = buttonAt(event.position);
        // The exchange clears the press whatever follows. Pressing Buy and releasing on Cancel
        // does nothing; pressing and releasing beside both buttons matches as None, which the
        // second test rules out.
        if (std::exchange(pressed_, Button::None) == released && released != Button::None) {
            close();
            HouseStore::answerPurchase(
                released == Button::Buy ? std::nullopt : std::optional(PurchaseFailureReason::UserCancelled));
        }
    }
    // Events that hit no button are taken too, so they don't reach the game underneath.
    return true;
}
