/*
 * The child's side of the line protocol. Steps, failures, notes, skips and input changes each go
 * to the parent at once as a single line, while counts build up in a map and go out just ahead of
 * the next step line.
 */
#include "case_context.h"

#include <algorithm>

namespace zu::validate {

namespace {

// One line: the protocol is line-based.
std::string oneLine(std::string text) {
    // A newline inside a message would split it into two protocol lines.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

} // namespace

CaseContext::CaseContext(host::ChildPipe& pipe, const Options& options,
                         const std::string& pluginPath, const std::string& pluginUri,
                         std::uint32_t caseSeed)
    : options(options), pluginPath(pluginPath), pluginUri(pluginUri), random(caseSeed), pipe(pipe) {
}

void CaseContext::step(const std::string& what) {
    for (const auto& [figure, n] : counts)
        pipe.write("count " + figure + " " + std::to_string(n) + "\n");
    // Cleared so that counts already sent are not sent again with a later step.
    counts.clear();
    pipe.write("step " + oneLine(what) + "\n");
}

void CaseContext::fail(const std::string& why) {
    // Kept here as well as sent, so that failures() can tell the case's own code how many checks
    // failed.
    ++failed;
    pipe.write("fail " + oneLine(why) + "\n");
}

void CaseContext::note(const std::string& what) {
    pipe.write("note " + oneLine(what) + "\n");
}

void CaseContext::skip(const std::string& why) {
    pipe.write("skip " + oneLine(why) + "\n");
}

void CaseContext::hostileInput(bool hostile) {
    pipe.write(hostile ? "input hostile\n" : "input usual\n");
}

void CaseContext::count(const char* figure, long long n) {
    counts[figure] += n;
}

int CaseContext::scaled(int atTen) const {
    // Integer arithmetic: 105 at strictness 5 gives 52, 50 at strictness 1 gives 5, and anything
    // under 10 at strictness 1 gives 0, which the max raises to 1.
    return std::max(1, atTen * options.strictness / 10);
}

} // namespace zu::validate
