// LV2 ports: each symbol a valid C identifier and unique, each port an input or an output of a
// type the validator knows, control ranges in order with the default and the scale points
// inside them, at most one latency port (a control output), and its value after run(0) and one
// block finite and not negative.
#include <cmath>
#include <set>

#include "cases.h"
#include "lv2_plugin.h"

namespace zu::validate {

namespace {

// Accepts only ASCII letters, digits and underscores, with a first character that is not a digit:
// "gain_2" passes, while "2gain", "gain-2" and the empty string fail.
bool validSymbol(const std::string& symbol) {
    // The cast to unsigned char keeps a negative char, such as a byte of a UTF-8 symbol, from
    // reaching isdigit and isalnum, which take only unsigned char values or EOF.
    if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0]))) return false;
    for (const char c : symbol)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// A NaN minimum or maximum stands for a bound the port does not give. For a port with minimum 0,
// maximum 1 and default 1.5, this reports "default 1.5 outside 0 .. 1".
void checkRange(CaseContext& context, const Lv2Port& p, const std::string& name) {
    const bool ranged = !std::isnan(p.minimum) && !std::isnan(p.maximum);
    if (ranged && p.minimum > p.maximum)
        context.fail(name + ": minimum " + valueText(p.minimum) + " above maximum " +
                     valueText(p.maximum));
    // With either bound missing, neither the default nor the scale points are checked, not even
    // against the one bound that is given.
    if (!ranged) return;
    const std::string range = valueText(p.minimum) + " .. " + valueText(p.maximum);
    // The comparisons are inclusive, so a default equal to either end passes; a NaN default is
    // skipped.
    if (!std::isnan(p.defaultValue) && (p.defaultValue < p.minimum || p.defaultValue > p.maximum))
        context.fail(name + ": default " + valueText(p.defaultValue) + " outside " + range);
    // Each scale point outside the range is reported on its own.
    for (const float point : p.scalePoints)
        if (point < p.minimum || point > p.maximum)
            context.fail(name + ": scale point " + valueText(point) + " outside " + range);
}

} // namespace

void lv2PortsCase(CaseContext& context) {
    Lv2Plugin plugin(context);
    context.step("the ports' data");
    // insert returns false in .second when the symbol is already in the set, which is how a
    // duplicate is found. Invalid symbols are inserted too.
    std::set<std::string> symbols;
    int latencyPorts = 0;
    for (const Lv2Port& p : plugin.ports) {
        // Prefixes every failure for this port, e.g. "port 3 (gain)".
        const std::string name = "port " + std::to_string(p.index) + " (" + p.symbol + ")";
        if (!validSymbol(p.symbol)) context.fail(name + ": the symbol is no C identifier");
        if (!symbols.insert(p.symbol).second) context.fail(name + ": the symbol is used twice");
        // Equality catches both a port that is both input and output and a port that is neither.
        if (p.input == p.output) context.fail(name + ": not exactly one of input and output");
        if (p.type == Lv2Port::Type::unknown && !p.optional)
            context.fail(name + ": a type the validator cannot connect (audio, control, CV, "
                                "atom), and not optional");
        if (p.type == Lv2Port::Type::control) checkRange(context, p, name);
        // Counted whatever the port's type, so a wrongly typed latency port still counts toward
        // the limit of one.
        if (p.reportsLatency) {
            ++latencyPorts;
            if (p.type != Lv2Port::Type::control || !p.output)
                context.fail(name + ": reports the latency but is no control output");
        }
    }
    if (latencyPorts > 1)
        context.fail(std::to_string(latencyPorts) + " ports report the latency; at most one may");

    context.step("the control outputs after run(0) and after a block");
    // One instance at 44100 Hz with a largest block of 512 frames serves both passes below.
    Lv2Instance instance(plugin, 44100.0, 512);
    Channels in(plugin.audioInputs, 512);
    Channels out(plugin.audioOutputs, 512);
    instance.connect(in.at(0), out.at(0));
    instance.activate();
    // The first pass runs zero frames and the second runs a full block. Both reuse the same
    // activated instance, in that order.
    for (const std::uint32_t frames : {0u, 512u}) {
        instance.prepare();
        instance.run(frames);
        instance.answerWork();
        const std::string after = frames == 0 ? "run(0)" : "a block of 512 frames";
        if (const std::string symbol = instance.nonFiniteControlOutput(); !symbol.empty())
            context.fail("control output " + symbol + " not finite after " + after);
        // Only control ports are read from controls; a latency port of another type has already
        // failed above. A NaN latency compares false here and is not reported by this test.
        for (const Lv2Port& p : plugin.ports)
            if (p.reportsLatency && p.type == Lv2Port::Type::control &&
                instance.controls[p.index] < 0.0f)
                context.fail("latency " + valueText(instance.controls[p.index]) + " after " +
                             after);
    }
}

} // namespace zu::validate
