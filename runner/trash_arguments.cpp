// The trash, keep and restore options of sweepkin-run, checked apart from the rest.
#include "config/choices.h"
#include "engine/keep_list.h"
#include "engine/translate.h"
#include "runner/arguments.h"

namespace sweepkin {
namespace {

std::string Refusal(std::string_view text, std::initializer_list<std::string_view> args = {}) {
    return ArgumentRefusal(text, args);
}

}  // namespace

std::string CheckTrashArguments(const RunnerArguments& a, bool preview) {
    for (const std::string& pattern : a.keep) {
        if (const std::string problem = KeepPatternProblem(pattern); !problem.empty())
            return Refusal(Translated("Runner", "bad value for --keep: '%1' (%2)"),
                           {pattern, problem});
    }
    if (a.restoreParents && !a.restore)
        return Refusal(Translated("Runner", "--restore-parents goes with --restore FILE"));
    if (a.restore) {
        // Putting back is no run: nothing of a run's choices applies to it.
        if (preview || a.drive || a.kinds || a.level || a.cleanDefault || a.report || a.server ||
            a.listDrives || a.mountTable || a.json || a.apply || a.toTrash || a.trashDays ||
            a.cacheDays || !a.keep.empty())
            return Refusal(Translated("Runner",
                                      "--restore puts back what a run to the trash moved; it goes "
                                      "with --restore-parents and --quiet only"));
    }
    // The trash age says what emptying the trash folders takes; a run that empties
    // none would drop it without a word.
    if (a.trashDays && ((a.cleanDefault && !*a.cleanDefault) || a.apply))
        return Refusal(Translated("Runner",
                                  "--trash-days says what emptying the trash folders takes, and "
                                  "--no-default and --apply empty none; leave it out"));
    if (a.cacheDays && ((a.cleanDefault && !*a.cleanDefault) || a.apply))
        return Refusal(Translated("Runner",
                                  "--cache-days says which cached files go with the default "
                                  "locations, and --no-default and --apply take none; leave it "
                                  "out"));
    if (a.toTrash && (preview || (a.level && *a.level == 0)))
        return Refusal(Translated("Runner",
                                  "--to-trash moves what a run removes, and a listing run removes "
                                  "nothing; give it --level 1, 2 or 3"));
    return {};
}

std::string KeepListHelp() {
    // Fixed words, not this machine's path: the manual page is made from --help.
    std::string help(
        Translated("Runner",
                   "Keep list: every run keeps what the patterns in the [Keep] section of\n"
                   "$XDG_CONFIG_HOME/Sweepkin.ini (by default ~/.config/Sweepkin.ini) match:\n"
                   "Count=N, then Pattern1 to PatternN. Without a Count, the default list:\n"));
    for (const std::string& pattern : DefaultKeepPatterns())
        help.append("  ").append(pattern).append("\n");
    help.append(
        Translated("Runner",
                   "The wizard writes the default list there; remove a PatternN line to drop that\n"
                   "pattern, or set Count=0 to keep nothing.\n"));
    return help;
}

}  // namespace sweepkin
