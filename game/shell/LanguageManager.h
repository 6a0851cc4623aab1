#pragma once

#include "engine/scene/Behaviour.h"

#include <string>
#include <string_view>

// The current language of the whole program and the lookup of texts in it. As a component (on the
// object tagged "LanguageManager") it makes the stored choice current when its scene is built.
class LanguageManager : public eng::Behaviour {
  public:
    void awake() override {
        readStoredLanguage();
        hasRead = true;
    }
    // This scene's stored choice is current.
    bool hasRead = false;

    static constexpr std::string_view english = "EN";
    static constexpr std::string_view spanish = "SP";

    // Empty until the first language manager of the run has started; survives scene changes.
    static inline std::string currentLang;

    // Makes the stored language choice current.
    static void readStoredLanguage();

    // The text of a key in the current language; empty for an unknown language.
    static std::string Translate(std::string_view phrase);
    // 0 for English, 1 for Spanish, 0 for anything else.
    static int getLangIndex();
};
