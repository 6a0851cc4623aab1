/*
 * Lays out the match summary as a tree of scene objects under the result panel and hands the ones
 * that change to a GameSummaryManager. Captions and backgrounds are made and left alone, while
 * texts, bars and holders that get their content later are stored in that component's fields. A
 * holder cancels the panel's stretch first, so the parts below it can be placed around the
 * summary's centre. The coin meter has a builder of its own, which takes its parent and position
 * from the caller.
 */
#include "game/scenes/SummaryPanelBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/match/CoinMeter.h"
#include "game/match/GameSummaryManager.h"
#include "game/replay/ReplaySaver.h"
#include "game/scenes/CardPackArt.h"
#include "game/scenes/ScreenKit.h"
#include "game/scenes/UnitBuilder.h"

using eng::GameObject;
using eng::TextAnchor;
using eng::Vec3;
using scenekit::rgb;
namespace palette = screenkit::palette;

namespace scenes {
namespace {

constexpr float kWidth = 16, kHeight = 10;

// Makes a text that shows "0" until something else is written to it.
GameObject* value(const std::string& name, Vec3 at, float size, GameObject* parent,
                  TextAnchor anchor = TextAnchor::MiddleCenter, eng::Vec4 colour = palette::text) {
    return scenekit::text(name, at, size, colour, "0", anchor, parent);
}

// Puts a ring 2.3 across just behind a white disc 2.0 across, which leaves a rim of 0.15 showing.
// Only the inner disc is returned, so giving it a flag's material does not touch the rim.
GameObject* flagSlot(const std::string& name, Vec3 at, GameObject* parent) {
    scenekit::disc(name + "-Ring", at + Vec3{0, 0, 0.01f}, 2.3f, palette::edge, parent);
    return scenekit::disc(name, at, 2.0f, rgb(255, 255, 255), parent);
}

} // namespace

// The balance text is the icon's sibling, not its child: both positions are in the parent's frame,
// and a change to the icon's scale leaves the text alone. The rim is a child and follows the icon.
CoinMeter* buildCoinMeter(GameObject* parent, Vec3 position) {
    auto* icon = scenekit::disc("CoinMeter", position, 0.7f, palette::edge, parent);
    scenekit::disc("CoinMeter-Rim", {0, 0, 0.01f}, 1.2f, rgb(150, 104, 12), icon);
    auto* meter = icon->addComponent<CoinMeter>();
    meter->balanceText = value("CoinMeter-Balance", position + Vec3{0.55f, 0, 0}, 0.5f, parent,
                               TextAnchor::MiddleLeft, palette::title);
    return meter;
}

// Needs a result panel whose local x and y scales are not zero, since both are divided by. Only
// the panel's own scale is undone, so scaling on the panel's parents would still stretch the
// summary.
void buildGameSummary(GameObject* resultPanel, float offsetX) {
    // a holder that undoes the result panel's size, so everything below is in world units
    const Vec3 panelSize = resultPanel->transform().localScale();
    // The panel's scale also multiplies the holder's position, so the offset is divided by it
    // first: with a panel 8 wide and an offset of 16, local x is 2, which lands 16 units to the
    // right.
    auto* holder = scenekit::object("GameSummary", "Untagged", {offsetX / panelSize.x, 0, 0}, resultPanel);
    holder->transform().setLocalScale({1 / panelSize.x, 1 / panelSize.y, 1});
    scenekit::quad("GameSummary-Edge", {0, 0, 0.02f}, {kWidth + 0.24f, kHeight + 0.24f, 1}, palette::edge,
                   holder);
    scenekit::quad("GameSummary-Face", {0, 0, 0.01f}, {kWidth, kHeight, 1}, rgb(20, 28, 40, 0.96f), holder);
    holder->addComponent<eng::AudioSource>();
    auto* summary = holder->addComponent<GameSummaryManager>();
    summary->availableFlags = flagMaterials();
    summary->availableCards = cardPackMaterials();

    screenkit::title("GameSummary-Title", {0, 4.2f, 0}, 0.7f, "Game Summary", "LANG_GAME_SUM_LABEL", holder);
    // the result panel's ReplaySaver hears it
    screenkit::button({.name = ReplaySaver::summaryButton,
                       .position = {5.9f, 4.2f, -0.02f},
                       .size = {3.0f, 0.8f, 1},
                       .label = "Save replay",
                       .labelKey = "LANG_SAVE_REPLAY"},
                      holder);
    summary->uiP1Flag = flagSlot("SummaryP1Flag", {-5.6f, 2.5f, 0}, holder);
    summary->uiP2Flag = flagSlot("SummaryP2Flag", {5.6f, 2.5f, 0}, holder);
    summary->uiP1Goals =
        value("SummaryP1Goals", {-1.4f, 2.5f, 0}, 1.4f, holder, TextAnchor::MiddleCenter, palette::title);
    summary->uiP2Goals =
        value("SummaryP2Goals", {1.4f, 2.5f, 0}, 1.4f, holder, TextAnchor::MiddleCenter, palette::title);
    scenekit::text("SummaryGoalsDash", {0, 2.5f, 0}, 1.2f, palette::text, "-", TextAnchor::MiddleCenter,
                   holder);

    // p1 and p2 point at the manager's fields, so the loop below can store each new text straight
    // into the right one.
    struct Row {
        const char* label;
        const char* key;
        GameObject** p1;
        GameObject** p2;
    };
    const Row rows[] = {
        {"Shoots", "LANG_GAME_SUM_SHOOTS", &summary->uiP1Shoots, &summary->uiP2Shoots},
        {"Passes", "LANG_GAME_SUM_PASSES", &summary->uiP1Pass, &summary->uiP2Pass},
        {"Shoot to Gate", "LANG_GAME_SUM_SHOOTGATE", &summary->uiP1ShootsToGate, &summary->uiP2ShootsToGate},
    };
    // Rows land at 0.75, -0.1 and -0.95. A fourth would land at -1.8, on top of the rule banner at
    // -1.75.
    float y = 0.75f;
    for (const Row& row : rows) {
        scenekit::quad(std::string("SummaryRow-") + row.label, {0, y, 0.005f}, {13.6f, 0.72f, 1},
                       rgb(255, 255, 255, 0.05f), holder);
        screenkit::label(std::string("SummaryLabel-") + row.label, {0, y, 0}, 0.5f, row.label, row.key,
                         rgb(170, 180, 196), TextAnchor::MiddleCenter, holder);
        *row.p1 = value(std::string("SummaryP1-") + row.label, {-5.6f, y, 0}, 0.55f, holder);
        *row.p2 = value(std::string("SummaryP2-") + row.label, {5.6f, y, 0}, 0.55f, holder);
        y -= 0.85f;
    }

    // the league rule that was met
    summary->uiRuleHolder = scenekit::quad("SummaryRuleHolder", {0, -1.75f, -0.01f}, {14, 0.6f, 1},
                                           rgb(46, 160, 90, 0.9f), holder);
    summary->uiRuleBeatText = scenekit::text("SummaryRuleText", {0, 0, -0.01f}, 0.5f, palette::text, "",
                                             TextAnchor::MiddleCenter, summary->uiRuleHolder);
    // The text is a child of the 14 by 0.6 banner and would be stretched with it; these factors
    // cancel that. They repeat the banner's size, so change both together.
    summary->uiRuleBeatText->transform().setLocalScale({1 / 14.0f, 1 / 0.6f, 1});

    // experience and coins
    summary->uiXpPrizeHolder = scenekit::object("SummaryXpPrize", "Untagged", {0, 0, 0}, holder);
    auto* xp = summary->uiXpPrizeHolder;
    screenkit::label("SummaryXpLabel", {-7.4f, -2.9f, 0}, 0.5f, "Xp:", "LANG_GAME_SUM_XP", palette::text,
                     TextAnchor::MiddleLeft, xp);
    scenekit::quad("SummaryXpBarFrame", {-2.6f, -2.9f, 0.005f}, {6.4f, 0.42f, 1}, rgb(0, 0, 0, 0.6f), xp);
    // The area fixes the bar's left end at -5.7 and its full size at 6.2 by 0.3. The fill is 1
    // wide and centred at 0.5, so it starts at the bar's origin: an x scale of 0.5 on the bar
    // fills from -5.7 to -2.6, and 1 reaches 0.5, just inside the frame.
    auto* area = scenekit::object("SummaryXpBarArea", "Untagged", {-5.7f, -2.9f, 0}, xp);
    area->transform().setLocalScale({6.2f, 0.3f, 1});
    summary->uiXpBar = scenekit::object("SummaryXpBar", "Untagged", {0, 0, 0}, area);
    scenekit::quad("SummaryXpBar-Fill", {0.5f, 0, 0}, {1, 1, 1}, rgb(80, 200, 255), summary->uiXpBar);
    summary->uiXpDyn = value("SummaryXpDyn", {0.9f, -2.9f, 0}, 0.42f, xp, TextAnchor::MiddleLeft);
    summary->uiXpAwarded = value("SummaryXpAwarded", {-2.6f, -2.38f, 0}, 0.36f, xp, TextAnchor::MiddleCenter,
                                 rgb(120, 220, 140));
    screenkit::label("SummaryCoinLabel", {-7.4f, -3.9f, 0}, 0.5f, "Coin Prize:", "LANG_GAME_SUM_PRIZE",
                     palette::text, TextAnchor::MiddleLeft, xp);
    summary->uiCoinPrize =
        value("SummaryCoinPrize", {-3.3f, -3.9f, 0}, 0.62f, xp, TextAnchor::MiddleLeft, palette::title);
    summary->coinMeter = buildCoinMeter(xp, {5.3f, 4.2f, 0});

    // the card reward: the pack, how many, and the tokens they hold
    summary->uiCardRewardHolder =
        scenekit::object("SummaryCardReward", "Untagged", {5.3f, -3.45f, -0.02f}, holder);
    auto* reward = summary->uiCardRewardHolder;
    scenekit::quad("SummaryCardReward-Back", {0, 0, 0.01f}, {4.8f, 2.3f, 1}, rgb(255, 255, 255, 0.08f),
                   reward);
    summary->uiCardTypeIcon =
        cardPackPicture("SummaryCardIcon", 0, {-1.55f, 0.15f, 0}, {1.1f, 1.5f, 1}, reward);
    summary->uiCardAmount = value("SummaryCardAmount", {-1.55f, -0.85f, 0}, 0.38f, reward);
    // Both arrays and the number given to tokenColour share one index, so Power, Time and Aim must
    // keep the same order in all three. Rows come out at 0.65, 0 and -0.65.
    GameObject** tokenTexts[] = {&summary->PowerPriceTokenUI, &summary->TimePriceTokenUI,
                                 &summary->AimPriceTokenUI};
    const char* tokenNames[] = {"Power", "Time", "Aim"};
    for (int kind = 0; kind < 3; ++kind) {
        const float row = 0.65f - 0.65f * static_cast<float>(kind);
        scenekit::disc(std::string("SummaryToken-") + tokenNames[kind], {-0.35f, row, 0}, 0.42f,
                       tokenColour(kind), reward);
        *tokenTexts[kind] = value(std::string("SummaryToken-") + tokenNames[kind] + "-Amount",
                                  {0.05f, row, 0}, 0.42f, reward, TextAnchor::MiddleLeft);
    }

    summary->xpSfx = eng::AudioClip::load("xp_rise");
    summary->coinSfx = eng::AudioClip::load("coin");
    summary->cardRewardSfx = eng::AudioClip::load("card");
}

} // namespace scenes
