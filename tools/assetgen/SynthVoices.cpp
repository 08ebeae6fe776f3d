/*
 * Synthesises single notes and drum hits and mixes them into a StereoBuffer. Each add function
 * turns its start time into a frame, works out how long the sound lasts, then computes one sample
 * at a time from oscillators or noise, filters and a decay or envelope. All state is local to the
 * call, and noise comes from the seed passed in, so notes do not affect each other and a repeat
 * gives the same samples. Tails may run past the end of the buffer, which ignores them, and
 * nothing here limits the sum.
 */
#include "tools/assetgen/SynthVoices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Rounds to the nearest frame. A negative time becomes frame 0, so such a note starts late but
// whole instead of losing its beginning.
size_t frameAt(double time) {
    return static_cast<size_t>(std::max(0.0, std::floor(time * kMusicRate + 0.5)));
}

// A small deterministic noise source: xorshift, output in -1..1.
class NoiseSource {
public:
    // Xorshift can never leave a state of zero; the + 1 makes seed 0 start from 1.
    explicit NoiseSource(uint32_t seed) : state_(seed * 2654435761U + 1U) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The 24 bits kept run from 0 to 16777215, so the result goes from -1 to just below 1.
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// One-pole low-pass; coefficient from a cut-off frequency.
class OnePole {
public:
    explicit OnePole(float hz) { setCutoff(hz); }
    // Changes the coefficient but keeps y_, so the cut-off can move during a note without a jump
    // in the output. 5000 Hz gives a_ of about 0.51, 600 Hz about 0.08.
    void setCutoff(float hz) {
        a_ = 1.0f - std::exp(static_cast<float>(-kTwoPi) * hz / kMusicRate);
    }
    float process(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float a_ = 0.0f;
    float y_ = 0.0f;
};

// Chamberlin state-variable filter, low-pass output.
class StateVariable {
public:
    void set(float hz, float q) {
        // This filter form becomes unstable when the coefficient grows too large; the 8000 Hz cap
        // holds f_ to about 1.08.
        f_ = 2.0f * std::sin(static_cast<float>(kTwoPi / 2.0) * std::min(hz, 8000.0f) / kMusicRate);
        damp_ = 1.0f / q;
    }
    float process(float x) {
        // The order matters: low_ takes the band from the previous sample, high uses the new low_,
        // and band_ then uses the new high.
        low_ += f_ * band_;
        const float high = x - low_ - damp_ * band_;
        band_ += f_ * high;
        return low_;
    }

private:
    float f_ = 0.1f;
    float damp_ = 1.0f;
    float low_ = 0.0f;
    float band_ = 0.0f;
};

// Only the fraction of the phase counts, so callers let it grow without wrapping it: 2.75 gives
// 0.5.
float saw(double phase) {
    return static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
}

// Attack-release envelope over a note of the given duration.
float envelope(double t, double duration, double attack, double release) {
    if (t < 0.0 || t > duration + release) {
        return 0.0f;
    }
    // The release multiplies the attack level, so a note shorter than its attack fades from the
    // level it had reached. With duration 0.2 and release 0.04, t = 0.22 gives 0.5.
    double level = t < attack ? t / attack : 1.0;
    if (t > duration) {
        level *= 1.0 - (t - duration) / release;
    }
    return static_cast<float>(level);
}

} // namespace

// Note 69 is 440 Hz and 12 steps make an octave, so note 57 gives 220 Hz.
float noteHz(int midiNote) {
    return static_cast<float>(440.0 * std::pow(2.0, (midiNote - 69) / 12.0));
}

// The pitch drops from 160 Hz towards endHz; with endHz 50 it is near 90 Hz after 25 ms. As the
// frequency changes, the phase is summed step by step: a sine of hz times t would sweep wrongly.
// After seven decay times the body is below 0.1 percent, so the cut is not heard.
void addKick(StereoBuffer& out, double time, float amplitude, float endHz, float decay) {
    const size_t start = frameAt(time);
    const size_t length = static_cast<size_t>(decay * 7.0 * kMusicRate);
    double phase = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kMusicRate;
        const double hz = endHz + (160.0 - endHz) * std::exp(-t / 0.025);
        phase += hz / kMusicRate;
        const double attack = std::min(1.0, t / 0.002);
        const float body =
            static_cast<float>(std::sin(kTwoPi * phase) * std::exp(-t / decay) * attack);
        // The click bypasses the attack ramp, but its sine starts at zero, so there is no step at
        // the first sample.
        const float click =
            static_cast<float>(std::exp(-t / 0.003) * 0.3 * std::sin(kTwoPi * 1200.0 * t));
        const float v = amplitude * (body + click);
        out.add(start + i, v, v);
    }
}

void addSnare(StereoBuffer& out, double time, float amplitude, uint32_t seed) {
    NoiseSource noise(seed);
    OnePole low(5000.0f);
    OnePole lower(600.0f);
    const size_t start = frameAt(time);
    const size_t length = static_cast<size_t>(0.3 * kMusicRate);
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kMusicRate;
        const float n = noise.next();
        // Subtracting the 600 Hz low-pass from the 5000 Hz one leaves the band between them. Both
        // must be fed the same noise sample, once per frame.
        const float band = low.process(n) - lower.process(n);
        const float tone = static_cast<float>(std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.04));
        const float v =
            amplitude * (band * 1.6f * static_cast<float>(std::exp(-t / 0.07)) + 0.5f * tone);
        out.add(start + i, v, v);
    }
}

void addHat(StereoBuffer& out, double time, float amplitude, bool open, float pan, uint32_t seed) {
    NoiseSource noise(seed);
    OnePole low(7000.0f);
    const size_t start = frameAt(time);
    // The decay also sets the length: six decay times make 0.15 s for a closed hat and 0.72 s for
    // an open one.
    const double decay = open ? 0.12 : 0.025;
    const size_t length = static_cast<size_t>(decay * 6.0 * kMusicRate);
    // At pan 1 the left gain is 0.5 and the right 1.5, so neither side falls silent and the two
    // gains keep the same sum.
    const float gl = amplitude * (1.0f - 0.5f * pan);
    const float gr = amplitude * (1.0f + 0.5f * pan);
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kMusicRate;
        const float n = noise.next();
        const float high = n - low.process(n);
        const float v = high * static_cast<float>(std::exp(-t / decay));
        out.add(start + i, v * gl, v * gr);
    }
}

void addCrash(StereoBuffer& out, double time, float amplitude, uint32_t seed) {
    NoiseSource left(seed);
    // A different seed per side makes the channels unrelated, which spreads the sound wide.
    NoiseSource right(seed + 7);
    OnePole lowL(4000.0f);
    OnePole lowR(4000.0f);
    const size_t start = frameAt(time);
    const size_t length = static_cast<size_t>(2.5 * kMusicRate);
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kMusicRate;
        const float e =
            amplitude * static_cast<float>(std::exp(-t / 0.5) * std::min(1.0, t / 0.003));
        // Kept in a variable because the high-pass below uses the sample twice; a second next()
        // would give another value.
        const float nl = left.next();
        const float nr = right.next();
        out.add(start + i, (nl - lowL.process(nl)) * e, (nr - lowR.process(nr)) * e);
    }
}

void addRiser(StereoBuffer& out, double time, double duration, float amplitude, uint32_t seed) {
    NoiseSource left(seed);
    NoiseSource right(seed + 3);
    OnePole filterL(300.0f);
    OnePole filterR(300.0f);
    const size_t start = frameAt(time);
    const size_t length = static_cast<size_t>(duration * kMusicRate);
    for (size_t i = 0; i < length; ++i) {
        const float progress = static_cast<float>(i) / static_cast<float>(length);
        // Updating the cut-off every 64 frames saves an exponential per sample and is still fine
        // enough to sound smooth. Halfway through, it is 300 + 7000 * 0.25 = 2050 Hz and the level
        // is a quarter of amplitude.
        if (i % 64 == 0) {
            const float hz = 300.0f + 7000.0f * progress * progress;
            filterL.setCutoff(hz);
            filterR.setCutoff(hz);
        }
        const float e = amplitude * progress * progress;
        out.add(start + i, filterL.process(left.next()) * e, filterR.process(right.next()) * e);
    }
}

void addBass(StereoBuffer& out, double time, double duration, float hz, float amplitude) {
    StateVariable filter;
    const size_t start = frameAt(time);
    const double release = 0.04;
    // The release is added to the length so the envelope can reach zero; stopping at duration
    // would cut the note off with a click.
    const size_t length = static_cast<size_t>((duration + release) * kMusicRate);
    double phase = 0.0;
    double phase2 = 0.25;
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kMusicRate;
        // True at i = 0 as well, so the filter is set before its first sample. The cut-off falls
        // from 12 times the note to 2 times: for 55 Hz, from 660 towards 110 Hz.
        if (i % 32 == 0) {
            filter.set(static_cast<float>(hz * (2.0 + 10.0 * std::exp(-t / 0.08))), 1.8f);
        }
        phase += hz / kMusicRate;
        // The slight detune makes the two saws drift in and out of phase, at 0.22 Hz for a 55 Hz
        // note.
        phase2 += hz * 1.004 / kMusicRate;
        const float raw = 0.5f * (saw(phase) + saw(phase2));
        const float v = amplitude * filter.process(raw) * envelope(t, duration, 0.004, release);
        out.add(start + i, v, v);
    }
}

// Each note of the chord is three saws about 7 cents apart, the low one louder on the left and the
// high one on the right. Notes are rendered in turn, each with its own filters. The 0.8 s release
// runs on after duration, so chords placed end to end overlap.
void addPad(StereoBuffer& out, double time, double duration, const std::vector<float>& hz,
            float amplitude, float brightness) {
    const size_t start = frameAt(time);
    // Short chords get a shorter fade-in: 0.4 s for a 1 s chord, 0.6 s from 1.5 s upwards.
    const double attack = std::min(0.6, duration * 0.4);
    const double release = 0.8;
    const size_t length = static_cast<size_t>((duration + release) * kMusicRate);
    const double detune[3] = {0.9959, 1.0, 1.0041};
    // Dividing by the saw count keeps the level from rising with more notes. The gains on each
    // side sum to 2.4 per note, so the peak is at most 0.8 of amplitude. An empty chord never
    // reaches the division.
    const float voices = static_cast<float>(hz.size() * 3);
    for (size_t n = 0; n < hz.size(); ++n) {
        OnePole filterL(200.0f + 2500.0f * brightness);
        OnePole filterR(200.0f + 2500.0f * brightness);
        double phase[3] = {0.1 * n, 0.37 + 0.1 * n, 0.71};
        for (size_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / kMusicRate;
            float l = 0.0f;
            float r = 0.0f;
            for (int k = 0; k < 3; ++k) {
                phase[k] += hz[n] * detune[k] / kMusicRate;
                const float s = saw(phase[k]);
                l += s * (k == 0 ? 1.2f : k == 1 ? 0.8f : 0.4f);
                r += s * (k == 2 ? 1.2f : k == 1 ? 0.8f : 0.4f);
            }
            const float e = amplitude * envelope(t, duration, attack, release) / voices;
            out.add(start + i, filterL.process(l) * e, filterR.process(r) * e);
        }
    }
}

void addPluck(StereoBuffer& out, double time, float hz, float amplitude, float pan) {
    OnePole filter(3000.0f);
    const size_t start = frameAt(time);
    // Five times the 0.12 s decay, by which point the level is under 1 percent.
    const size_t length = static_cast<size_t>(0.6 * kMusicRate);
    const float gl = amplitude * (1.0f - 0.6f * pan);
    const float gr = amplitude * (1.0f + 0.6f * pan);
    double phase = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kMusicRate;
        phase += hz / kMusicRate;
        const float square = (phase - std::floor(phase)) < 0.5 ? 1.0f : -1.0f;
        const float v = filter.process(square) *
                        static_cast<float>(std::exp(-t / 0.12) * std::min(1.0, t / 0.002));
        out.add(start + i, v * gl, v * gr);
    }
}

void addLead(StereoBuffer& out, double time, double duration, float hz, float amplitude) {
    const size_t start = frameAt(time);
    const double release = 0.3;
    const size_t length = static_cast<size_t>((duration + release) * kMusicRate);
    double phase = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kMusicRate;
        // The vibrato swings the pitch by up to 0.4 percent, 5.5 times a second, and grows over
        // the first 0.4 s, so short notes stay nearly steady.
        const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.4);
        phase += hz * vibrato / kMusicRate;
        // All three partials are multiples of one phase, so the vibrato moves them together and
        // they stay in tune.
        const double s = std::sin(kTwoPi * phase) + 0.3 * std::sin(2.0 * kTwoPi * phase) +
                         0.1 * std::sin(3.0 * kTwoPi * phase);
        const float v = amplitude * static_cast<float>(s) * envelope(t, duration, 0.05, release);
        out.add(start + i, v * 0.9f, v);
    }
}

void addBell(StereoBuffer& out, double time, float hz, float amplitude, float pan) {
    const size_t start = frameAt(time);
    const size_t length = static_cast<size_t>(3.0 * kMusicRate);
    const float gl = amplitude * (1.0f - 0.6f * pan);
    const float gr = amplitude * (1.0f + 0.6f * pan);
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kMusicRate;
        // The modulation fades faster than the volume, 0.4 s against 0.9 s, so the bell starts
        // bright and ends close to a plain sine.
        const double index = 2.5 * std::exp(-t / 0.4);
        // Frequency modulation at 3.5 times the note puts partials off its harmonic series, hence
        // the metallic sound: at 440 Hz the modulator runs at 1540 Hz and the first partials are
        // 1980 and 1100 Hz. The pitch is constant, so the phase can come straight from t.
        const double s = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * 3.5 * t));
        const float v = static_cast<float>(s * std::exp(-t / 0.9) * std::min(1.0, t / 0.003));
        out.add(start + i, v * gl, v * gr);
    }
}
