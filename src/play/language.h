// Which language the game's texts are shown in: Japanese (the texts as written) or English (from the
// message catalogue). Decided once at start-up, before the first text is shown.
#pragma once

constexpr int LANGUAGE_JAPANESE = 0;
constexpr int LANGUAGE_ENGLISH = 1;
// The language in force is the session's settings.gameLanguage (play/game_session.h).

// "ja" or "en" (any case) as LANGUAGE_*, -1 for anything else.
int LanguageFromName(const char* name);

// The language a locale name stands for: one starting with "ja" is Japanese, anything else English.
int LanguageFromLocale(const char* localeName);

// The language to use, from the first that is given: the --lang option, the settings file's
// language value, then the locale (LC_ALL, then LC_MESSAGES, then LANG; an empty variable counts as
// unset, as for every Linux program). nullptr or "" stands for an input that is absent. A settings
// value that names no language is passed over (the caller reports it).
int ChooseLanguage(const char* option, const char* setting, const char* lcAll, const char* lcMessages,
                   const char* lang);

// ChooseLanguage with the locale read from the environment; an unknown settings value is named on
// stderr once.
int ChooseLanguageFromEnvironment(const char* option, const char* setting);
