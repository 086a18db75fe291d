/*
 * Splits argv into options and positional arguments against each tool's OptionSpec list; runTool
 * then handles --help and --version itself and turns the exception types into exit codes. Options
 * are stored by long name, so a tool asks has("--block") whatever form was typed.
 */
#include "command_line.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace zu::host {

namespace {

const OptionSpec kHelp{"--help", false, "-h"};
const OptionSpec kVersion{"--version", false, ""};

// The tool's own specs are searched first, so one of them named "-h" takes the place of the
// built-in help.
const OptionSpec* find(const std::vector<OptionSpec>& known, const std::string& arg) {
    for (const OptionSpec& spec : known)
        if (spec.name == arg || (!spec.shortName.empty() && spec.shortName == arg)) return &spec;
    if (arg == kHelp.name || arg == kHelp.shortName) return &kHelp;
    if (arg == kVersion.name) return &kVersion;
    return nullptr;
}

std::string knownNames(const std::vector<OptionSpec>& known) {
    std::string names;
    for (const OptionSpec& spec : known)
        names += spec.name + ", ";
    return names + "--help, --version";
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

} // namespace

bool CommandLine::has(const std::string& name) const {
    return std::any_of(options.begin(), options.end(),
                       [&](const auto& option) { return option.first == name; });
}

std::vector<std::string> CommandLine::all(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [option, value] : options)
        if (option == name) values.push_back(value);
    return values;
}

CommandLine splitCommandLine(int argc, char** argv, const std::vector<OptionSpec>& known) {
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A lone "-" and every argument after "--" are positional.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            line.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string value;
        bool valueAttached = false;
        // Only long options take "=": "--block=512" splits into "--block" and "512", while
        // "-b=512" stays whole and is looked up under that name.
        if (const auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != arg.npos) {
            value = arg.substr(equals + 1);
            arg.erase(equals);
            valueAttached = true;
        }
        const OptionSpec* spec = find(known, arg);
        if (spec == nullptr)
            throw UsageError("unknown option '" + arg + "' (the options are " + knownNames(known) +
                             ")");
        if (!spec->takesValue) {
            if (valueAttached) throw UsageError(spec->name + " takes no value");
        } else if (!valueAttached) {
            if (i + 1 >= argc) throw UsageError(arg + " needs a value");
            // The next argument is taken as the value even when it starts with "-", so "--gain -3"
            // works.
            value = argv[++i];
        }
        line.options.emplace_back(spec->name, value);
    }
    return line;
}

int runTool(const ToolInfo& tool, int argc, char** argv,
            const std::function<int(const CommandLine&)>& body) {
    try {
        const CommandLine line = splitCommandLine(argc, argv, tool.options);
        // Help wins over version when both are given, and neither runs the body.
        if (line.has(kHelp.name)) {
            std::fputs(tool.usage.c_str(), stdout);
            return 0;
        }
        if (line.has(kVersion.name)) {
            std::printf("%s %s\n", tool.name.c_str(), toolsVersion());
            return 0;
        }
        return body(line);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\n%s\nTry '%s --help' for more.\n", tool.name.c_str(), e.what(),
                     firstLine(tool.usage).c_str(), tool.name.c_str());
        return 2;
    } catch (const HostError& e) {
        std::fprintf(stderr, "%s: %s\n", tool.name.c_str(), e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool.name.c_str(), e.what());
        return 1;
    }
}

const char* toolsVersion() {
    return ZU_VERSION;
}

} // namespace zu::host
