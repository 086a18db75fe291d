// Running the built tools as a user does, and the files they read and write.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio_file.h"

namespace zu::testing {

struct ToolRun {
    int exitCode; // -1 when the tool did not exit normally (a crash)
    std::string output;
};

// Runs a shell command line with stderr joined to stdout.
inline ToolRun run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {-1, "popen failed"};
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof(buffer), pipe))
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

struct MeasuredRun {
    int status;     // as waitpid gives it
    long maxRssKiB; // the tool's peak resident memory
};

// Runs a shell command line (the shell replaced by the tool through exec), output discarded.
inline MeasuredRun runMeasured(const std::string& command) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return {status, usage.ru_maxrss};
}

// A folder of its own for each test, removed afterwards.
class ToolFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zu-tools-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The names in the folder, hidden ones (temporary files) included.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    std::filesystem::path dir;
};

// Writes a sound file of `frames` frames in blocks; sample(frame, channel) gives each sample.
inline void writeSound(const std::string& path, int format, int channels, int rate,
                       std::size_t frames, const std::function<float(std::size_t, int)>& sample) {
    host::SoundFileWriter writer(path, -1, format, channels, rate);
    std::vector<float> block(4096 * static_cast<std::size_t>(channels));
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min<std::size_t>(4096, frames - done);
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                block[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                    sample(done + i, c);
        writer.write(block.data(), n);
        done += n;
    }
    writer.close();
}

// All samples of a file, interleaved, and its libsndfile description.
struct Sound {
    SF_INFO info;
    std::vector<float> samples;
};

inline Sound readSound(const std::string& path) {
    host::SoundFileReader reader(path);
    Sound sound{reader.info(), std::vector<float>(static_cast<std::size_t>(reader.info().frames) *
                                                  reader.channels())};
    sound.samples.resize(
        reader.read(sound.samples.data(), static_cast<std::size_t>(reader.info().frames)) *
        reader.channels());
    return sound;
}

inline std::string fileBytes(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        while (std::size_t n = std::fread(buffer, 1, sizeof(buffer), f))
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

} // namespace zu::testing
