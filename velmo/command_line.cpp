#include "velmo/command_line.h"

#include "velmo/platform_names.h"

namespace velmo {
namespace {

CommandLineOutcome stop(int code, std::string message) {
    CommandLineOutcome out;
    out.exitCode = code;
    out.message = std::move(message);
    return out;
}

struct Option {
    std::string name;
    std::string value;
};

// Splits "name", "name:value" or "name=value"; a separator with nothing after
// it takes the next argument (when there is one) as the value.
Option splitOption(std::string_view text, std::span<const char* const> args, size_t& index) {
    size_t sep = text.find_first_of(":=");
    if (sep == std::string_view::npos) return {std::string(text), {}};
    Option opt{std::string(text.substr(0, sep)), std::string(text.substr(sep + 1))};
    if (opt.value.empty() && index + 1 < args.size()) opt.value = args[++index];
    return opt;
}

}  // namespace

std::string_view usageText() {
    return "Runner for korri PC games.\n"
           "\n"
           "Usage:\n"
           "  velmo your_game.so|dll|dylib\n";
}

CommandLineOutcome parseCommandLine(std::span<const char* const> args, const char* envLogMode) {
    RunOptions options;
    if (envLogMode) options.logMode = envLogMode;
    bool havePath = false;

    // Returns false (and fills out) when the option ends the run.
    auto apply = [&](const Option& opt, CommandLineOutcome& out) {
        if (opt.name == "h" || opt.name == "help") {
            out = stop(0, std::string(usageText()));
            return false;
        }
        if (opt.name == "logMode") {
            options.logMode = opt.value;
            return true;
        }
        out = stop(1, "Unrecognised option '" + opt.name + "'\n" + std::string(usageText()));
        return false;
    };

    for (size_t i = 1; i < args.size(); ++i) {
        std::string_view arg = args[i] ? args[i] : "";
        CommandLineOutcome out;
        if (arg.size() > 2 && arg.starts_with("--")) {
            if (!apply(splitOption(arg.substr(2), args, i), out)) return out;
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-') {
            // A run of one-letter options; a separator gives the last one a value.
            std::string_view run = arg.substr(1);
            for (size_t k = 0; k < run.size(); ++k) {
                Option opt;
                if (k + 1 < run.size() && (run[k + 1] == ':' || run[k + 1] == '=')) {
                    opt = splitOption(run.substr(k), args, i);
                    k = run.size();
                } else {
                    opt.name = std::string(1, run[k]);
                }
                if (!apply(opt, out)) return out;
            }
        } else {
            // A bare "-" or "--" is taken as a positional argument.
            if (havePath) return stop(1, "Too many arguments.\n" + std::string(usageText()));
            options.gamePath = std::string(arg);
            havePath = true;
        }
    }

    if (options.logMode != "console" && options.logMode != "file")
        return stop(1, "Unknown log mode '" + options.logMode + "'\n");
    if (options.gamePath.empty()) options.gamePath = kDefaultGamePath;
    CommandLineOutcome out;
    out.run = true;
    out.options = std::move(options);
    return out;
}

}  // namespace velmo
