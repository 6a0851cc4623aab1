#include "game/shell/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/shell/stringTable_EN.h"
#include "game/shell/stringTable_SP.h"

void LanguageManager::readStoredLanguage() {
    currentLang = eng::PlayerPrefs::getString("GAME_LANGUAGE", std::string(english));
    if (currentLang != english && currentLang != spanish) {
        eng::Log::warning(eng::cat("Unknown language code \"", currentLang, "\"; texts will be empty"));
    }
}

std::string LanguageManager::Translate(std::string_view phrase) {
    if (currentLang == english) {
        return stringTable_EN::getTranslated(phrase);
    }
    if (currentLang == spanish) {
        return stringTable_SP::getTranslated(phrase);
    }
    return {};
}

int LanguageManager::getLangIndex() {
    return currentLang == spanish ? 1 : 0;
}
