#include "tools/capture/CaptureSound.h"

#include "tools/capture/CaptureStop.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>

void CaptureSound::SetDevice(int) {}

bool CaptureSound::IsFrequencySupported(uint32_t) {
    return true;
}

bool CaptureSound::GetDeviceCaps(uint32_t) {
    return false;
}

uint32_t CaptureSound::GetDeviceCount() {
    return 1;
}

// Agrees with GetDeviceCount: the one device has index 0.
bool CaptureSound::IsDeviceAvailable(uint32_t index) {
    return index == 0;
}

const char* CaptureSound::GetDeviceName(uint32_t index) {
    return index == 0 ? "Capture clock" : "";
}

bool CaptureSound::EnumerateDevices() {
    return true;
}

void CaptureSound::SetFrequency(uint32_t) {}

void CaptureSound::ShowError() {
    std::fprintf(stderr, "velorin-capture: %s\n", error_.empty() ? "sound error" : error_.c_str());
}

bool CaptureSound::Init(HWND*, bool) {
    return true;
}

bool CaptureSound::Shutdown() {
    return true;
}

void CaptureSound::SetOption(uint32_t) {}

CaptureSound::~CaptureSound() {
    closeFile();
}

// Can be called repeatedly, as file_ becomes null once closed. shrink_to_fit really gives the
// memory back, which matters when block_ holds the whole music. rate_ and path_ are left to
// LoadMusic.
void CaptureSound::closeFile() {
    if (file_ != nullptr) {
        sf_close(static_cast<SNDFILE*>(file_));
        file_ = nullptr;
    }
    block_.clear();
    block_.shrink_to_fit();
    blockStart_ = 0;
    frames_ = 0;
    wholeInMemory_ = false;
}

namespace {

// Frames decoded per read and per block kept: about 1.5 s at 44.1 kHz.
constexpr sf_count_t kReadFrames = 4096;
// Sixteen reads of kReadFrames fill one block exactly.
constexpr int64_t kBlockFrames = 65536;

// Reads up to count frames, averaging the channels, onto the end of mono. The frames read.
int64_t ReadMono(SNDFILE* file, int channels, int64_t count, std::vector<float>& interleaved,
                 std::vector<float>& mono) {
    // Sized for the largest read, in samples and not frames; the caller keeps the buffer, so later
    // calls need no new allocation.
    interleaved.resize(static_cast<std::size_t>(kReadFrames) * static_cast<std::size_t>(channels));
    int64_t total = 0;
    while (total < count) {
        const sf_count_t want = std::min<sf_count_t>(kReadFrames, count - total);
        const sf_count_t got = sf_readf_float(file, interleaved.data(), want);
        // A short read does not end the loop; only a read that yields nothing does, so the total
        // falls below count only when decoding stops early.
        if (got <= 0) {
            break;
        }
        for (sf_count_t f = 0; f < got; ++f) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c) {
                // Samples are interleaved: frame 3 of a stereo file is at 6 and 7. Dividing the
                // sum by the channel count keeps the average within the range of the input.
                sum += interleaved[static_cast<std::size_t>(f * channels + c)];
            }
            mono.push_back(sum / static_cast<float>(channels));
        }
        total += got;
    }
    return total;
}

} // namespace

bool CaptureSound::LoadMusic(const char* path) {
    closeFile();
    rate_ = 0;
    path_.clear();
    if (path == nullptr) {
        error_ = "no music file";
        return false;
    }
    if (!held_.hold(path)) {
        error_ = std::string("cannot open the music file ") + path;
        return false;
    }
    path = held_.path().c_str();
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (file == nullptr) {
        error_ = std::string("cannot decode the music: ") + sf_strerror(nullptr);
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        error_ = "the music has no usable format";
        return false;
    }
    channels_ = info.channels;
    // The length is what decodes, not what the header claims: one pass counts the frames.
    std::vector<float> counted;
    int64_t frames = 0;
    for (;;) {
        if (stopRequested()) {
            // The tool is ending: the rest of the count would only hold it up.
            sf_close(file);
            error_ = "stopped";
            return false;
        }
        counted.clear();
        const int64_t got = ReadMono(file, channels_, kBlockFrames, interleaved_, counted);
        if (got <= 0) {
            break;
        }
        frames += got;
    }
    frames_ = frames;
    sf_close(file);
    // Blocks are decoded from a fresh start of the file.
    SF_INFO again{};
    file = sf_open(path, SFM_READ, &again);
    if (file == nullptr) {
        error_ = std::string("cannot decode the music: ") + sf_strerror(nullptr);
        return false;
    }
    if (again.seekable != 0) {
        file_ = file;
    } else {
        // A stream that cannot be opened twice the same way is kept whole instead.
        ReadMono(file, channels_, frames_, interleaved_, block_);
        sf_close(file);
        frames_ = static_cast<int64_t>(block_.size());
        wholeInMemory_ = true;
    }
    rate_ = info.samplerate;
    path_ = path;
    return true;
}

bool CaptureSound::fillBlockAt(int64_t first) {
    if (wholeInMemory_) {
        return first < frames_;
    }
    if (file_ == nullptr || first >= frames_) {
        return false;
    }
    if (first >= blockStart_ && first < blockStart_ + static_cast<int64_t>(block_.size())) {
        return true;
    }
    // Decoding only runs forward (a compressed stream's seeks are not sample-exact): a time
    // before the block starts the file again from its beginning.
    if (first < blockStart_) {
        SF_INFO info{};
        SNDFILE* reopened = sf_open(path_.c_str(), SFM_READ, &info);
        if (reopened == nullptr) {
            return false;
        }
        sf_close(static_cast<SNDFILE*>(file_));
        file_ = reopened;
        ++reopens_;
        blockStart_ = 0;
        block_.clear();
    }
    for (;;) {
        // The next block keeps the last window's worth of the one before, so a spectrum window
        // that straddles the boundary, and every later one, lies in the block.
        const int64_t size = static_cast<int64_t>(block_.size());
        const int64_t keep = std::min<int64_t>(size, kSpectrumFftSize);
        block_.erase(block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(size - keep));
        blockStart_ += size - keep;
        if (ReadMono(static_cast<SNDFILE*>(file_), channels_, kBlockFrames, interleaved_, block_) <=
            0) {
            return false;
        }
        if (first < blockStart_ + static_cast<int64_t>(block_.size())) {
            return true;
        }
    }
}

// Starts from zeros and skips frames that do not exist, so a window reaching before the start or
// past the end is silent there. Frames are requested in rising order, so a window crossing a block
// edge only moves the block forward.
std::vector<float> CaptureSound::monoSamples(int64_t first, int count) {
    std::vector<float> samples(static_cast<std::size_t>(std::max(count, 0)), 0.0f);
    for (int n = 0; n < count; ++n) {
        const int64_t frame = first + n;
        if (frame < 0 || frame >= frames_ || !fillBlockAt(frame)) {
            continue;
        }
        // With the whole music in memory block_ begins at frame 0; otherwise the block's start
        // must be subtracted.
        samples[static_cast<std::size_t>(n)] =
            block_[static_cast<std::size_t>(frame - (wholeInMemory_ ? 0 : blockStart_))];
    }
    return samples;
}

bool CaptureSound::Play() {
    return true;
}

const char* CaptureSound::GetName() {
    return "Capture";
}

float CaptureSound::GetPosition() {
    return static_cast<float>(time_);
}

double CaptureSound::duration() const {
    return rate_ > 0 ? static_cast<double>(frames_) / rate_ : 0.0;
}

void CaptureSound::setTime(double seconds) {
    time_ = seconds;
    if (wholeInMemory_ || file_ == nullptr || rate_ <= 0) {
        return;
    }
    // The first sample of the spectrum's window at this time.
    const double first = std::floor(seconds * rate_) - kSpectrumFftSize;
    const double blockEnd = static_cast<double>(blockStart_) + static_cast<double>(block_.size());
    if (first >= blockEnd && first < static_cast<double>(frames_)) {
        fillBlockAt(static_cast<int64_t>(first));
    }
}

void CaptureSound::UpdateSpectrum() {
    // The 1024 samples that end at the position; silence before the start and after the end.
    const double endFrame = std::floor(time_ * rate_);
    // Written as a negated range so that NaN, which fails both comparisons, also gives silence.
    // The bounds keep the cast to int64_t defined. At 44100 Hz, 1.5 s gives frame 66150, and a
    // window of 1024 covers 65126 to 66149.
    if (rate_ <= 0 || !(endFrame > -1.0e15 && endFrame < 1.0e15)) {
        std::fill(std::begin(window_), std::end(window_), 0.0f);
    } else {
        const std::vector<float> samples =
            monoSamples(static_cast<int64_t>(endFrame) - kSpectrumFftSize, kSpectrumFftSize);
        std::copy(samples.begin(), samples.end(), window_);
    }
    // Runs for the silent window too, so values from an earlier position do not linger in
    // magnitudes_.
    spectrum_.compute(window_, magnitudes_);
}

float CaptureSound::GetSpectrumValue(int index) {
    if (index < 0 || index >= kSpectrumBins) {
        return 0.0f;
    }
    return magnitudes_[index];
}

uint32_t CaptureSound::GetChannel() {
    return 1;
}
