/*
 * Tests the demo tool's parts and the tool as a whole: reading plan files, the generated sounds,
 * choosing the zoomed stretch, and running the ZU_DEMO program on a plan to check the WAV and PNG
 * files it writes. The Demo fixture gives each test a fresh directory with a plans folder. Tests
 * write plans there, pass the output, plugin and plans directories to the program in that order,
 * and check its exit status before reading its files back.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "audio_file.h"
#include "plan.h"
#include "sounds.h"
#include "waveform_picture.h"
#include "zoom_span.h"

namespace {

namespace fs = std::filesystem;

class Demo : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep concurrent runs and different tests from sharing, and
        // so clearing, one directory.
        dir = fs::temp_directory_path() /
              ("zu-demo-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "plans");
    }
    void TearDown() override { fs::remove_all(dir); }
    void writePlan(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(dir / "plans" / name) << text;
    }
    fs::path dir;
};

TEST_F(Demo, PlansListRenderingsWithSettingsAndPrograms) {
    // Comment and blank lines are skipped and a trailing "# ..." is dropped. The plugin comes from
    // the file name before ".plan". Settings stay as written, in order, whether keyed by a name or
    // a number.
    writePlan("ZuOverdrive.plan", "# comment\n\nsine-sweep  hot  program=3 Drive=1 2=0.5 # tail\n");
    const auto plan = zu::demo::readPlan((dir / "plans" / "ZuOverdrive.plan").string());
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].plugin, "ZuOverdrive");
    EXPECT_EQ(plan[0].sound, "sine-sweep");
    EXPECT_EQ(plan[0].label, "hot");
    EXPECT_EQ(plan[0].program, 3);
    EXPECT_EQ(plan[0].settings, (std::vector<std::string>{"Drive=1", "2=0.5"}));

    // A line with a sound but no label must be rejected.
    writePlan("Bad.plan", "sine-sweep\n");
    EXPECT_THROW(zu::demo::readPlan((dir / "plans" / "Bad.plan").string()), std::runtime_error);
}

TEST_F(Demo, SoundsAreAudibleAndWithinFullScale) {
    ASSERT_FALSE(zu::demo::soundNames().empty());
    for (const std::string& name : zu::demo::soundNames()) {
        const auto s = zu::demo::makeSound(name, 44100);
        // Every sound must last over a second at 44100 Hz, and its peak on either channel must lie
        // above 0.1 and at most 1.0.
        EXPECT_GT(s.frames(), 44100u) << name;
        float peak = 0.0f;
        for (std::size_t i = 0; i < s.frames(); ++i)
            peak = std::max({peak, std::fabs(s.left[i]), std::fabs(s.right[i])});
        EXPECT_GT(peak, 0.1f) << name;
        EXPECT_LE(peak, 1.0f) << name;
    }
    EXPECT_THROW(zu::demo::makeSound("no-such-sound", 44100), std::invalid_argument);
}

TEST_F(Demo, RendersSoundsPicturesAndReportsErrors) {
    writePlan("ZuOverdrive.plan", "sine-sweep  hot  Drive=1\n");
    const std::string command = std::string(ZU_DEMO) + " " + (dir / "out").string() + " " +
                                ZU_PLUGIN_DIR + " " + (dir / "plans").string();
    ASSERT_EQ(std::system((command + " >/dev/null").c_str()), 0);
    // The demo writes the unprocessed sound as input-<sound>.wav and each rendering as
    // <plugin>-<label>.wav and .png.
    const auto in = zu::host::readAudioFile((dir / "out" / "input-sine-sweep.wav").string());
    const auto out = zu::host::readAudioFile((dir / "out" / "ZuOverdrive-hot.wav").string());
    EXPECT_EQ(out.signal.frames(), in.signal.frames());
    EXPECT_NE(out.signal.left, in.signal.left);
    cairo_surface_t* png =
        cairo_image_surface_create_from_png((dir / "out" / "ZuOverdrive-hot.png").c_str());
    EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 1200);
    cairo_surface_destroy(png);

    writePlan("ZuOverdrive.plan", "sine-sweep  hot  Fuzz=1\n");
    // An unknown setting name must make the demo exit non-zero; its error text is discarded.
    EXPECT_NE(std::system((command + " 2>/dev/null").c_str()), 0);
}

// Unlike the one in zoom_span.cpp, this one does not clamp: from + count must lie within samples
// and count must be above 0.
double meanSquare(const std::vector<float>& samples, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return sum / static_cast<double>(count);
}

// The zoomed-in 25 ms pass over a stretch where one output channel is silent.
TEST(ZoomSpan, ShowsBothChannelsSoundingNearTheMiddleAndFindsTheLag) {
    constexpr int rate = 44100;
    // 44100 / 40 gives 1102 frames (25 ms), and with 176400 frames the middle start is (176400 -
    // 1102) / 2 = 87649.
    constexpr std::size_t frames = 4 * rate, count = rate / 40;
    constexpr std::size_t middle = (frames - count) / 2;
    const auto sine = [](std::size_t i) { return 0.5f * std::sin(0.07f * static_cast<float>(i)); };
    // Left and right sounding in turn, 10000 frames each: the middle is in a gap of the right.
    const auto inverse = [&](std::size_t i, int channel) {
        // Frame 87649 is in block 8, an even one, so left sounds and right is silent from 80000 to
        // 89999. The two channels never sound at once, so a stretch with both must straddle a
        // block edge such as 90000.
        return (i / 10000) % 2 == static_cast<std::size_t>(channel) ? sine(i) : 0.0f;
    };
    // In silent, no frame sounds, so its lag is 0 and every start ties at 0, which keeps the
    // middle. In delayed, sine(0) is 0, so the input first sounds at frame 1 and the output at
    // 1103, a lag of 1102.
    const struct {
        const char* name;
        std::function<float(std::size_t, int)> output;
        bool atTheMiddle;
        std::size_t lag;
    } cases[] = {
        {"inverse", inverse, false, 0},
        {"alike", [&](std::size_t i, int) { return sine(i); }, true, 0},
        {"silent", [](std::size_t, int) { return 0.0f; }, true, 0},
        {"delayed", [&](std::size_t i, int) { return i < 1102 ? 0.0f : sine(i - 1102); }, true,
         1102},
    };
    zu::host::StereoSignal input(frames);
    for (std::size_t i = 0; i < frames; ++i)
        input.left[i] = input.right[i] = sine(i);
    // A sine of amplitude 0.5 has a mean square of about 0.125, so the input itself sounds at the
    // middle.
    ASSERT_GT(meanSquare(input.right, middle, count), 0.1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zu::host::StereoSignal output(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            output.left[i] = c.output(i, 0);
            output.right[i] = c.output(i, 1);
        }
        const zu::demo::ZoomSpan span = zu::demo::chooseZoomSpan(input, output, rate);
        EXPECT_EQ(span.count, count);
        EXPECT_EQ(span.lag, c.lag);
        if (c.atTheMiddle) {
            EXPECT_EQ(span.from, middle);
            continue;
        }
        EXPECT_NE(span.from, middle);
        // The search reaches a second away, but the stretch found must lie within 20000 frames of
        // the middle.
        EXPECT_LE(span.from > middle ? span.from - middle : middle - span.from, 20000u);
        // Each channel at least a fifth as loud as the signal.
        const double full = meanSquare(input.left, middle, count);
        // full is about 0.125, so each channel needs a mean square above about 0.025.
        EXPECT_GT(meanSquare(output.left, span.from, count), full / 5);
        EXPECT_GT(meanSquare(output.right, span.from, count), full / 5);
    }
}

// The inverse tremolo's picture shows its two output channels sounding in turn, and its zoomed-in
// stretch shows both sounding.
TEST_F(Demo, ThePictureDrawsBothChannelsOfTheOutput) {
    writePlan("ZuTremolo.plan",
              "sine-sweep  inverse  Frequency=1.81Hz Depth=100% Tremolo=square Stereo=inverse\n");
    ASSERT_EQ(std::system((std::string(ZU_DEMO) + " " + (dir / "out").string() + " " +
                           ZU_PLUGIN_DIR + " " + (dir / "plans").string() + " >/dev/null")
                              .c_str()),
              0);
    cairo_surface_t* png =
        cairo_image_surface_create_from_png((dir / "out" / "ZuTremolo-inverse.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    // Whether column x of a strip holds the output's blue away from the strip's middle line.
    const auto sounds = [&](zu::demo::Lane lane, int channel, int x) {
        const zu::demo::Strip strip = zu::demo::stripOf(lane, channel);
        for (int y = strip.top; y < strip.top + strip.height; ++y) {
            // With a strip of 80 rows this skips rows 21 to 59, the band within a quarter of the
            // height of the middle line, so only wide swings count.
            if (std::abs(2 * (y - strip.top) - strip.height) < strip.height / 2) continue;
            std::uint32_t pixel = 0;
            // In Cairo's RGB24 each pixel is a native 32-bit word with red in bits 16 to 23 and
            // blue in the low byte; memcpy reads it without an aligned cast.
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            const int red = (pixel >> 16) & 0xff, blue = pixel & 0xff;
            // The output blue (0.05, 0.35, 0.8) gives red near 13 and blue near 204. The grey
            // input (about 115 in each) and the near-white strip background fail this test.
            if (blue > 150 && red < 100) return true;
        }
        return false;
    };
    int onlyLeft = 0, onlyRight = 0, zoomLeft = 0, zoomRight = 0;
    for (int x = 0; x < zu::demo::kPictureWidth; ++x) {
        const bool left = sounds(zu::demo::Lane::output, 0, x);
        const bool right = sounds(zu::demo::Lane::output, 1, x);
        onlyLeft += left && !right;
        onlyRight += right && !left;
        zoomLeft += sounds(zu::demo::Lane::zoom, 0, x);
        zoomRight += sounds(zu::demo::Lane::zoom, 1, x);
    }
    cairo_surface_destroy(png);
    // Over 300 columns where only one output channel sounds shows the alternation, while the zoom
    // lane must show both channels.
    EXPECT_GT(onlyLeft, 300);
    EXPECT_GT(onlyRight, 300);
    EXPECT_GT(zoomLeft, 100);
    EXPECT_GT(zoomRight, 100);
}

} // namespace
