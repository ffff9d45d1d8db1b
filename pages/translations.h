// The wizard in the user's language: Qt's translators for the pages' texts and for
// Qt's own (standard buttons), for the language the Qt-free code speaks too
// (engine/translate.h), so that a page and the summary in it never mix languages.
#pragma once

#include <string_view>

namespace sweepkin {

// Speaks `language` ("de"; empty for English) from now on: sets the engine's language
// and installs the .qm files built into the program for it, replacing those of an
// earlier call. Texts already on the pages stay as they were set. Returns false when
// the program has no translation for `language`; it then speaks English.
bool UseLanguage(std::string_view language);

// The language of the user's environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), as
// the Qt-free code chose it.
bool UseEnvironmentLanguage();

}  // namespace sweepkin
