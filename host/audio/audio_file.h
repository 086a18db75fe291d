// Sound files through libsndfile: whole signals for the demo and tests, and streams of blocks
// for the tools.
#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "stereo_signal.h"

namespace zu::host {

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, SndFileCloser>;

// A sound file read from start to end in blocks of interleaved float samples.
class SoundFileReader {
public:
    // Opens any file libsndfile reads. Throws HostError.
    explicit SoundFileReader(const std::string& path);

    const SF_INFO& info() const { return fileInfo; }
    std::size_t channels() const { return static_cast<std::size_t>(fileInfo.channels); }
    // True when the header promised more sound than the file holds (libsndfile then reads
    // what is there).
    bool truncated() const { return headerTooLong; }
    // Reads up to `frames` frames into `interleaved` (frames × channels samples); returns how
    // many were read, 0 at the end. Sound that cannot be decoded ends the file there (see
    // undecodable), unless it is the first: then throws HostError.
    std::size_t read(float* interleaved, std::size_t frames);
    // True when reading stopped at sound that could not be decoded (a damaged or cut stream).
    bool undecodable() const { return decodingFailed; }

private:
    std::string filePath;
    SF_INFO fileInfo{};
    SndFile file;
    bool headerTooLong = false;
    bool decodingFailed = false;
    std::uint64_t framesRead = 0;
};

// A sound file written in blocks.
class SoundFileWriter {
public:
    // Writes to `fd` when it is not negative (the caller keeps and closes it), else creates
    // `path`. `format` is a complete libsndfile format. Writes no chunk that changes between
    // runs (no PEAK chunk with its time stamp); clips integer output. Throws HostError naming
    // `path`.
    SoundFileWriter(const std::string& path, int fd, int format, int channels, int sampleRate);

    // Frames of interleaved samples: floats from -1 to 1, or integers left-justified in 32 bits.
    void write(const float* interleaved, std::size_t frames);
    void write(const std::int32_t* interleaved, std::size_t frames);
    // Completes the header. Throws HostError when the file could not be written whole.
    void close();

private:
    void check(std::int64_t written, std::size_t frames);

    std::string filePath;
    SndFile file;
};

struct AudioFile {
    StereoSignal signal;
    int sampleRate = 44100;
};

// Reads any file libsndfile knows; a mono file feeds both channels, channels past two are
// dropped. Throws HostError.
AudioFile readAudioFile(const std::string& path);

// Writes a 32-bit float stereo WAV file. Throws HostError.
void writeWavFile(const std::string& path, const StereoSignal& signal, int sampleRate);

} // namespace zu::host
