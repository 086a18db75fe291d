// zu-inspect as a user runs it: ranges and choices, previews, scans of damaged files, JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "loaded_plugin.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using zu::testing::pluginPath;
using zu::testing::run;
using zu::testing::ToolRun;

// ZU_INSPECT is a macro that gives the command that runs zu-inspect; the tests append arguments to
// it.
const std::string kInspect = ZU_INSPECT;

class Inspect : public zu::testing::ToolFolder {
protected:
    // A plug-in cut short (inside its code, whatever the size of its debugging information), a
    // sound file named like a plug-in, and a good plug-in.
    void makeCandidates() {
        // The scan tests below expect this truncated copy to end the child with a bus error rather
        // than be turned away by the loader.
        fs::copy_file(pluginPath("ZuOverdrive"), path("cut.so"));
        fs::resize_file(path("cut.so"), 20000);
        // Scans take files by their ".so" name, so this sound file becomes a candidate and must be
        // reported as not a shared library.
        zu::testing::writeSound(path("sound.so"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 10,
                                [](std::size_t, int) { return 0.0f; });
        // In a subfolder, to show that a folder scan descends into subfolders.
        fs::create_directory(path("sub"));
        fs::copy_file(pluginPath("ZuLoFi"), path("sub/ZuLoFi.so"));
    }
};

TEST_F(Inspect, ListsEachParametersRangeOrChoices) {
    // Each case pairs a plug-in with fragments of its report: a numeric range with its unit, or
    // the list of choices for a stepped parameter.
    const struct {
        std::string plugin;
        std::vector<std::string> lines;
    } cases[] = {
        {"ZuTremolo",
         {"\"4.00\"         \"Hz       \"    0.446770  0.01 to 20.00 Hz\n",
          "0.600000  0.00 to 100.00 %\n",
          "0.000000  SINE, TRI, SQUARE, SAW UP, SAW DOWN, EXP UP, EXP DOWN\n",
          "0.000000  Normal, Inverse\n"}},
        {"ZuOverdrive", {"0.000000  0 to 99\n", "1.000000  -120.000 to 0.000 dB\n"}},
        {"ZuLoFi", {"1.000000  2 to 16 Depth\n", "1.000000  100 to 40000 Hz\n", "No, Yes\n"}},
        // No texts of its own: its table's ranges and choices.
        {"ZuTarvel2",
         {"  5   \"\"             \"\"             \"\"             0.500000  0 to 2 \xC3\x97\n",
          "0.000000  Sine, Triangle, Square, Saw Up, Saw Down, Exp. Up, Exp. Down\n",
          "0.000000  1 to 1000 frames\n", "1.000000  0 to 100 %\n"}},
    };
    // Only the listed fragments are searched for, so the rest of the report can change without
    // failing these cases.
    for (const auto& c : cases) {
        const ToolRun r = run(kInspect + " " + pluginPath(c.plugin));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        for (const auto& line : c.lines)
            EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    }
}

TEST_F(Inspect, PreviewsValuesAndSaysWhatIsWrongWithThem) {
    // Values are given in the plug-in's unit (6Hz), as a choice in another case (exp up) and as a
    // normalised value after "norm:". The preview shows each one with its normalised value and the
    // plug-in's display text.
    ToolRun r = run(kInspect + " " + pluginPath("ZuTremolo") +
                    " --param Frequency=6Hz --param 'Tremolo=exp up' --param Depth=norm:0.25");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // "0.54" is matched as a prefix, leaving the digits after it free.
    EXPECT_NE(r.output.find("\nvalues\n  Frequency=6Hz            0.54"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("\"6.00 Hz\"\n  Tremolo=exp up           0.7"), std::string::npos);
    EXPECT_NE(r.output.find("\"EXP UP\"\n  Depth=norm:0.25          0.25        \"25.00%\"\n"),
              std::string::npos)
        << r.output;
    // Each bad assignment must end the tool with code 1 and exactly this one line: out of range,
    // wrong unit, unknown choice. For ZuTarvel2 the parameter is given by index 2 and named in the
    // message.
    const struct {
        std::string plugin, assignment, message;
    } errors[] = {
        {"ZuTremolo", "Frequency=25Hz",
         "zu-inspect: 'Frequency' takes a value from 0.01 to 20.00 Hz (or a normalised value from "
         "norm:0 to norm:1); '25Hz' is outside\n"},
        {"ZuTremolo", "Frequency=6dB", "zu-inspect: 'Frequency' is in Hz, not 'dB'\n"},
        {"ZuTremolo", "Tremolo=6",
         "zu-inspect: 'Tremolo' is one of SINE, TRI, SQUARE, SAW UP, "
         "SAW DOWN, EXP UP, EXP DOWN (or a normalised value from norm:0 to "
         "norm:1), not '6'\n"},
        {"ZuLoFi", "Bit=1bit", "zu-inspect: 'Bit' is in Depth, not 'bit'\n"},
        {"ZuLoFi", "Rate=50",
         "zu-inspect: 'Rate' takes a value from 100 to 40000 Hz (or a normalised value from "
         "norm:0 to norm:1); '50' is outside\n"},
        {"ZuTarvel2", "2=50%", "zu-inspect: 'Transpose' is in no unit, not '%'\n"},
        {"ZuTarvel2", "Threshold=0",
         "zu-inspect: 'Threshold' takes a value from 1 to 1000 frames (or a normalised value from "
         "norm:0 to norm:1); '0' is outside\n"},
    };
    for (const auto& e : errors) {
        r = run(kInspect + " " + pluginPath(e.plugin) + " --param " + e.assignment);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.output, e.message);
    }
}

TEST_F(Inspect, ADamagedFileIsOneLineInEveryToolAndAScanGoesOn) {
    makeCandidates();
    // Both tools must give the same wording, each prefixed with its own name.
    const std::string damaged = "'" + path("cut.so") + "' is damaged: bus error while loading\n";
    ToolRun r = run(kInspect + " " + path("cut.so"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "zu-inspect: " + damaged);
    // in.wav is a bare name that this test never creates, so only the exit code is checked; the
    // next run gives an existing sound file, so the damaged plug-in is what gets reported.
    r = run(std::string(ZU_RENDER) + " " + path("cut.so") + " in.wav out.wav");
    EXPECT_EQ(r.exitCode, 1);
    r = run(std::string(ZU_RENDER) + " " + path("cut.so") + " " + path("sound.so") + " " +
            path("out.wav"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "zu-render: " + damaged);

    // A scan of a folder plus one file prints one line per candidate and goes on past failures;
    // the two failed files make the exit code 1 even though two files load.
    r = run(kInspect + " " + dir.string() + " " + pluginPath("ZuTremolo"));
    EXPECT_EQ(r.exitCode, 1);
    // The folder's files come sorted (cut.so, sound.so, then sub/ZuLoFi.so), followed by the file
    // named on the command line.
    EXPECT_EQ(r.output, path("cut.so") + ": damaged: bus error while loading\n" + path("sound.so") +
                            ": is not a plug-in (not a shared library at all)\n" +
                            path("sub/ZuLoFi.so") +
                            ": ok, \"ZuLF\", 3 parameters, 16 programs, 2 in, 2 out\n" +
                            pluginPath("ZuTremolo") +
                            ": ok, \"ZuTr\", 4 parameters, 16 programs, 2 in, 2 out\n");

    // The JSON form opens an array with one object per file. A failed file carries loaded false
    // and the error text without the path prefix.
    r = run(kInspect + " --json " + dir.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output.substr(0, 2), "[\n");
    EXPECT_NE(r.output.find("{\"path\": \"" + path("cut.so") +
                            "\", \"loaded\": false, \"error\": \"damaged: bus error while "
                            "loading\"}"),
              std::string::npos)
        << r.output;
    // A loaded file's object carries the same counts as its line in the text report.
    EXPECT_NE(r.output.find("{\"path\": \"" + path("sub/ZuLoFi.so") +
                            "\", \"loaded\": true, \"uniqueId\": 1179415898, \"uniqueIdText\": "
                            "\"ZuLF\", \"parameters\": 3, \"programs\": 16, \"inputs\": 2, "
                            "\"outputs\": 2, \"editor\": false}"),
              std::string::npos)
        << r.output;
}

TEST_F(Inspect, AFileOfAnotherKindIsNamedInPlainWordsByEveryTool) {
    // Only the leading bytes differ between the files; zeros pad each one out to 4096 bytes.
    const auto write = [&](const std::string& name, std::string bytes) {
        bytes.resize(4096, '\0');
        std::FILE* f = std::fopen(path(name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    write("windows.dll", "MZ\x90");
    // The literal is split after \x7f because a hex escape takes every hex digit that follows, and
    // "E" is one; joined, the escape would swallow it.
    write("elf32.so", std::string("\x7f"
                                  "ELF\x01\x01\x01",
                                  7));
    write("notes.so", "some notes, not a program");
    const struct {
        std::string file, says;
    } cases[] = {
        {"windows.dll", "is a Windows plug-in (DLL): this host loads Linux ones (.so)"},
        {"elf32.so", "is a 32-bit plug-in: this host is 64-bit (use the tools of a 32-bit build)"},
        {"notes.so", "is not a plug-in (not a shared library at all)"},
    };
    // An existing input sound leaves the plug-in as the only reason the render can fail.
    zu::testing::writeSound(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 10,
                            [](std::size_t, int) { return 0.0f; });
    for (const auto& c : cases)
        for (const std::string& command :
             {kInspect + " " + path(c.file), std::string(ZU_RENDER) + " " + path(c.file) + " " +
                                                 path("in.wav") + " " + path("out.wav")}) {
            const ToolRun r = run(command);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_NE(r.output.find("'" + path(c.file) + "' " + c.says + "\n"), std::string::npos)
                << r.output;
            // No loader text mentioning "ELF" may leak through; each kind of file is named only in
            // the plain words above.
            EXPECT_EQ(r.output.find("ELF"), std::string::npos) << r.output;
        }
}

TEST_F(Inspect, ScanReadsVstPath) {
    fs::copy_file(pluginPath("ZuTremolo"), path("ZuTremolo.so"));
    // HOME points to a missing folder and VST_PATH starts with one, so every candidate comes from
    // dir; the scan skips the missing folders rather than failing on them.
    const ToolRun r = run("HOME=" + path("nohome") + " VST_PATH=" + path("none") + ":" +
                          dir.string() + " " + kInspect + " --scan");
    EXPECT_NE(r.output.find(path("ZuTremolo.so") + ": ok, \"ZuTr\""), std::string::npos)
        << r.output;
}

TEST_F(Inspect, WritesTheReportAsJson) {
    const ToolRun r = run(kInspect + " --json " + pluginPath("ZuTremolo") + " --param Tremolo=tri");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The fragments cover the unique id with its text form, the flag names, one full parameter
    // object with its parsed range, the start of the choice and program lists, and the preview of
    // the --param given.
    for (const std::string expected :
         {"\"uniqueId\": 1918137690,\n  \"uniqueIdText\": \"ZuTr\"",
          "\"flags\": [\"HasVu\", \"CanMono\", \"CanReplacing\"]",
          "{\"index\": 0, \"name\": \"Frequency\", \"display\": \"4.00\", \"label\": \"Hz       "
          "\", \"value\": 0.446770012, \"range\": {\"kind\": \"numbers\", \"lowest\": \"0.01\", "
          "\"highest\": \"20.00\", \"unit\": \"Hz\"}}",
          "{\"text\": \"SINE\", \"value\": ", "\"programs\": [\"Init\", ",
          "\"previews\": [{\"given\": \"Tremolo=tri\", \"index\": 2, \"value\": "})
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output;
}

} // namespace
