#include "app/command_line.h"

#include "engine/text.h"
#include "engine/translate.h"

namespace sweepkin {

WizardCommand ParseWizardCommandLine(std::span<const std::string_view> args) {
    WizardCommand command;
    for (const std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            command.action = WizardCommand::Action::ShowHelp;
        } else if (arg == "--version") {
            if (command.action != WizardCommand::Action::ShowHelp)
                command.action = WizardCommand::Action::ShowVersion;
        } else {
            // Escaped: the argument is shown on a terminal as it was typed, not acted on.
            return {WizardCommand::Action::Refuse,
                    FormatText(Translated("Wizard",
                                          "sweepkin: unknown argument '%1'; sweepkin takes only "
                                          "--help and --version (see sweepkin --help)"),
                               {Escaped(arg)})};
        }
    }
    return command;
}

std::string WizardHelp() {
    return std::string(Translated(
        "Wizard",
        "Usage: sweepkin [--help] [--version]\n"
        "Frees space on one drive by removing junk files: a wizard asks for the drive,\n"
        "the kinds of files (temporary, unneeded, installation files), how aggressive the\n"
        "run may be (level 0 only lists what would go) and what becomes of its report\n"
        "log, then walks the drive with a progress bar and Cancel and shows a summary.\n"
        "Its choices are kept in Sweepkin.ini in $XDG_CONFIG_HOME (by default ~/.config).\n"
        "\n"
        "  -h, --help     show this help and exit\n"
        "      --version  show the version and exit\n"
        "\n"
        "sweepkin-run does the same from a terminal or a timer; see sweepkin-run --help.\n"));
}

}  // namespace sweepkin
