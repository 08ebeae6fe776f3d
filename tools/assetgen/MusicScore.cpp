#include "tools/assetgen/MusicScore.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

namespace {

// A chord: its notes (MIDI numbers, lowest first) and the pitch class of its root.
struct Chord {
    std::vector<int> notes;
    int root;
};

const Chord kAm{{57, 60, 64}, 9};
const Chord kF{{53, 57, 60}, 5};
const Chord kC{{55, 60, 64}, 0};
const Chord kG{{55, 59, 62}, 7};
const Chord kDm{{57, 62, 65}, 2};
const Chord kEm{{55, 59, 64}, 4};
const Chord kE{{56, 59, 64}, 4};

const std::vector<Chord> kMainProgression{kAm, kF, kC, kG};
const std::vector<Chord> kSecondProgression{kF, kG, kAm, kAm};
const std::vector<Chord> kThirdProgression{kAm, kEm, kF, kG};
const std::vector<Chord> kDarkProgression{kDm, kAm, kE, kAm};

// The bass plays the chord's root in the octave from A2 (110 Hz) up, so that below the kick
// drum's range nothing sustained sits near the lowest spectrum bands.
int bassNote(const Chord& chord) {
    int note = 36 + chord.root;
    while (note < 45) {
        note += 12;
    }
    return note;
}

std::vector<float> chordHz(const Chord& chord, int transpose) {
    std::vector<float> hz;
    for (int n : chord.notes) {
        hz.push_back(noteHz(n + transpose));
    }
    return hz;
}

// One stretch of music on a steady beat: which instruments play and how loud.
struct Groove {
    double start = 0.0;
    double end = 0.0;
    double bpm = MusicScore::kSceneThreeBpm;
    std::vector<Chord> chords = kMainProgression; // one chord per bar of four beats
    float kick = 0.0f;
    float kickEndHz = 62.0f;
    float kickDecay = 0.08f;
    int kickEvery = 1; // in beats
    float snare = 0.0f;
    float hat = 0.0f;
    int hatsPerBeat = 2;
    float bass = 0.0f;
    int bassPerBeat = 2;
    float pad = 0.0f;
    float padBrightness = 0.4f;
    float pluck = 0.0f;
    int plucksPerBeat = 2;
    float fadeIn = 0.0f;      // seconds of linear fade at the start
    float fadeOut = 0.0f;     // and at the end
    double gridOrigin = -1.0; // beats lie on this grid; below 0: the grid starts at start
    uint32_t seed = 1;
};

float level(const Groove& g, double t) {
    float v = 1.0f;
    if (g.fadeIn > 0.0f) {
        v *= static_cast<float>(std::min(1.0, (t - g.start) / g.fadeIn));
    }
    if (g.fadeOut > 0.0f) {
        v *= static_cast<float>(std::min(1.0, std::max(0.0, (g.end - t) / g.fadeOut)));
    }
    return std::max(0.0f, v);
}

void play(StereoBuffer& out, const Groove& g) {
    const double beat = 60.0 / g.bpm;
    const double origin = g.gridOrigin < 0.0 ? g.start : g.gridOrigin;
    const int first = static_cast<int>(std::ceil((g.start - origin) / beat - 1e-9));
    const int last = static_cast<int>(std::ceil((g.end - origin) / beat - 1e-9));
    uint32_t seed = g.seed * 1000U;
    for (int b = first; b < last; ++b) {
        const double t = origin + b * beat;
        const Chord& chord = g.chords[static_cast<size_t>(b / 4) % g.chords.size()];
        const float l = level(g, t);
        const int inBar = b % 4;
        if (g.kick > 0.0f && b % g.kickEvery == 0) {
            addKick(out, t, g.kick * l, g.kickEndHz, g.kickDecay);
        }
        if (g.snare > 0.0f && inBar % 2 == 1) {
            addSnare(out, t, g.snare * l, ++seed);
        }
        if (g.hat > 0.0f) {
            for (int h = 0; h < g.hatsPerBeat; ++h) {
                const double th = t + h * beat / g.hatsPerBeat;
                const bool accent = g.hatsPerBeat == 1 || h == g.hatsPerBeat / 2;
                if (th < g.end) {
                    addHat(out, th, g.hat * l * (accent ? 1.0f : 0.55f), false,
                           h % 2 ? 0.4f : -0.3f, ++seed);
                }
            }
        }
        if (g.bass > 0.0f) {
            const float hz = noteHz(bassNote(chord));
            for (int k = 0; k < g.bassPerBeat; ++k) {
                const double tb = t + k * beat / g.bassPerBeat;
                if (tb < g.end) {
                    const float octave = (k % 2 == 1 && inBar == 3) ? 2.0f : 1.0f;
                    addBass(out, tb, beat / g.bassPerBeat * 0.8, hz * octave, g.bass * l);
                }
            }
        }
        if (g.pad > 0.0f && inBar == 0) {
            const double length = std::min(4.0 * beat, g.end - t);
            addPad(out, t, length, chordHz(chord, 0), g.pad * l, g.padBrightness);
        }
        if (g.pluck > 0.0f) {
            for (int k = 0; k < g.plucksPerBeat; ++k) {
                const double tp = t + k * beat / g.plucksPerBeat;
                const int step = b * g.plucksPerBeat + k;
                const int note = chord.notes[static_cast<size_t>(step) % chord.notes.size()] +
                                 12 * (1 + (step / 3) % 2);
                if (tp < g.end) {
                    addPluck(out, tp, noteHz(note), g.pluck * l, (step % 2) ? 0.5f : -0.5f);
                }
            }
        }
    }
}

// A melody on the lead voice: one note every stepBeats beats from start, until end; a note
// number of 0 is a rest.
void melody(StereoBuffer& out, double start, double end, double bpm, const std::vector<int>& notes,
            double stepBeats, float amplitude) {
    const double step = 60.0 / bpm * stepBeats;
    for (size_t i = 0; start + i * step < end - 0.05; ++i) {
        const int note = notes[i % notes.size()];
        if (note != 0) {
            addLead(out, start + i * step, step * 0.8, noteHz(note), amplitude);
        }
    }
}

// Scene 1 (0 to 14.3 s): hits at the title flashes, a pad, the reveal and a swell.
void openingSection(StereoBuffer& out) {
    const double hits[] = {0.025, 0.53, 1.0, 1.5, 2.0, 2.5};
    for (double t : hits) {
        const bool strong = t == 1.0;
        addKick(out, t, strong ? 0.4f : 0.28f, 62.0f, 0.12f);
        addCrash(out, t, strong ? 0.25f : 0.12f, static_cast<uint32_t>(t * 100.0));
    }
    addPad(out, 2.4, 11.9, chordHz(kAm, -12), 0.35f, 0.2f);
    addPad(out, 4.7, 3.7, chordHz(kAm, 0), 0.25f, 0.5f);
    addPad(out, 8.4, 5.9, chordHz(kF, 0), 0.25f, 0.6f);
    Groove reveal;
    reveal.start = 4.7;
    reveal.end = 14.3;
    reveal.bpm = 120.0;
    reveal.chords = {kAm, kAm, kF, kF, kG};
    reveal.pluck = 0.09f;
    reveal.plucksPerBeat = 2;
    reveal.fadeIn = 2.0f;
    reveal.seed = 11;
    play(out, reveal);
    Groove shells = reveal;
    shells.start = 8.0;
    shells.pluck = 0.0f;
    shells.hat = 0.08f;
    shells.seed = 12;
    play(out, shells);
    addRiser(out, 11.0, 3.3, 0.25f, 13);
}

// Scene 2 (14.3 to 42.4 s): the groove starts; collapse at 28.5, burst from 29, pulses
// from 35.8.
void secondSection(StereoBuffer& out) {
    addCrash(out, 14.3, 0.35f, 21);
    addCrash(out, 20.9, 0.25f, 22);
    Groove g;
    g.start = 14.3;
    g.end = 28.5;
    g.kick = 0.4f;
    g.hat = 0.14f;
    g.hatsPerBeat = 4;
    g.snare = 0.25f;
    g.bass = 0.26f;
    g.pad = 0.22f;
    g.padBrightness = 0.75f;
    g.seed = 23;
    play(out, g);
    addRiser(out, 27.0, 1.5, 0.2f, 24);
    addCrash(out, 29.0, 0.35f, 25);
    Groove burst = g;
    burst.start = 29.0;
    burst.end = 35.5;
    burst.pluck = 0.1f;
    burst.hatsPerBeat = 4;
    burst.padBrightness = 0.7f;
    burst.seed = 26;
    play(out, burst);
    melody(out, 29.0, 35.5, burst.bpm, {76, 0, 76, 79, 81, 0, 79, 76, 77, 0, 76, 72, 74, 0, 71, 0},
           0.5, 0.07f);
    for (int k = 0; k < 8; ++k) {
        const double t = 35.8 + k * 0.825;
        addPad(out, t, 0.5, chordHz(k % 4 < 2 ? kAm : kG, 0), 0.35f, 0.8f);
        addKick(out, t, 0.3f, 60.0f, 0.1f);
    }
    addRiser(out, 39.5, 2.9, 0.22f, 27);
}

// Scene 3 (42.4 to 71 s): bar change at 49.7, the loud stretch from 57, pull-back at 68.
void thirdSection(StereoBuffer& out) {
    addCrash(out, 42.4, 0.3f, 31);
    Groove g;
    g.start = MusicScore::kSceneThreeGrid;
    g.gridOrigin = MusicScore::kSceneThreeGrid;
    g.end = 49.7;
    g.chords = kThirdProgression;
    g.kick = 0.22f;
    g.kickEndHz = 66.0f;
    g.hat = 0.05f;
    g.hatsPerBeat = 1;
    g.bass = 0.28f;
    g.pad = 0.28f;
    g.padBrightness = 0.12f;
    g.seed = 32;
    play(out, g);
    Groove second = g;
    second.start = 49.7;
    second.end = 57.0;
    second.hat = 0.1f;
    second.hatsPerBeat = 2;
    second.padBrightness = 0.4f;
    second.snare = 0.2f;
    second.pluck = 0.08f;
    second.seed = 33;
    play(out, second);
    addRiser(out, 54.5, 2.5, 0.25f, 34);
    // The drop: a hit at 57 s, then the loud kicks on the bar grid from 42.4 s.
    addCrash(out, MusicScore::kLoudStart, 0.4f, 35);
    addKick(out, MusicScore::kLoudStart, 0.9f, 30.0f, 0.09f);
    Groove loud;
    loud.start = MusicScore::kLoudStart + 0.1;
    loud.end = MusicScore::kLoudEnd;
    loud.gridOrigin = MusicScore::kSceneThreeGrid;
    loud.chords = kMainProgression;
    loud.kick = 0.9f;
    loud.kickEndHz = 30.0f;
    loud.kickDecay = 0.09f;
    loud.snare = 0.3f;
    loud.hat = 0.13f;
    loud.hatsPerBeat = 4;
    loud.bass = 0.18f;
    loud.pad = 0.16f;
    loud.padBrightness = 0.6f;
    loud.pluck = 0.07f;
    loud.seed = 36;
    play(out, loud);
    addCrash(out, 68.0, 0.3f, 37);
}

// Scene 4 (71 to 85.4 s): breakdown, no drums.
void fourthSection(StereoBuffer& out) {
    Groove g;
    g.start = 71.0;
    g.end = 85.4;
    g.chords = kSecondProgression;
    g.pad = 0.3f;
    g.padBrightness = 0.5f;
    g.pluck = 0.1f;
    g.plucksPerBeat = 4;
    g.fadeIn = 1.0f;
    g.seed = 41;
    play(out, g);
    addRiser(out, 83.4, 2.0, 0.2f, 42);
}

// Scene 5 (85.4 to 106.7 s): a mid-tempo groove on a darker progression.
void fifthSection(StereoBuffer& out) {
    addCrash(out, 85.4, 0.3f, 51);
    Groove g;
    g.start = 85.4;
    g.end = 106.7;
    g.bpm = 124.0;
    g.chords = kDarkProgression;
    g.kick = 0.38f;
    g.snare = 0.18f;
    g.hat = 0.1f;
    g.bass = 0.22f;
    g.bassPerBeat = 2;
    g.pad = 0.2f;
    g.pluck = 0.07f;
    g.seed = 52;
    play(out, g);
    melody(out, 85.4 + 8.0 * 60.0 / g.bpm, 106.7, g.bpm,
           {74, 0, 0, 77, 76, 0, 74, 72, 69, 0, 0, 72, 71, 0, 68, 0}, 1.0, 0.07f);
}

// Scene 6 (106.7 to 113.7 s): a build-up of snare hits and noise.
void sixthSection(StereoBuffer& out) {
    addCrash(out, 106.7, 0.4f, 61);
    addPad(out, 106.7, 7.0, chordHz(kE, 0), 0.3f, 0.3f);
    double t = 106.7;
    double step = 0.44;
    uint32_t seed = 62;
    while (t < 113.5) {
        addSnare(out, t, 0.08f + 0.2f * static_cast<float>((t - 106.7) / 7.0), ++seed);
        t += step;
        step = std::max(0.055, step * 0.93);
    }
    addRiser(out, 109.7, 4.0, 0.3f, 63);
}

// Scene 7 (113.7 to 143 s): the full groove with a lead; accents at 124.89, 126.28, 131.12.
void seventhSection(StereoBuffer& out) {
    addCrash(out, 113.7, 0.4f, 71);
    Groove g;
    g.start = 113.7;
    g.end = 126.28;
    g.kick = 0.42f;
    g.snare = 0.22f;
    g.hat = 0.12f;
    g.bass = 0.24f;
    g.pad = 0.2f;
    g.seed = 72;
    play(out, g);
    addCrash(out, 124.89, 0.3f, 73);
    Groove faster = g;
    faster.start = 126.28;
    faster.end = 143.0;
    faster.hatsPerBeat = 4;
    faster.pluck = 0.08f;
    faster.plucksPerBeat = 4;
    faster.seed = 74;
    play(out, faster);
    addCrash(out, 131.12, 0.35f, 75);
    const int melody[] = {76, 74, 72, 71, 72, 74, 76, 79, 81, 79, 76, 74, 72, 74, 71, 69};
    const double beat = 60.0 / g.bpm;
    for (int i = 0; i < 16; ++i) {
        addLead(out, 131.12 + i * 2.0 * beat, 1.6 * beat, noteHz(melody[i]), 0.09f);
    }
}

// Scene 8 (143 to 177.7 s): spacious, half-time drums, pads and a slow melody.
void eighthSection(StereoBuffer& out) {
    addCrash(out, 143.0, 0.35f, 81);
    Groove g;
    g.start = 143.0;
    g.end = 177.7;
    g.chords = kSecondProgression;
    g.kick = 0.35f;
    g.kickEvery = 2;
    g.hat = 0.07f;
    g.hatsPerBeat = 1;
    g.bass = 0.16f;
    g.bassPerBeat = 1;
    g.pad = 0.3f;
    g.padBrightness = 0.35f;
    g.seed = 82;
    play(out, g);
    const int melody[] = {72, 76, 77, 76, 74, 72, 71, 72, 69, 72, 76, 79, 77, 76, 74, 76};
    const double beat = 60.0 / g.bpm;
    for (int i = 0; i * 4.0 * beat + 145.0 < 176.0; ++i) {
        addLead(out, 145.0 + i * 4.0 * beat, 3.2 * beat, noteHz(melody[i % 16]), 0.08f);
    }
}

// Scene 9 (177.7 to 199 s): fast hats and arpeggios, the scanner's pulse.
void ninthSection(StereoBuffer& out) {
    addCrash(out, 177.7, 0.35f, 91);
    Groove g;
    g.start = 177.7;
    g.end = 199.0;
    g.chords = kThirdProgression;
    g.kick = 0.4f;
    g.hat = 0.1f;
    g.hatsPerBeat = 4;
    g.snare = 0.18f;
    g.bass = 0.22f;
    g.bassPerBeat = 4;
    g.pluck = 0.09f;
    g.plucksPerBeat = 4;
    g.pad = 0.12f;
    g.seed = 92;
    play(out, g);
    melody(out, 177.7 + 16.0 * 60.0 / g.bpm, 199.0, g.bpm,
           {81, 79, 76, 0, 76, 79, 83, 0, 84, 83, 79, 0, 76, 0, 74, 0}, 0.5, 0.06f);
}

// Scene 10 (199 to 213.5 s): ambient, pads and bells.
void tenthSection(StereoBuffer& out) {
    Groove g;
    g.start = 199.0;
    g.end = 213.5;
    g.chords = kSecondProgression;
    g.pad = 0.35f;
    g.padBrightness = 0.3f;
    g.fadeIn = 0.5f;
    g.seed = 101;
    play(out, g);
    const int bells[] = {81, 76, 79, 84, 83, 79, 76, 74};
    for (int i = 0; i < 16; ++i) {
        addBell(out, 199.2 + i * 0.88, noteHz(bells[i % 8]), 0.06f, (i % 2) ? 0.6f : -0.6f);
    }
}

// Scene 11 (213.5 to 227.5 s): a gentle groove.
void eleventhSection(StereoBuffer& out) {
    addCrash(out, 213.5, 0.25f, 111);
    Groove g;
    g.start = 213.5;
    g.end = 227.5;
    g.kick = 0.3f;
    g.hat = 0.08f;
    g.bass = 0.18f;
    g.pad = 0.22f;
    g.pluck = 0.08f;
    g.seed = 112;
    play(out, g);
    melody(out, 213.5 + 4.0 * 60.0 / g.bpm, 227.5, g.bpm, {69, 72, 76, 74, 72, 71, 72, 0}, 2.0,
           0.07f);
}

// Scene 12 (227.5 s to the end): outro, the beat thins out and a last chord fades away.
void lastSection(StereoBuffer& out) {
    addCrash(out, 227.5, 0.3f, 121);
    Groove g;
    g.start = 227.5;
    g.end = 234.54;
    g.kick = 0.3f;
    g.hat = 0.07f;
    g.pad = 0.25f;
    g.fadeOut = 3.0f;
    g.seed = 122;
    play(out, g);
    addPad(out, 234.54, 5.0, chordHz(kAm, -12), 0.35f, 0.25f);
    addPad(out, 234.54, 5.0, chordHz(kAm, 0), 0.2f, 0.4f);
    addBell(out, 234.54, noteHz(81), 0.07f, 0.0f);
}

// Soft limit: unchanged below 0.7, smoothly approaching 0.85 above, which leaves the Vorbis
// encoder room for its overshoot.
float limit(float x) {
    constexpr float kKnee = 0.7f;
    constexpr float kRange = 0.15f;
    const float a = std::fabs(x);
    if (a <= kKnee) {
        return x;
    }
    const float limited = kKnee + kRange * std::tanh((a - kKnee) / kRange);
    return x < 0.0f ? -limited : limited;
}

} // namespace

StereoBuffer MusicScore::render() {
    // The two halves of the show are rendered on two threads into buffers of their own and
    // then summed, which gives the same samples on every run.
    StereoBuffer out(kLength);
    StereoBuffer second(kLength);
    auto secondHalf = std::async(std::launch::async, [&second] {
        seventhSection(second);
        eighthSection(second);
        ninthSection(second);
        tenthSection(second);
        eleventhSection(second);
        lastSection(second);
    });
    openingSection(out);
    secondSection(out);
    thirdSection(out);
    fourthSection(out);
    fifthSection(out);
    sixthSection(out);
    secondHalf.get();
    for (size_t i = 0; i < out.frames(); ++i) {
        out.add(i, second.left(i), second.right(i));
    }
    // A short fade at the very end, so the last sample is silence.
    const size_t frames = out.frames();
    const size_t fade = static_cast<size_t>(0.5 * kMusicRate);
    for (size_t i = 0; i < frames; ++i) {
        float gain = 1.0f;
        if (i + fade > frames) {
            gain = static_cast<float>(frames - i) / static_cast<float>(fade);
        }
        out.set(i, limit(out.left(i) * gain), limit(out.right(i) * gain));
    }
    return out;
}

std::vector<double> MusicScore::loudHits() {
    std::vector<double> hits{kLoudStart};
    const double beat = 60.0 / kSceneThreeBpm;
    const int first =
        static_cast<int>(std::ceil((kLoudStart + 0.1 - kSceneThreeGrid) / beat - 1e-9));
    for (int k = first; kSceneThreeGrid + k * beat < kLoudEnd; ++k) {
        hits.push_back(kSceneThreeGrid + k * beat);
    }
    return hits;
}
