// The English message catalogue: a GNU gettext .mo file compiled at build time from po/en.po, its
// Japanese source texts converted to Shift-JIS so they match the game's own texts byte for byte.
// The game looks a text up by its Japanese original; under Japanese, or for a text the catalogue
// lacks, the original itself is shown.
#pragma once

#include <cstddef>

// Where the compiled catalogue lives relative to a data folder (beside "skyvane material/"): the
// program's own (a build tree's or the installed data), or the one the game was given.
extern const char ENGLISH_CATALOGUE_PATH[];

// A message catalogue larger than this is not the game's.
constexpr size_t CATALOGUE_MAX_BYTES = 16u << 20;

// Reads a compiled catalogue (replacing any loaded one). 0 on success; -1 with the reason in error
// when the file cannot be read, is not a .mo file, is damaged, or is not written in Shift-JIS.
// Translations are texts, never formats of their own: one whose printf conversions are not those
// of its original (the same, in the same order) is left out, and the original is shown.
int LoadCatalogue(const char* path, char* error, size_t errorSize);
void UnloadCatalogue();
// Number of translations loaded (the header entry not counted).
int CatalogueSize();
// Number of translations left out because their conversions differ from their original's.
int CatalogueUnsafeCount();
// The translation of a Shift-JIS original, or nullptr when the catalogue has none (or an empty one).
const char* FindTranslation(const char* originalSjis);

// The text to show for one of the game's Japanese texts, in the language in force.
const char* Tr(const char* textSjis);

// Start-up: sets the language and, for English, loads the catalogue at cataloguePath. A catalogue
// that cannot be read, or translations left out, are named once on stderr, and the Japanese texts
// stand in.
void SetUpLanguage(int language, const char* cataloguePath);
