/*
 * Decides which string table texts come from: the stored code goes into the static currentLang,
 * and Translate and getLangIndex branch on it.
 */
#include "game/shell/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/stringTable_EN.h"
#include "game/shell/stringTable_SP.h"

void LanguageManager::readStoredLanguage() {
    currentLang = prefkeys::localisationLanguage();
    // An unknown code stays current, so Translate returns empty text while getLangIndex still
    // gives 0, the English index.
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
