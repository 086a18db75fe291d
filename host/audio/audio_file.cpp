/*
 * Wraps libsndfile so that every failure becomes a HostError naming the path. SoundFileReader
 * opens the file when it is built and notes, from libsndfile's log, whether the header claimed
 * more sound than the file holds; it then reads blocks until read returns 0. SoundFileWriter
 * checks the format before it opens the file, turns the PEAK chunk off and clipping on, and checks
 * the frame count of each write. close must be called to learn whether the file was written whole.
 * readAudioFile and writeWavFile read or write a whole signal through these two classes.
 */
#include "audio_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <vector>

#include "host_error.h"

namespace zu::host {

namespace {

// The fields of libsndfile's log that give the size of a file's container or of its sound. Its
// other corrections (a format chunk's "Bytes/sec", which sox and ffmpeg write otherwise than
// libsndfile computes for IMA ADPCM) say nothing about the file's length.
constexpr std::string_view kSizeFields[] = {"RIFF", "RIFX", "riff",      "Riff size", "FORM",
                                            "SSND", "data", "Data Size", "BODY"};

bool isSizeField(std::string_view field) {
    // Leading and trailing spaces are trimmed before matching, so "  data " matches "data"; an
    // empty or all-space field matches nothing.
    const auto first = field.find_first_not_of(' ');
    const auto last = field.find_last_not_of(' ');
    if (first == std::string_view::npos) return false;
    field = field.substr(first, last - first + 1);
    return std::find(std::begin(kSizeFields), std::end(kSizeFields), field) !=
           std::end(kSizeFields);
}

// libsndfile's log names each header size it had to shorten: "data : 32000 (should be 15978)".
bool headerPromisedMore(SNDFILE* file) {
    // Zero-filled so the buffer reads as an empty log if nothing is copied into it.
    char log[8192] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof(log));
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const auto should = line.find("(should be ");
        const auto colon = line.find(':');
        // A line counts only when a colon comes before "(should be " and the text before the colon
        // is a size field.
        if (should == std::string::npos || colon == std::string::npos || colon > should ||
            !isSizeField(std::string_view(line).substr(0, colon)))
            continue;
        // For "data : 32000 (should be 15978)", claimed is parsed from just after the colon
        // (32000) and actual from 11 characters past "(should be " (15978); 15978 < 32000, so
        // true. A header that claimed less than the file holds does not count.
        const double claimed = std::strtod(line.c_str() + colon + 1, nullptr);
        const double actual = std::strtod(line.c_str() + should + 11, nullptr);
        if (actual < claimed) return true;
    }
    return false;
}

// Why libsndfile could not open `path` for reading, in words for a person.
std::string whyUnreadable(const std::string& path) {
    const int error = sf_error(nullptr);
    std::error_code ignored;
    const auto status = std::filesystem::status(path, ignored);
    // The filesystem checks come before libsndfile's code, so a missing path or a folder is
    // reported as such whatever code the open gave; the error_code overload reports a failed
    // status without throwing.
    if (!std::filesystem::exists(status)) return "no such file";
    if (std::filesystem::is_directory(status)) return "it is a folder, not a sound file";
    switch (error) {
    case SF_ERR_UNRECOGNISED_FORMAT:
        return "not a sound file of a format this tool reads";
    case SF_ERR_SYSTEM:
        return std::strerror(errno);
    case SF_ERR_UNSUPPORTED_ENCODING:
        return "its sound is in an encoding this tool does not read";
    default:
        return "its header cannot be read (damaged or cut short?)";
    }
}

} // namespace

SoundFileReader::SoundFileReader(const std::string& path)
    : filePath(path), file(sf_open(path.c_str(), SFM_READ, &fileInfo)) {
    if (!file) throw HostError("cannot read sound file '" + path + "': " + whyUnreadable(path));
    if (fileInfo.channels < 1) throw HostError("'" + path + "' has no channels");
    // Worked out once at open; truncated() returns it.
    headerTooLong = headerPromisedMore(file.get());
}

std::size_t SoundFileReader::read(float* interleaved, std::size_t frames) {
    // After a decode failure, every later call returns 0, so the caller sees the end of the file
    // there.
    if (decodingFailed) return 0;
    const sf_count_t got = sf_readf_float(file.get(), interleaved, static_cast<sf_count_t>(frames));
    // A short read without a libsndfile error is the normal end of the file; only a short read
    // with an error counts as a failure.
    if (got < static_cast<sf_count_t>(frames) && sf_error(file.get()) != SF_ERR_NO_ERROR) {
        // If nothing at all could be decoded, the file is unusable and this throws. Otherwise the
        // frames decoded in this call are still returned, and decodingFailed ends the file after
        // them.
        if (framesRead + static_cast<std::uint64_t>(got) == 0)
            throw HostError("cannot read sound file '" + filePath +
                            "': its sound cannot be decoded (damaged?)");
        decodingFailed = true;
    }
    // Counts frames across calls, so that a failure can be told to be the first read.
    framesRead += static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
}

SoundFileWriter::SoundFileWriter(const std::string& path, int fd, int format, int channels,
                                 int sampleRate)
    : filePath(path) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    // Checked before opening, so an impossible combination gets a message naming the channels and
    // rate.
    if (!sf_format_check(&info))
        throw HostError("cannot write sound file '" + path + "': the format cannot hold " +
                        std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
                        " Hz");
    // SF_FALSE keeps libsndfile from closing fd, which stays the caller's to close.
    file.reset(fd < 0 ? sf_open(path.c_str(), SFM_WRITE, &info)
                      : sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE));
    if (!file) throw HostError("cannot write sound file '" + path + "': " + sf_strerror(nullptr));
    sf_command(file.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

// errno is cleared by each caller before the libsndfile call, so a nonzero errno belongs to this
// write and is reported in place of libsndfile's message.
void SoundFileWriter::check(std::int64_t written, std::size_t frames) {
    if (written != static_cast<std::int64_t>(frames))
        throw HostError("cannot write sound file '" + filePath +
                        "': " + (errno != 0 ? std::strerror(errno) : sf_strerror(file.get())));
}

void SoundFileWriter::write(const float* interleaved, std::size_t frames) {
    errno = 0;
    check(sf_writef_float(file.get(), interleaved, static_cast<sf_count_t>(frames)), frames);
}

void SoundFileWriter::write(const std::int32_t* interleaved, std::size_t frames) {
    errno = 0;
    check(sf_writef_int(file.get(), interleaved, static_cast<sf_count_t>(frames)), frames);
}

void SoundFileWriter::close() {
    errno = 0;
    sf_write_sync(file.get());
    // The error is read before sf_close, while the handle is still valid; release hands the handle
    // to sf_close, so the unique_ptr does not close it a second time.
    const int error = sf_error(file.get());
    const int closed = sf_close(file.release());
    if (error != SF_ERR_NO_ERROR || closed != 0)
        throw HostError("cannot write sound file '" + filePath +
                        "': " + (errno != 0 ? std::strerror(errno) : sf_error_number(error)));
}

AudioFile readAudioFile(const std::string& path) {
    SoundFileReader reader(path);
    const std::size_t channels = reader.channels();
    // Sized from the frame count in the header; read may return fewer frames for a short or
    // undecodable file, and the signal is sized by what was actually read.
    std::vector<float> interleaved(static_cast<std::size_t>(reader.info().frames) * channels);
    const std::size_t read = reader.read(interleaved.data(), interleaved.size() / channels);
    AudioFile result;
    result.sampleRate = reader.info().samplerate;
    result.signal = StereoSignal(read);
    for (std::size_t i = 0; i < read; ++i) {
        result.signal.left[i] = interleaved[i * channels];
        // With 1 channel, both sides read interleaved[i]; with 6 channels, samples 0 and 1 of each
        // 6-sample frame are taken and the rest are dropped.
        result.signal.right[i] = interleaved[i * channels + (channels > 1 ? 1 : 0)];
    }
    return result;
}

void writeWavFile(const std::string& path, const StereoSignal& signal, int sampleRate) {
    // An fd of -1 makes the writer create path itself.
    SoundFileWriter writer(path, -1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, sampleRate);
    std::vector<float> interleaved(signal.frames() * 2);
    for (std::size_t i = 0; i < signal.frames(); ++i) {
        interleaved[2 * i] = signal.left[i];
        interleaved[2 * i + 1] = signal.right[i];
    }
    writer.write(interleaved.data(), signal.frames());
    writer.close();
}

} // namespace zu::host
