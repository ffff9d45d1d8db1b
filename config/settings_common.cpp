// What the settings accessor does alike on every system; the file itself is
// settings.cpp's (POSIX) or settings_win32.cpp's.
#include "config/settings.h"
#include "engine/translate.h"

namespace sweepkin {

SettingsWriteError::SettingsWriteError(std::string_view fileName)
    : std::runtime_error(FormatText(Translated("Settings", "Unable to write to %1"), {fileName})) {}

#ifndef _WIN32
// One file per user, with nothing beneath it.
Settings::Settings(std::string path) : path_(std::move(path)) {}

Settings Settings::FileHolding(std::string_view, std::string_view) const {
    return *this;
}
#endif

std::int32_t Settings::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
    return ParseProfileInteger(ReadText(section, key, "")).value_or(defaultValue);
}

bool Settings::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void Settings::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteText(section, key, std::to_string(value));
}

void Settings::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteText(section, key, value ? "1" : "0");
}

}  // namespace sweepkin
