// The command lines of the tools and the conventions they share: options with and without a
// value, -h/--help, --version, and the exit codes (0 done, 1 runtime error, 2 usage error).
#pragma once

#include <charconv>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "host_error.h"

namespace zu::host {

// A command line the tool cannot take (exit 2, with the usage line).
class UsageError : public HostError {
public:
    using HostError::HostError;
};

struct OptionSpec {
    OptionSpec(std::string longName, bool value = true, std::string shortForm = {})
        : name(std::move(longName)), takesValue(value), shortName(std::move(shortForm)) {}

    std::string name;      // "--block"
    bool takesValue;       // false for a flag
    std::string shortName; // "-b", or empty
};

struct CommandLine {
    std::vector<std::pair<std::string, std::string>> options; // long name and value, in order
    std::vector<std::string> positional;

    bool has(const std::string& name) const;
    // The values given for the option, in order.
    std::vector<std::string> all(const std::string& name) const;
};

// Options are "--name VALUE", "--name=VALUE", "-s VALUE" or flags; "--" ends them. An option
// must be one of `known` ("-h", "--help" and "--version" are always known). Throws UsageError
// for an unknown option (naming the known ones) or one without its value.
CommandLine splitCommandLine(int argc, char** argv, const std::vector<OptionSpec>& known);

struct ToolInfo {
    std::string name;  // "zu-render"
    std::string usage; // the help text; its first line starts with "usage: "
    std::vector<OptionSpec> options;
};

// Runs `body` under the shared conventions and returns the process's exit code: -h/--help print
// the usage to stdout (0), --version prints the name and version (0); a UsageError prints one
// line, the usage line and a hint to stderr (2); any other HostError prints one line (1).
// Otherwise the body's own result.
int runTool(const ToolInfo& tool, int argc, char** argv,
            const std::function<int(const CommandLine&)>& body);

// The value of an option as a number; throws UsageError naming the option.
template <class Number> Number numberOf(const std::string& option, const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || p != end)
        throw UsageError(
            option + (std::is_integral_v<Number> ? " takes a whole number" : " takes a number") +
            ", not '" + text + "'");
    return value;
}

// The tools' version, "1.0.0".
const char* toolsVersion();

} // namespace zu::host
