#include "engine/run_recap.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/text.h"
#include "engine/translate.h"

namespace sweepkin {
namespace {

// "temporary", "temporary and unneeded", "temporary, unneeded and installation".
std::string KindsInWords(const CleanOptions& options) {
    std::vector<std::string_view> kinds;
    if (options.Temporary()) kinds.push_back(Translated("Recap", "temporary"));
    if (options.Unneeded()) kinds.push_back(Translated("Recap", "unneeded"));
    if (options.Installation()) kinds.push_back(Translated("Recap", "installation"));
    switch (kinds.size()) {
        case 0:
            return std::string(Translated("Recap", "no kind of files chosen"));
        case 1:
            return FormatText(Translated("Recap", "%1 files"), {kinds[0]});
        case 2:
            return FormatText(Translated("Recap", "%1 and %2 files"), {kinds[0], kinds[1]});
        default:
            return FormatText(Translated("Recap", "%1, %2 and %3 files"),
                              {kinds[0], kinds[1], kinds[2]});
    }
}

}  // namespace

std::string LevelInWords(int level) {
    switch (std::clamp(level, 0, 3)) {
        case 0:
            return std::string(Translated("Recap", "list only, remove nothing"));
        case 1:
            return std::string(Translated("Recap", "remove, read-only files too"));
        case 2:
            return std::string(Translated("Recap", "remove, but keep read-only files"));
        default:
            return std::string(
                Translated("Recap", "remove, read-only files too, clearing every protection"));
    }
}

std::string FormatRunRecap(const CleanOptions& options) {
    const int level = std::clamp(options.Aggressiveness(), 0, 3);
    std::string recap = FormatText(Translated("Recap", "Drive %1: %2."),
                                   {Escaped(options.Drive()), KindsInWords(options)});
    recap += '\n';
    std::string_view where;
    if (level > 0)
        where = options.ToTrash() ? Translated("Recap", "into the trash")
                                  : Translated("Recap", "removed for good");
    // A listing empties nothing: it lists what the default locations would lose.
    const std::string_view defaults =
        !options.CleanDefault() ? Translated("Recap", "default locations left alone")
        : level == 0            ? Translated("Recap", "default locations listed first")
                                : Translated("Recap", "default locations emptied first");
    const std::size_t patterns = options.KeepPatterns().size();
    const std::string keep =
        patterns == 1
            ? std::string(Translated("Recap", "1 keep pattern applies"))
            : FormatText(Translated("Recap", "%1 keep patterns apply"), {std::to_string(patterns)});
    const std::string levelText = FormatText(Translated("Recap", "Level %1: %2"),
                                             {std::to_string(level), LevelInWords(level)});
    if (where.empty())
        recap += FormatText(Translated("Recap", "%1; %2; %3."), {levelText, defaults, keep});
    else
        recap +=
            FormatText(Translated("Recap", "%1, %2; %3; %4."), {levelText, where, defaults, keep});
    return recap;
}

}  // namespace sweepkin
