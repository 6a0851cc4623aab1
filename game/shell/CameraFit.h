#pragma once

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

// What the camera fixes share: measure the screen (into class-wide fields of each fix, `Owner`
// being the fix's own class), and fit the camera on the first frame and again after every resize,
// since a window can change shape while it runs. Screens of 3:2 or squarer count as squared.
template <typename Owner> class CameraFit : public eng::Behaviour {
  public:
    static constexpr float squareRatio = 1.5f;
    static bool squared(float ratio) { return ratio <= squareRatio; }

    static inline float screenWidth = 0, screenHeight = 0, screenRatio = 0;

    eng::Camera* cam = nullptr;
    int cameraType = 1; // 1 perspective, 0 orthographic

    void awake() override {
        cam = gameObject().template getComponent<eng::Camera>();
        cameraType = cam && cam->orthographic ? 0 : 1;
        remember();
        measure();
    }
    void start() override {
        if (squared(screenRatio)) {
            eng::Log::info("Squared shape screen detected! Applying the fix...");
        }
        fit(squared(screenRatio));
    }
    void update() override {
        const bool wasSquared = squared(screenRatio);
        if (measure()) {
            if (squared(screenRatio) && !wasSquared) {
                eng::Log::info("Squared shape screen detected! Applying the fix...");
            }
            fit(squared(screenRatio));
        }
    }

  protected:
    // Keeps the camera's own setting, to go back to when the screen is wide again.
    virtual void remember() = 0;
    virtual void fit(bool squaredScreen) = 0;

  private:
    bool measure() {
        const auto w = static_cast<float>(eng::Screen::width());
        const auto h = static_cast<float>(eng::Screen::height());
        const bool changed = w != screenWidth || h != screenHeight;
        screenWidth = w;
        screenHeight = h;
        screenRatio = w / h;
        return changed;
    }
};
