// The language choice: command line, settings file, locale, in that order.
#include "play/language.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>


namespace {

// Picks the language by falling through the sources until one decides; null and empty strings both
// count as absent, and English is what remains when nothing says Japanese.
int Given(const char* text) { return text && text[0]; }

}  // namespace

int LanguageFromName(const char* name) {
    if (!name) return -1;
    if (strcasecmp(name, "ja") == 0) return LANGUAGE_JAPANESE;
    if (strcasecmp(name, "en") == 0) return LANGUAGE_ENGLISH;
    return -1;
}

int LanguageFromLocale(const char* localeName) {
    if (Given(localeName) && strncasecmp(localeName, "ja", 2) == 0) return LANGUAGE_JAPANESE;
    return LANGUAGE_ENGLISH;
}

int ChooseLanguage(const char* option, const char* setting, const char* lcAll, const char* lcMessages,
                   const char* lang) {
    // Compared with 0 because LANGUAGE_JAPANESE is itself 0; a plain truth test would drop "ja".
    if (LanguageFromName(option) >= 0) return LanguageFromName(option);
    if (LanguageFromName(setting) >= 0) return LanguageFromName(setting);
    // The first non-empty variable settles it, even against a later one: LC_ALL "C" with LANG
    // "ja_JP.UTF-8" gives English.
    if (Given(lcAll)) return LanguageFromLocale(lcAll);
    if (Given(lcMessages)) return LanguageFromLocale(lcMessages);
    return LanguageFromLocale(lang);
}

int ChooseLanguageFromEnvironment(const char* option, const char* setting) {
    // Stays quiet when the option names a language, since the setting then has no effect.
    if (Given(setting) && LanguageFromName(setting) < 0 && LanguageFromName(option) < 0)
        std::fprintf(stderr, "wandfire: settings: unknown language '%s' (ja or en); the locale decides\n", setting);
    return ChooseLanguage(option, setting, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                          std::getenv("LANG"));
}
