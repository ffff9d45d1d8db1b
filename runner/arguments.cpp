#include "runner/arguments.h"

#include <algorithm>

#include "config/choices.h"
#include "engine/runner_options.h"
#include "engine/text.h"

namespace sweepkin {
namespace {

// Each kind once: a kind named twice is a slip the run would not show.
std::optional<Kinds> ParseKinds(std::string_view list) {
    Kinds kinds;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view kind = list.substr(0, comma);
        bool* chosen = kind == "temporary"      ? &kinds.temporary
                       : kind == "unneeded"     ? &kinds.unneeded
                       : kind == "installation" ? &kinds.installation
                                                : nullptr;
        if (chosen == nullptr || *chosen) return std::nullopt;
        *chosen = true;
        if (comma == std::string_view::npos) return kinds;
        list.remove_prefix(comma + 1);
    }
}

std::optional<ReportMode> ParseReport(std::string_view mode) {
    if (mode == "disabled") return ReportMode::Disabled;
    if (mode == "create") return ReportMode::Create;
    if (mode == "view") return ReportMode::View;
    return std::nullopt;
}

std::string Refusal(std::string_view text, std::initializer_list<std::string_view> args = {}) {
    return ArgumentRefusal(text, args);
}

std::string BadValue(std::string_view option, std::string_view value, std::string_view expected) {
    return Refusal(Translated("Runner", "bad value for %1: '%2' (expected %3)"),
                   {option, value, expected});
}

}  // namespace

std::string ArgumentRefusal(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string escaped[9];
    std::string_view views[9];
    std::size_t count = 0;
    for (const std::string_view arg : args) {
        if (count == 9) break;
        escaped[count] = Escaped(arg);
        views[count] = escaped[count];
        ++count;
    }
    return "sweepkin-run: " + FormatText(text, std::span<const std::string_view>(views, count));
}

OptionWord SplitOption(std::string_view word) {
    const std::size_t equals = word.find('=');
    if (!word.starts_with("--") || equals == std::string_view::npos) return {word, std::nullopt};
    return {word.substr(0, equals), word.substr(equals + 1)};
}

ParsedArguments ParseRunnerArguments(const std::vector<std::string_view>& args) {
    ParsedArguments parsed;
    RunnerArguments& out = parsed.arguments;
    bool preview = false;
    // Every option once but a repeatable one (--keep): a second value would silently
    // win, a second switch does nothing.
    std::vector<std::string_view> given;
    for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
        // Named copies, not a structured binding: clang-tidy's clang 14 cannot take a
        // binding into a lambda.
        const OptionWord split = SplitOption(args[i]);
        const std::string_view option = split.name;
        const std::optional<std::string_view> inlineValue = split.value;
        const auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            parsed.error = Refusal(Translated("Runner", "%1 needs a value"), {option});
            return std::nullopt;
        };
        const RunnerOption* known = FindRunnerOption(option, kRunMode);
        if (inlineValue && (known == nullptr || !known->TakesValue())) {
            parsed.error = Refusal(Translated("Runner", "%1 takes no value"), {option});
            break;
        }
        if (known == nullptr) {
            parsed.error = Refusal(Translated("Runner", "unknown option '%1'"), {option});
            break;
        }
        if (known->id == RunnerOptionId::Default || known->id == RunnerOptionId::NoDefault) {
            const std::string_view other =
                RunnerOptionName(known->id == RunnerOptionId::Default ? RunnerOptionId::NoDefault
                                                                      : RunnerOptionId::Default);
            if (std::find(given.begin(), given.end(), other) != given.end()) {
                parsed.error = Refusal(Translated("Runner",
                                                  "--default and --no-default contradict each "
                                                  "other; give one of them"));
                break;
            }
        }
        if (!known->repeatable) {
            if (std::find(given.begin(), given.end(), option) != given.end()) {
                parsed.error =
                    Refusal(Translated("Runner", "%1 is given twice; give it once"), {option});
                break;
            }
            given.push_back(option);
        }
        switch (known->id) {
            case RunnerOptionId::Drive:
                if (auto v = value()) out.drive = std::string(*v);
                break;
            case RunnerOptionId::Kinds:
                if (auto v = value()) {
                    out.kinds = ParseKinds(*v);
                    if (!out.kinds)
                        parsed.error = BadValue(option, *v,
                                                Translated("Runner",
                                                           "a comma list of temporary, unneeded, "
                                                           "installation, each once"));
                }
                break;
            case RunnerOptionId::Level:
                if (auto v = value()) {
                    if (v->size() == 1 && (*v)[0] >= '0' && (*v)[0] <= '3')
                        out.level = (*v)[0] - '0';
                    else
                        parsed.error = BadValue(option, *v, Translated("Runner", "0, 1, 2 or 3"));
                }
                break;
            case RunnerOptionId::Preview:
                preview = true;
                break;
            case RunnerOptionId::Default:
                out.cleanDefault = true;
                break;
            case RunnerOptionId::NoDefault:
                out.cleanDefault = false;
                break;
            case RunnerOptionId::Report:
                if (auto v = value()) {
                    out.report = ParseReport(*v);
                    if (!out.report)
                        parsed.error =
                            BadValue(option, *v, Translated("Runner", "disabled, create or view"));
                }
                break;
            case RunnerOptionId::MountTable:
                if (auto v = value()) out.mountTable = std::string(*v);
                break;
            case RunnerOptionId::Json:
                if (auto v = value()) out.json = std::string(*v);
                break;
            case RunnerOptionId::Metrics:
                if (auto v = value()) out.metrics = std::string(*v);
                break;
            case RunnerOptionId::Apply:
                if (auto v = value()) out.apply = std::string(*v);
                break;
            case RunnerOptionId::ToTrash:
                out.toTrash = true;
                break;
            case RunnerOptionId::TrashDays:
            case RunnerOptionId::CacheDays: {
                const bool trash = known->id == RunnerOptionId::TrashDays;
                const int most = trash ? kMostTrashDays : kMostCacheDays;
                if (auto v = value()) {
                    int days = 0;
                    bool digits = !v->empty() && v->size() <= 4;
                    for (const char c : *v) {
                        digits = digits && c >= '0' && c <= '9';
                        if (digits) days = days * 10 + (c - '0');
                    }
                    if (digits && days <= most)
                        (trash ? out.trashDays : out.cacheDays) = days;
                    else
                        parsed.error = BadValue(
                            option, *v,
                            FormatText(Translated("Runner", "a whole number of days from 0 to %1"),
                                       {std::to_string(most)}));
                }
                break;
            }
            case RunnerOptionId::Keep:
                if (auto v = value()) out.keep.emplace_back(*v);
                break;
            case RunnerOptionId::Restore:
                if (auto v = value()) out.restore = std::string(*v);
                break;
            case RunnerOptionId::RestoreParents:
                out.restoreParents = true;
                break;
            case RunnerOptionId::Server:
                out.server = true;
                break;
            case RunnerOptionId::Quiet:
                out.quiet = true;
                break;
            case RunnerOptionId::ListDrives:
                out.listDrives = true;
                break;
            case RunnerOptionId::Help:
                out.help = true;
                break;
            case RunnerOptionId::Version:
                out.version = true;
                break;
            // Options of the other modes, which a run does not find.
            case RunnerOptionId::Schedule:
            case RunnerOptionId::KeepFile:
                break;
        }
    }
    if (parsed.error.empty()) parsed.error = CheckTrashArguments(out, preview);
    // A listing run never turns into a removing one by the order of its options.
    if (parsed.error.empty() && preview) {
        if (out.level && *out.level != 0)
            parsed.error =
                Refusal(Translated("Runner", "--preview only lists; it cannot go with --level %1"),
                        {std::to_string(*out.level)});
        else
            out.level = 0;
    }
    // Applying a plan cleans what the plan lists, with the kinds its listing chose, at
    // a removing level the user names; it lists nothing and empties no default folder.
    if (parsed.error.empty() && out.apply) {
        if (preview || !out.level || *out.level == 0)
            parsed.error =
                Refusal(Translated("Runner", "--apply removes; give it --level 1, 2 or 3"));
        else if (out.kinds || out.cleanDefault)
            parsed.error = Refusal(
                Translated("Runner",
                           "--apply takes the kinds of the listing it applies and empties no "
                           "default location; leave out --kinds, --default and --no-default"));
    }
    return parsed;
}

std::string RunnerMessage(std::string_view text, std::initializer_list<std::string_view> args) {
    return "sweepkin-run: " + FormatText(text, args);
}

std::string QuotedPath(std::string_view path) {
    std::string quoted = "'";
    AppendEscaped(quoted, path);
    quoted += '\'';
    return quoted;
}

}  // namespace sweepkin
