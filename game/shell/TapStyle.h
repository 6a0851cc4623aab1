#pragma once

// How one screen reads taps: what a hit is matched on, how a pressed button animates and how the
// tap gate closes and reopens. Every screen controller picks its row from `tapstyles` below.

enum class TapDispatch {
    Name,        // the hit collider's own object name
    Tag,         // the hit collider's object tag
    OwnCollider, // a component on its button object: the engine's pointer hooks, no ray of its own
};

enum class TapTrigger {
    Release, // the finger leaves the glass (mouse button 0 released)
    Press,   // mouse button 0 pressed
};

// When a tap closes the gate.
enum class GateClose {
    OnTap,    // the press animation closes it (or the tap check itself on screens without animation)
    ByAction, // only the screen's own actions close it (closeGate())
    Never,    // no gate at all
};

// When a closed gate opens again.
enum class GateReopen {
    AnimationEnd, // when the grow-back of the press animation finishes
    AfterDelay,   // reopenDelay seconds after it closed
    Never,        // only the screen's own code (or its next visit's start rule) opens it
};

// What the gate is when the controller is created; the start rule may open it later.
enum class GateAtCreation {
    Keep, // class-wide gates keep what the last visit left
    Open,
    Closed,
};

struct TapStyle {
    TapDispatch dispatch = TapDispatch::Name;
    TapTrigger trigger = TapTrigger::Release;
    bool animate = true; // press animation on tapped buttons
    float pressedFactor = 0.85f;
    float shrinkSpeed = 9; // animation units a second; one unit = one full shrink or grow-back
    float growSpeed = 9;
    GateClose close = GateClose::OnTap;
    GateReopen reopen = GateReopen::AnimationEnd;
    float reopenDelay = 0;
    GateAtCreation atCreation = GateAtCreation::Open;
    // Seconds after the first frame at which the gate opens; negative: the start does not open it.
    float openAfterStart = -1;
    const char* openLog = nullptr; // logged when the start rule opens the gate
};

// One row per screen controller. Callers take the row of their own screen by name.
namespace tapstyles {

inline constexpr TapStyle MenuController{.reopen = GateReopen::AfterDelay,
                                         .reopenDelay = 1.5f,
                                         .atCreation = GateAtCreation::Keep,
                                         .openAfterStart = 1.25f};
inline constexpr TapStyle InitManager{.reopen = GateReopen::AfterDelay,
                                      .reopenDelay = 1.5f,
                                      .atCreation = GateAtCreation::Keep,
                                      .openAfterStart = 0};
inline constexpr TapStyle OptionsManager{.atCreation = GateAtCreation::Keep, .openAfterStart = 1};
inline constexpr TapStyle ShopManager{};
inline constexpr TapStyle ShopController{.dispatch = TapDispatch::Tag};
inline constexpr TapStyle ShopFormationController = ShopController;
inline constexpr TapStyle ShopStadiumController = ShopController;
inline constexpr TapStyle CardMoneyController{.reopen = GateReopen::AfterDelay,
                                              .reopenDelay = 2,
                                              .atCreation = GateAtCreation::Closed,
                                              .openAfterStart = 1,
                                              .openLog = "Tap Enabled!"};
inline constexpr TapStyle CoinMoneyController{.reopen = GateReopen::AfterDelay,
                                              .reopenDelay = 5,
                                              .atCreation = GateAtCreation::Closed,
                                              .openAfterStart = 2,
                                              .openLog = "Tap Enabled!"};
inline constexpr TapStyle ConfigController{.pressedFactor = 0.9f, .shrinkSpeed = 11, .growSpeed = 11};
inline constexpr TapStyle LeagueSelectionController{.dispatch = TapDispatch::Tag,
                                                    .close = GateClose::ByAction,
                                                    .reopen = GateReopen::AfterDelay,
                                                    .reopenDelay = 1.5f};
inline constexpr TapStyle TeamUpgradeController{.pressedFactor = 0.8f,
                                                .reopen = GateReopen::AfterDelay,
                                                .reopenDelay = 1.5f,
                                                .atCreation = GateAtCreation::Keep,
                                                .openAfterStart = 0};
inline constexpr TapStyle TournamentManager{.shrinkSpeed = 11, .growSpeed = 11};
inline constexpr TapStyle ButtonTapEffect{.dispatch = TapDispatch::OwnCollider,
                                          .trigger = TapTrigger::Press,
                                          .shrinkSpeed = 12,
                                          .growSpeed = 10,
                                          .reopen = GateReopen::AfterDelay,
                                          .reopenDelay = 1,
                                          .atCreation = GateAtCreation::Closed,
                                          .openAfterStart = 1};
inline constexpr TapStyle SunShadowController{
    .animate = false, .reopen = GateReopen::AfterDelay, .reopenDelay = 1};
inline constexpr TapStyle SharingSystem{.dispatch = TapDispatch::OwnCollider,
                                        .animate = false,
                                        .reopen = GateReopen::AfterDelay,
                                        .reopenDelay = 2};
// The free-coin buttons close their own gate when a video is taken; the scene reloads after.
inline constexpr TapStyle FreeCoinController{
    .animate = false, .close = GateClose::ByAction, .reopen = GateReopen::Never};
inline constexpr TapStyle FreeCoinInLeagueSelection = FreeCoinController;
inline constexpr TapStyle RateUs{.animate = false, .close = GateClose::Never};
inline constexpr TapStyle MoreGames = RateUs;
inline constexpr TapStyle LoginManager = RateUs;
// The in-match formation panel: a formation is picked the moment the finger lifts, as often as asked.
inline constexpr TapStyle IngameFormation{.animate = false, .close = GateClose::Never};
inline constexpr TapStyle OnlineCancelButton{};
inline constexpr TapStyle ConnectionLostManager = RateUs;
inline constexpr TapStyle ReplaySaver{.reopen = GateReopen::AfterDelay, .reopenDelay = 1};
inline constexpr TapStyle PauseManager{
    .trigger = TapTrigger::Press, .animate = false, .close = GateClose::Never};

} // namespace tapstyles
