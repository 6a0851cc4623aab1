#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/online/MatchProtocol.h"
#include "game/online/RealtimeBehaviour.h"
#include "game/shell/TapScreen.h"

#include <cstdint>
#include <optional>
#include <string>

namespace eng {
class GameObject;
}
class GlobalGameManager;

// The button handler of the match scenes, on the pause button: pause and resume, the buttons of
// the pause and result panels, the in-match formation panel, and the online rematch handshake.
class PauseManager : public RealtimeBehaviour<TapScreen> {
  public:
    PauseManager() : RealtimeBehaviour(tapstyles::PauseManager) {}

    enum class Page { PLAY = 0, PAUSE = 1 };

    static constexpr std::uint8_t RestartCode = matchprotocol::code(matchprotocol::Event::Restart);
    static constexpr std::uint8_t RestartConfirmCode =
        matchprotocol::code(matchprotocol::Event::RestartConfirm);
    // This device has asked the other one for a rematch and heard no answer yet.
    static inline bool IsRestartReqSent = false;

    bool isPaused = false;
    float savedTimeScale = 0;
    Page currentPage = Page::PLAY;
    eng::Vec3 normalPosition{};
    std::string previousLevelName;

    // Scene references (set by the scene builder).
    eng::GameObject* pausePlane = nullptr;     // optional
    eng::GameObject* formationPlane = nullptr; // optional
    eng::GameObject* rematchPlane = nullptr;
    eng::GameObject* rematchPlaneTitle = nullptr;
    eng::GameObject* rematchBtn = nullptr; // on the result panel

    // Found when the scene starts.
    eng::GameObject* adManager = nullptr;
    eng::GameObject* GM = nullptr;
    GlobalGameManager* gameController = nullptr;

    void awake() override;

    void PauseGame();
    void UnPauseGame();
    void SendRestartRequest();
    void SendRestartConfirmation();
    // The other player left while this device's request was open: say so, then leave for the menu.
    eng::Routine RestartDenied();
    // Resumes, leaves the realtime service and opens the menu the match result calls for.
    void LoadMenu();

    void eventReceived(std::uint8_t code, const std::optional<RealtimeList>& content,
                       int senderActor) override;

  private:
    void screenUpdate() override;
    void registerButtons();
    void togglePause();
    void openFormationPanel(bool forSide1);
    void rematchTapped();
    void confirmRematchTapped();
    void openTeamUpgrade();
    void startNewOnlineMatch();
    // Every way out of the match resumes first, so the next scene runs at normal speed and volume.
    void resumeAndLoad(const std::string& scene);
    void resumeAndReload();
    void rematchRequestReceived(const std::optional<RealtimeList>& content);
    void rematchConfirmationReceived(const std::optional<RealtimeList>& content);
};
