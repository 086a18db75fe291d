/*
 * Builds the measurement rows for each plug-in. steadyRows gives one set of settings through
 * processReplacing on five inputs, each also marked for a worst-block run, plus the sine through
 * process, at every block size; each plug-in's own function then appends its costly rows, which
 * run only at kTargetBlock. rowsFor chooses the list by plug-in name, and ourPlugins lists the
 * names it knows.
 */
#include "plugin_rows.h"

#include <cstdio>

namespace zu::bench {

namespace {

// A costly row runs through processReplacing at kTargetBlock only; no worst-block flag is given
// for it.
Row costly(const std::string& label, const std::vector<std::string>& settings,
           Input input = Input::Sine, const std::string& everyCall = {}) {
    return {label, settings, everyCall, input, false, {kTargetBlock}};
}

// Formats a normalised setting with six decimals: setting("Stereo", 1.0) gives
// "Stereo=norm:1.000000".
std::string setting(const std::string& name, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%s=norm:%.6f", name.c_str(), value);
    return text;
}

std::vector<Row> tremoloRows() {
    const std::vector<std::string> musical = {"Frequency=norm:0.45", "Depth=norm:0.6"};
    std::vector<Row> rows = steadyRows("sine shape, 4 Hz, depth 0.6", musical, kBlocks);
    const char* shapes[] = {"SINE", "TRI", "SQUARE", "SAW UP", "SAW DOWN", "EXP UP", "EXP DOWN"};
    for (int shape = 0; shape < 7; ++shape)
        for (int inverse = 0; inverse < 2; ++inverse) {
            std::vector<std::string> settings = musical;
            // The middle of the shape's and the mode's range of values.
            settings.push_back(setting("Tremolo", (shape + 0.5) / (7 * 0.999)));
            settings.push_back(setting("Stereo", inverse ? 1.0 : 0.0));
            rows.push_back(costly(std::string(shapes[shape]) + (inverse ? ", inverse" : ", normal"),
                                  settings));
        }
    return rows;
}

std::vector<Row> lofiRows() {
    const std::vector<std::string> musical = {"Bit=norm:0.5", "Rate=norm:0.25",
                                              "Interpolate=norm:1"};
    std::vector<Row> rows = steadyRows("9 bits, 10075 Hz, interpolated", musical, kBlocks);
    // The two ends of the Rate range, each with interpolation off and on, make four rows; the
    // labels name each rate by its end.
    for (const char* rate : {"0", "1"})
        for (const char* lerp : {"0", "1"})
            rows.push_back(costly(std::string(rate[0] == '0' ? "100 Hz" : "40000 Hz") +
                                      (lerp[0] == '0' ? ", held" : ", interpolated"),
                                  {"Bit=norm:0.5", std::string("Rate=norm:") + rate,
                                   std::string("Interpolate=norm:") + lerp}));
    return rows;
}

// The wave changer gives the host no parameter names: its settings go by index.
std::vector<Row> tarvelRows() {
    // Sine shape, no distortion, transpose 0, threshold 1 sample, all wet, unity gain.
    const std::vector<std::string> plain = {"0=norm:0", "1=norm:0", "2=norm:0",
                                            "3=norm:0", "4=norm:1", "5=norm:0.5"};
    std::vector<Row> rows = steadyRows("sine shape, threshold 1, all wet", plain, kBlocks);
    std::vector<std::string> octaves = plain;
    // Appended after plain's own value for index 2; the settings are applied in list order, so
    // this one comes later.
    octaves.push_back("2=norm:1");
    rows.push_back(costly("transpose 100", octaves));
    // The same settings again, on noise instead of the sine.
    rows.push_back(costly("transpose 100", octaves, Input::Noise));
    octaves.push_back("1=norm:0.5");
    rows.push_back(costly("transpose 100, distortion 50 %", octaves));
    return rows;
}

std::vector<Row> overdriveRows() {
    const std::vector<std::string> musical = {"Drive=norm:0.7", "Depth=norm:0.6",
                                              "Volume=norm:0.8"};
    std::vector<Row> rows = steadyRows("drive 0.7, depth 0.6, volume 0.8", musical, kBlocks);
    // Every call rebuilds the curve.
    rows.push_back(costly("after a drive change", musical, Input::Sine, "Drive=norm:0.7"));
    return rows;
}

} // namespace

std::vector<Row> steadyRows(const std::string& label, const std::vector<std::string>& settings,
                            const std::vector<VstInt32>& blocks) {
    std::vector<Row> rows;
    // Each of the five inputs through processReplacing, with its worst-block run requested.
    for (Input input : {Input::Sine, Input::Noise, Input::Denormal, Input::Silence, Input::DrumBus})
        rows.push_back({label, settings, {}, input, false, blocks, true});
    // The sine through process (adding true), without a worst-block run.
    rows.push_back({label, settings, {}, Input::Sine, true, blocks});
    return rows;
}

std::vector<Row> rowsFor(const std::string& plugin) {
    if (plugin == "ZuTremolo") return tremoloRows();
    if (plugin == "ZuOverdrive") return overdriveRows();
    if (plugin == "ZuLoFi") return lofiRows();
    if (plugin == "ZuTarvel2") return tarvelRows();
    return {};
}

const std::vector<std::string>& ourPlugins() {
    static const std::vector<std::string> names = {"ZuTremolo", "ZuOverdrive", "ZuLoFi",
                                                   "ZuTarvel2"};
    return names;
}

} // namespace zu::bench
