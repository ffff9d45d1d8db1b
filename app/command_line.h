// What the wizard makes of its command line, decided before Qt starts so that --help
// and --version work without a display. The wizard takes no choices on its command
// line (sweepkin-run does, from a terminal); anything it does not know is refused
// rather than ignored, so that a mistyped option never starts a wizard silently.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sweepkin {

struct WizardCommand {
    enum class Action { RunWizard, ShowHelp, ShowVersion, Refuse };
    Action action = Action::RunWizard;
    std::string refusal;  // for Refuse: the message, one line, in the user's language
};

// `args` without the program's name.
WizardCommand ParseWizardCommandLine(std::span<const std::string_view> args);

// The --help text, in the user's language, ending in a line feed.
std::string WizardHelp();

}  // namespace sweepkin
