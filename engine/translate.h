// The program's words in the user's language, without Qt, so that sweepkin-run and
// everything below the pages can speak it too.
//
// How it fits together:
// - English is the source: every text is written in English in the code, and the
//   English output is exactly that text. A language is a Qt Linguist file,
//   translations/sweepkin_<language>.ts, the one place its words live.
// - The wizard's Qt code translates with Qt (tr(), QCoreApplication::translate and
//   the forms' own texts) from a .qm file that lrelease makes of that file.
// - The Qt-free code calls Translated(context, text) below; lupdate extracts those
//   calls as if they were QCoreApplication::translate (it is run with
//   -tr-function-alias, see translations/CMakeLists.txt). At build time every .ts file
//   is also turned into a table compiled into this library (the catalogue), so the
//   lookup needs no file and no Qt at run time. A text kept in a constant is marked
//   with SWEEPKIN_TEXT(context, text) where it is defined and translated with
//   TranslatedText where it is shown.
// - Texts with numbers or names in them carry %1 to %9, filled by FormatText, so a
//   translation may put them in another order. Singular and plural are two texts
//   picked by the count (one, other), which is all English and German need.
// - The language is the user's: LANGUAGE (a colon list, as gettext reads it), then
//   LC_ALL, LC_MESSAGES and LANG; "C", "POSIX" or a language without a catalogue means
//   English. The wizard loads its .qm files for the same language (see
//   pages/translations.h), so both halves always agree.
// - Unfinished entries of a .ts file are left out of the catalogue: such a text shows
//   in English rather than empty.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// Marks a text that a constant holds, for lupdate; it stays English in the constant.
#define SWEEPKIN_TEXT(context, text) text

namespace sweepkin {

// `text` in the current language, or `text` itself when the language has no
// translation for it. The result lives as long as the program.
std::string_view Translated(const char* context, const char* text);

// The same for a text lupdate found through SWEEPKIN_TEXT.
std::string_view TranslatedText(const char* context, std::string_view text);

// `pattern` with %1 to %9 replaced by the arguments in that order; "%%" is one "%",
// and a % followed by anything else stays as it is.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string FormatText(std::string_view pattern, std::span<const std::string_view> args);

// The language a user's environment asks for ("de"), empty for English. `env` looks a
// variable up; nullptr when it is not set.
std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& env);

// The language texts are translated into: from the environment when first asked,
// unless set. Empty means English. Setting a language without a catalogue means
// English as well.
const std::string& CurrentLanguage();
void SetLanguage(std::string_view language);

// Whether the catalogue holds a translation for `language`.
bool HasCatalogue(std::string_view language);

}  // namespace sweepkin
