// The trash, keep and restore options of sweepkin-run, checked apart from the rest.
#include "config/choices.h"
#include "config/settings.h"
#include "engine/keep_list.h"
#include "runner/arguments.h"

namespace sweepkin {

std::string CheckTrashArguments(const RunnerArguments& a, bool preview) {
    for (const std::string& pattern : a.keep) {
        if (const std::string problem = KeepPatternProblem(pattern); !problem.empty())
            return "sweepkin-run: bad value for --keep: '" + pattern + "' (" + problem + ")";
    }
    if (a.restoreParents && !a.restore)
        return "sweepkin-run: --restore-parents goes with --restore FILE";
    if (a.restore) {
        // Putting back is no run: nothing of a run's choices applies to it.
        if (preview || a.drive || a.kinds || a.level || a.cleanDefault || a.report || a.server ||
            a.listDrives || a.mountTable || a.json || a.apply || a.toTrash || !a.keep.empty())
            return "sweepkin-run: --restore puts back what a run to the trash moved; it goes "
                   "with --restore-parents and --quiet only";
    }
    if (a.toTrash && (preview || (a.level && *a.level == 0)))
        return "sweepkin-run: --to-trash moves what a run removes, and a listing run removes "
               "nothing; give it --level 1, 2 or 3";
    return {};
}

std::string KeepListHelp() {
    std::string help =
        "Keep list: the [Keep] section of " + SettingsPath() +
        " (Count=N, then Pattern1 to PatternN) holds the patterns every run keeps; without "
        "it, the default list:\n";
    for (const std::string& pattern : DefaultKeepPatterns())
        help.append("  ").append(pattern).append("\n");
    help.append(
        "The wizard writes the default list there at its first run; remove a line to drop a "
        "pattern, or set Count=0 to keep nothing.\n");
    return help;
}

}  // namespace sweepkin
