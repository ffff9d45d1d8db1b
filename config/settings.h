// The settings file: "Sweepkin.ini", an initialization file that keeps the user's
// choices from one start to the next. Every reader and writer goes through
// Settings, opened for one operation and dropped right after it; nothing is cached,
// so each read sees the file as it is now.
//
// Reads never fail: a missing file, section or key, or a value that is no number,
// gives the caller's default. Writes replace one value in place, keep every other
// line of the file as it was, and reach the disk atomically (a temporary file in the
// same folder, then rename). A failed write throws SettingsWriteError.
//
// The format and its reading rules are the Windows profile functions' and live in
// ini_format.h; this file adds the file itself. A file without the owner's write bit
// is read-only and no write replaces it, not even an administrator's. A symbolic link
// in the file's place is written through (its target is replaced, the link stays) only
// when every link on the way and the target belong to the running user; any other
// link refuses the write. A replaced file keeps its permission bits (and owner, where
// the writer may keep it); a new file is the owner's alone (0600), in a folder made as
// needed (0700). A failed write leaves no temporary file behind, and every write
// removes the stale ones a crash may have left beside the file it replaces
// (".Sweepkin.ini.XXXXXX", plain files of the running user, older than a minute).
#pragma once

#include <cstdint>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include "config/ini_format.h"

namespace sweepkin {

inline constexpr std::string_view kSettingsFileName = "Sweepkin.ini";

// $XDG_CONFIG_HOME/Sweepkin.ini, by default ~/.config/Sweepkin.ini (on Windows see
// SettingsFolder): the one place every writer writes to, and on POSIX the one every
// reader reads (on Windows see Settings()).
std::string SettingsPath();

#ifdef _WIN32
// On Windows: the Windows directory `windowsFolder` when this user may create files
// there, else the folder Sweepkin in the application-data folder `appData`; empty
// when neither serves. SettingsPath puts the file there.
std::string SettingsFolder(const std::string& windowsFolder, const std::string& appData);
#endif

// Thrown by a write that did not reach the file; what() is "Unable to write to
// Sweepkin.ini" (the name the accessor was opened with, without its folder).
class SettingsWriteError : public std::runtime_error {
  public:
    explicit SettingsWriteError(std::string_view fileName);
};

class Settings {
  public:
#ifdef _WIN32
    // The running user's settings: SettingsFor(the Windows directory, %APPDATA%).
    Settings();
    // The file at `path`, read over the file at `machinePath` when that is given: a
    // key `path` lacks is read from `machinePath`, which is never written. Remembers
    // the paths; touches nothing on disk.
    explicit Settings(std::string path, std::string machinePath = "");
#else
    // Remembers the path; touches nothing on disk.
    explicit Settings(std::string path = SettingsPath());
#endif

    // At most 1023 characters of the value; the default when the file, the section
    // or the key is missing (on Windows: when neither file holds the key). Sections
    // and keys match without regard to case, blanks around names and values are
    // dropped, and one pair of quotes around the value ("x" or 'x') is removed, as
    // GetPrivateProfileString does.
    std::string ReadText(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // The one file, alone, that reads of section/key take it from: the machine's file
    // when only that one holds the key, else the own one (on POSIX always this one).
    // Keys that mean something only together (a count and its list) are read through
    // the file holding the first of them, so that they never come half from each file.
    // For reads: a write through it would go to that file.
    Settings FileHolding(std::string_view section, std::string_view key) const;

    // Create the folder, file, section and key as needed; throw SettingsWriteError on
    // failure, also for a line break or NUL in the names or the value, or a key name
    // that would not read back (empty, with '=', or starting with '[' or ';').
    void WriteText(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    const std::string& Path() const {
        return path_;
    }
#ifdef _WIN32
    const std::string& MachinePath() const {
        return machinePath_;
    }
#endif

  private:
    std::string path_;
#ifdef _WIN32
    std::string machinePath_;
#endif
};

#ifdef _WIN32
// The settings of a user with this Windows directory and application-data folder:
// the file in SettingsFolder(windowsFolder, appData), and, when that is not the
// Windows directory (this user may not write there), read over the Windows
// directory's file, so that a file an administrator left there still counts and what
// the user saved counts before it. An administrator reads and writes that one file.
Settings SettingsFor(const std::string& windowsFolder, const std::string& appData);
#endif

}  // namespace sweepkin
