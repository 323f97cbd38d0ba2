// The English message catalogue: a GNU gettext .mo file compiled at build time from po/en.po, its
// Japanese source texts converted to Shift-JIS so they match the game's own texts byte for byte.
// The game looks a text up by its Japanese original; under Japanese, or for a text the catalogue
// lacks, the original itself is shown.
#pragma once

#include <cstddef>

// Where the compiled catalogue lives, relative to the data directory (beside "skyvane material/").
extern const char ENGLISH_CATALOGUE_PATH[];

// Reads a compiled catalogue (replacing any loaded one). 0 on success; -1 with the reason in error
// when the file cannot be read, is not a .mo file, is damaged, or is not written in Shift-JIS.
int LoadCatalogue(const char* path, char* error, size_t errorSize);
void UnloadCatalogue();
// Number of translations loaded (the header entry not counted).
int CatalogueSize();
// The translation of a Shift-JIS original, or nullptr when the catalogue has none (or an empty one).
const char* FindTranslation(const char* originalSjis);

// The text to show for one of the game's Japanese texts, in the language in force.
const char* Tr(const char* textSjis);

// Start-up: sets the language and, for English, loads the catalogue from the data directory (the
// working directory by then). A catalogue that cannot be read is named once on stderr, and the
// Japanese texts stand in.
void SetUpLanguage(int language);
