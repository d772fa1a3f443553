// Synthesises the game's sound clips so that every audio asset can be rebuilt from source.
// Usage: synth <output-directory>
// Writes 16-bit PCM mono WAV files at 44100 Hz. Output is deterministic: noise comes from a fixed-seed generator.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Samples per second for every clip. It also goes into the WAV header, so speed and pitch stay
// right if it changes.
constexpr int kRate = 44100;
constexpr double kTau = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

// Rounds to the nearest sample: 0.04 s gives 1764.
std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Note 69 is 440 Hz and each 12 notes double the frequency, so 72 is about 523 Hz and 81 is 880
// Hz.
double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Soft waveforms keep the palette gentle; raw squares and saws sound harsh at game volume.
double triangle(double phase) { return 2.0 / std::numbers::pi * std::asin(std::sin(kTau * phase)); }
// A higher drive flattens the sine towards a square. Dividing by tanh(drive) keeps the peak at 1
// whatever the drive, which must not be 0.
double softSquare(double phase, double drive) { return std::tanh(drive * std::sin(kTau * phase)) / std::tanh(drive); }

// Linear ramps at both ends so no clip starts or stops on a non-zero sample.
double edgeFade(double t, double length, double in, double out) {
    // Taking the smaller of the two ramps keeps the gain right where they overlap in a short clip,
    // and the lower limit of 0 covers times past the end. With length 0.04 and out 0.008, the gain
    // at 0.036 s is 0.5.
    double g = 1.0;
    if (t < in) g = t / in;
    if (t > length - out) g = std::min(g, std::max(0.0, (length - t) / out));
    return g;
}

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        // The multiplication is meant to wrap at 32 bits; unsigned arithmetic defines that, so a
        // seed gives the same sequence on every machine.
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, which are the least random ones in this kind of generator, and
        // maps the other 24 to the range from -1 to just under 1.
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Scales the clip so that its loudest sample lands on peakTarget. The generators can therefore mix
// their parts at any level, and only the balance inside a clip matters. A silent buffer gets gain
// 0, which avoids a division by zero.
void writeWav(const std::filesystem::path& path, const Buffer& in, double peakTarget) {
    double peak = 0.0;
    for (double s : in) peak = std::max(peak, std::abs(s));
    const double gain = peak > 0.0 ? peakTarget / peak : 0.0;

    std::vector<std::int16_t> pcm(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double v = std::clamp(in[i] * gain, -1.0, 1.0);
        // Using 32767 for both signs keeps the wave symmetric: -1 becomes -32767, and no value
        // overflows 16 bits.
        pcm[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
    }

    std::ofstream f(path, std::ios::binary);
    // Writes the lowest byte first by shifting, because WAV is little-endian and the result must
    // not depend on the machine's byte order.
    auto u32 = [&f](std::uint32_t v) {
        const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
        f.write(b, 4);
    };
    auto u16 = [&f](std::uint16_t v) {
        const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        f.write(b, 2);
    };
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    f.write("RIFF", 4);
    // The size counts everything after this field: 4 bytes for "WAVE", 24 for the format chunk and
    // 8 for the data chunk's header, 36 in all, plus the samples. The click has 1764 samples, so
    // 3528 data bytes and 3564 here.
    u32(36 + dataBytes);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    // Length of the format chunk's body, that is, the six fields that follow.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // 16-bit mono and must change together with the sample type or the channel count.
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
    std::printf("wrote %s (%zu samples, gain %.3f)\n", path.string().c_str(), pcm.size(), gain);
}

Buffer click() {
    const double len = 0.04;
    Buffer b(samplesFor(len));
    Noise noise(7);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The tone dies away with a time constant of 7 ms and the noise with 2 ms, so the noise
        // only sharpens the attack.
        const double tone = std::sin(kTau * 1500.0 * t) * std::exp(-t / 0.007);
        const double tick = 0.25 * noise.next() * std::exp(-t / 0.002);
        b[i] = (tone + tick) * edgeFade(t, len, 0.001, 0.008);
    }
    return b;
}

Buffer jump() {
    const double len = 0.25;
    Buffer b(samplesFor(len));
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Fast exponential rise plus a fading wobble gives the springy "boing".
        const double wobble = 1.0 + 0.06 * std::sin(kTau * 28.0 * t) * std::exp(-t / 0.1);
        const double f = (190.0 + 560.0 * (1.0 - std::exp(-t / 0.07))) * wobble;
        // The phase is summed up sample by sample because the pitch changes. Computing it as f * t
        // would bend the pitch wrongly, since each change of f would also act on all the time
        // already passed.
        phase += f / kRate;
        const double s = 0.75 * std::sin(kTau * phase) + 0.25 * triangle(phase);
        b[i] = s * std::exp(-t / 0.14) * edgeFade(t, len, 0.004, 0.03);
    }
    return b;
}

// Bell-like tone: a few decaying partials; `inharmonic` pushes the upper partial towards a chime.
void addBell(Buffer& b, double start, double hz, double decay, double amp, double inharmonic) {
    // A bell runs from its start to the end of the buffer and is added to what is there, so bells
    // can overlap. The caller has to fade the end of the clip, as a slow decay may still be
    // sounding there.
    const std::size_t s0 = samplesFor(start);
    for (std::size_t i = s0; i < b.size(); ++i) {
        const double t = static_cast<double>(i - s0) / kRate;
        // A 4 ms rise avoids a click at the start, and the exponential then falls to about 37%
        // after decay seconds.
        const double env = std::min(1.0, t / 0.004) * std::exp(-t / decay);
        // The upper partials fade faster than the base tone, so the bell starts bright and turns
        // mellow.
        const double v = std::sin(kTau * hz * t) + 0.4 * std::sin(kTau * hz * 2.0 * t) * std::exp(-t / (decay * 0.5)) +
                         0.2 * std::sin(kTau * hz * inharmonic * t) * std::exp(-t / (decay * 0.3));
        b[i] += amp * env * v;
    }
}

Buffer win() {
    const double len = 1.2;
    Buffer b(samplesFor(len));
    const int arp[] = {72, 76, 79, 84};
    // Four bells, 0.09 s apart, climb a C major chord from 523 Hz to the octave above it.
    for (int k = 0; k < 4; ++k) addBell(b, 0.09 * k, midiToHz(arp[k]), 0.18, 0.6, 3.0);
    // Final chord rings out to the end of the clip.
    for (int n : {72, 76, 79, 84, 88}) addBell(b, 0.40, midiToHz(n), 0.45, 0.35, 3.0);
    addBell(b, 0.46, midiToHz(96), 0.25, 0.15, 2.76);
    // The fade comes after all the bells are mixed, because each of them runs up to the last
    // sample and would otherwise be cut off there.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] *= edgeFade(static_cast<double>(i) / kRate, len, 0.002, 0.25);
    return b;
}

Buffer death() {
    const double len = 0.7;
    Buffer b(samplesFor(len));
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double vibrato = 1.0 + 0.05 * std::sin(kTau * 7.0 * t);
        // Falls by equal musical steps in equal times: 520 Hz at the start, about 285 Hz halfway
        // and 156 Hz at the end, before the vibrato of 5%.
        const double f = 520.0 * std::pow(0.3, t / len) * vibrato;
        phase += f / kRate;
        // Half the phase gives a sine one octave below the triangle.
        const double s = 0.7 * triangle(phase) + 0.3 * std::sin(kTau * phase * 0.5);
        // Swings the loudness between 0.5 and 1, so the tone never drops out fully.
        const double wah = 0.75 + 0.25 * std::sin(kTau * 3.5 * t - 1.5);
        b[i] = s * wah * edgeFade(t, len, 0.01, 0.3);
    }
    return b;
}

Buffer pickup() {
    const double len = 0.3;
    Buffer b(samplesFor(len));
    // Two bells, about 988 Hz and then 1319 Hz; the second enters while the first still sounds.
    addBell(b, 0.0, midiToHz(83), 0.08, 0.6, 2.76);
    addBell(b, 0.08, midiToHz(88), 0.12, 0.7, 2.76);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] *= edgeFade(static_cast<double>(i) / kRate, len, 0.002, 0.06);
    return b;
}

// Lives coming back: a quick rising arpeggio of bells that ends on the octave.
Buffer lifeGain() {
    const double len = 0.55;
    Buffer b(samplesFor(len));
    const int notes[] = {72, 76, 79, 84};
    // The last note gets twice the decay of the others, so the run comes to rest on it.
    for (int i = 0; i < 4; ++i) addBell(b, 0.07 * i, midiToHz(notes[i]), i == 3 ? 0.2 : 0.1, 0.55, 2.0);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] *= edgeFade(static_cast<double>(i) / kRate, len, 0.002, 0.08);
    return b;
}

// A star earned on the completion panel: a bright chime that climbs a fifth, short enough to
// play three in a row without blurring.
Buffer star() {
    const double len = 0.35;
    Buffer b(samplesFor(len));
    addBell(b, 0.0, midiToHz(88), 0.06, 0.5, 3.0);
    addBell(b, 0.05, midiToHz(95), 0.14, 0.7, 3.0);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] *= edgeFade(static_cast<double>(i) / kRate, len, 0.002, 0.08);
    return b;
}

Buffer laser() {
    const double len = 0.2;
    Buffer b(samplesFor(len));
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Drops from 1700 Hz to 272 Hz over the clip, quickly in Hz at first and more slowly
        // later.
        const double f = 1700.0 * std::pow(0.16, t / len);
        phase += f / kRate;
        // The 90 Hz modulation moves the level between 0.4 and 1, fast enough to be heard as
        // roughness rather than as separate pulses.
        const double buzz = softSquare(phase, 3.0) * (0.7 + 0.3 * std::sin(kTau * 90.0 * t));
        b[i] = buzz * std::exp(-t / 0.09) * edgeFade(t, len, 0.002, 0.03);
    }
    return b;
}

// A soft whoosh for a camera slide: noise through a low-pass whose cutoff rises and falls,
// with a quiet gliding tone underneath so it reads as motion, not hiss.
Buffer slide() {
    const double len = 0.35;
    Buffer b(samplesFor(len));
    Noise noise(11);
    double low = 0.0, phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Goes from 0 to 1 at the middle and back to 0. It drives both the filter and the
        // loudness, so the whoosh is brightest where it is loudest.
        const double sweep = std::sin(std::numbers::pi * t / len);
        const double cutoff = 300.0 + 2200.0 * sweep;
        // Turns the cutoff into the weight of a one-pole low-pass for one sample: about 0.04 at
        // 300 Hz and 0.30 at 2500 Hz. It is worked out again for each sample because the cutoff
        // moves.
        const double a = 1.0 - std::exp(-kTau * cutoff / kRate);
        low += a * (noise.next() - low);
        phase += (220.0 + 180.0 * t / len) / kRate;
        b[i] = (0.8 * low + 0.15 * std::sin(kTau * phase)) * sweep * edgeFade(t, len, 0.01, 0.05);
    }
    return b;
}

// A short sting for a lost heart: a falling minor second over a soft buzz, unlike the death fall.
Buffer hurt() {
    const double len = 0.28;
    Buffer b(samplesFor(len));
    double p1 = 0.0, p2 = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Falls from 660 Hz to 396 Hz.
        const double f = 660.0 * std::pow(0.6, t / len);
        p1 += f / kRate;
        // A ratio of 1.06 is close to one semitone. The second voice keeps its own phase, so the
        // interval holds all the way down.
        p2 += f * 1.06 / kRate;
        const double s = 0.6 * softSquare(p1, 2.0) + 0.4 * triangle(p2);
        b[i] = s * std::exp(-t / 0.12) * edgeFade(t, len, 0.003, 0.05);
    }
    return b;
}

// A heavy thud for a falling circle: a dropping low sine with a burst of filtered noise on top.
Buffer impact() {
    const double len = 0.45;
    Buffer b(samplesFor(len));
    Noise noise(23);
    double low = 0.0, phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Sinks from 150 Hz to about 90 Hz; the added 40 keeps it from falling below what can be
        // heard well.
        phase += (110.0 * std::pow(0.45, t / len) + 40.0) / kRate;
        const double a = 1.0 - std::exp(-kTau * 900.0 / kRate);
        low += a * (noise.next() - low);
        const double body = std::sin(kTau * phase) * std::exp(-t / 0.16);
        // The noise fades four times as fast as the low tone, so it marks the hit and leaves the
        // thud to ring.
        const double crack = low * std::exp(-t / 0.04);
        b[i] = (0.8 * body + 0.6 * crack) * edgeFade(t, len, 0.001, 0.08);
    }
    return b;
}

// A bubbly pop for a panel that leaves: a quick upward blip over a short puff of air.
Buffer pop() {
    const double len = 0.22;
    Buffer b(samplesFor(len));
    Noise noise(23);
    double low = 0.0, phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Shoots up from 420 Hz towards 1320 Hz and covers about two thirds of the way in the
        // first 30 ms.
        phase += (420.0 + 900.0 * (1.0 - std::exp(-t / 0.03))) / kRate;
        const double blip = std::sin(kTau * phase) * std::exp(-t / 0.05);
        low += 0.2 * (noise.next() - low);
        const double air = 0.5 * low * std::exp(-t / 0.04);
        b[i] = (blip + air) * edgeFade(t, len, 0.002, 0.05);
    }
    return b;
}

// A portal: a tone that warbles and climbs as it fades, over a thin shimmer of noise, so it
// reads as "elsewhere" rather than as a pick-up.
Buffer portal() {
    const double len = 0.55;
    Buffer b(samplesFor(len));
    Noise noise(23);
    double phase = 0.0, phase2 = 0.0, high = 0.0, lastNoise = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Climbs to three times its pitch, from 260 Hz to 780 Hz, with a 6% warble eleven times a
        // second.
        const double f = 260.0 * std::pow(3.0, t / len) * (1.0 + 0.06 * std::sin(kTau * 11.0 * t));
        phase += f / kRate;
        // The second voice runs at 1.5 times the frequency, a fifth above the first, warble
        // included.
        phase2 += 1.5 * f / kRate;
        const double n = noise.next();
        high = 0.9 * (high + n - lastNoise);  // a crude high-pass: only the fizz is left
        // Has to follow the filter line, which needs the previous sample: updated earlier, the
        // difference would be 0 and the shimmer silent.
        lastNoise = n;
        const double body = triangle(phase) + 0.35 * std::sin(kTau * phase2);
        // Peaks at 0.22 s and is back at 0 at 0.44 s. The min() holds it there; without it the
        // sine would turn negative and the sound would come back for the rest of the clip.
        const double swell = std::sin(std::numbers::pi * std::min(1.0, t / (0.8 * len)));
        b[i] = (0.8 * body + 0.12 * high) * swell * edgeFade(t, len, 0.01, 0.08);
    }
    return b;
}

// ---- Music ----------------------------------------------------------------

constexpr double kBeat = 0.5;  // 120 BPM
// The chord and root tables in music() need one entry per bar, and the melody is written for this
// many bars of four beats.
constexpr int kBars = 8;
constexpr double kLoopSeconds = kBars * 4 * kBeat;  // 16 s

// Notes whose tails run past the loop end are folded back onto the start, so the loop joins seamlessly.
template <typename Voice>
void addNote(Buffer& loop, double startBeat, double tail, Voice voice) {
    // Calls voice once per sample, in order and starting at t = 0; voices that carry noise and
    // filter state rely on that. For the wrap, take the last melody note: it starts at 15.75 s and
    // lasts 0.345 s, so its final 0.095 s lands on the start of the loop.
    const std::size_t s0 = samplesFor(startBeat * kBeat);
    const std::size_t n = samplesFor(tail);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        loop[(s0 + i) % loop.size()] += voice(t);
    }
}

// Attack/decay/sustain/release envelope for a note held for `hold` seconds.
double adsr(double t, double a, double d, double s, double hold, double r) {
    // The release multiplies whatever level the note has reached, so a note let go during its
    // attack or decay fades without a jump. The level is 0 from hold + r on, which is why callers
    // pass hold + r as the tail.
    double level;
    if (t < a) level = t / a;
    else if (t < a + d) level = 1.0 - (1.0 - s) * (t - a) / d;
    else level = s;
    if (t > hold) level *= std::max(0.0, 1.0 - (t - hold) / r);
    return level;
}

void melodyNote(Buffer& loop, double beat, double beats, int midi) {
    const double hz = midiToHz(midi);
    // Sounding for 90% of the written length leaves a small gap, so repeated notes stay distinct:
    // one beat is held for 0.45 s.
    const double hold = beats * kBeat * 0.9;
    addNote(loop, beat, hold + 0.12, [=](double t) {
        // The vibrato grows in over the first quarter of a second, so short notes stay almost
        // straight.
        const double vib = 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.25);
        const double p = hz * t * (1.0 + vib);
        const double v = std::sin(kTau * p) + 0.18 * std::sin(kTau * 2.0 * p) + 0.12 * triangle(p);
        return 0.30 * adsr(t, 0.012, 0.12, 0.65, hold, 0.12) * v;
    });
}

void padChord(Buffer& loop, double beat, const std::vector<int>& notes) {
    // Held just short of a bar of 2 s; with the release the chord runs 0.25 s into the next bar
    // and blends with it. In bar 8 that part folds back into bar 1.
    const double hold = 4 * kBeat - 0.05;
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const double hz = midiToHz(notes[k]);
        // Spreads a three-note chord slightly: the factors are 0.9985, 1 and 1.0015. The small
        // differences give the pad its slow movement.
        const double detune = 1.0 + 0.0015 * (static_cast<double>(k) - 1.0);
        addNote(loop, beat, hold + 0.3, [=](double t) {
            const double p = hz * detune * t;
            return 0.07 * adsr(t, 0.08, 0.4, 0.7, hold, 0.3) * (0.6 * triangle(p) + 0.4 * std::sin(kTau * p));
        });
    }
}

void pluckChord(Buffer& loop, double beat, const std::vector<int>& notes) {
    for (int n : notes) {
        // One octave above the pad, so the plucks stand clear of the same chord held below.
        const double hz = midiToHz(n + 12);
        addNote(loop, beat, 0.25, [=](double t) {
            // The last factor brings the note to 0 over its final 20 ms, as an exponential alone
            // never quite gets there and the cut would click.
            return 0.05 * std::min(1.0, t / 0.003) * std::exp(-t / 0.06) * std::sin(kTau * hz * t) *
                   std::min(1.0, (0.25 - t) / 0.02);
        });
    }
}

void bassNote(Buffer& loop, double beat, double beats, int midi) {
    const double hz = midiToHz(midi);
    const double hold = beats * kBeat * 0.85;
    addNote(loop, beat, hold + 0.06, [=](double t) {
        const double p = hz * t;
        return 0.34 * adsr(t, 0.006, 0.15, 0.6, hold, 0.06) * (0.8 * std::sin(kTau * p) + 0.2 * triangle(p));
    });
}

void kick(Buffer& loop, double beat) {
    addNote(loop, beat, 0.18, [](double t) {
        // Closed-form phase of a 130 Hz -> 45 Hz exponential pitch drop.
        const double tau = 0.035;
        // This is the integral of 45 + 85 * exp(-t / tau), which starts at 130 Hz. A voice is
        // given only t, so the solved form saves it from keeping a running phase.
        const double phase = 45.0 * t + 85.0 * tau * (1.0 - std::exp(-t / tau));
        return 0.35 * std::min(1.0, t / 0.002) * std::exp(-t / 0.06) * std::sin(kTau * phase) *
               std::min(1.0, (0.18 - t) / 0.02);
    });
}

void hat(Buffer& loop, double beat, double amp, std::uint32_t seed) {
    Noise noise(seed);
    double low = 0.0;
    // The lambda owns copies of noise and low, and mutable lets them change from call to call.
    // Captured by reference they would also work, but only while this function is running.
    addNote(loop, beat, 0.06, [=](double t) mutable {
        const double x = noise.next();
        low += 0.35 * (x - low);  // subtracting the low-passed signal leaves a bright tick
        return amp * (x - low) * std::min(1.0, t / 0.001) * std::exp(-t / 0.012) * std::min(1.0, (0.06 - t) / 0.01);
    });
}

void snare(Buffer& loop, double beat, std::uint32_t seed) {
    Noise noise(seed);
    double low = 0.0;
    // Built like the hat, with a longer tail and a short 190 Hz tone under the noise for body.
    addNote(loop, beat, 0.2, [=](double t) mutable {
        const double x = noise.next();
        low += 0.5 * (x - low);
        const double body = 0.4 * std::sin(kTau * 190.0 * t) * std::exp(-t / 0.03);
        return 0.12 * ((x - low) * std::exp(-t / 0.05) + body) * std::min(1.0, t / 0.001) *
               std::min(1.0, (0.2 - t) / 0.03);
    });
}

Buffer music() {
    // Starts as silence, and each part adds to it, so the parts can be written in any order. The
    // final level is set by writeWav().
    Buffer loop(samplesFor(kLoopSeconds));

    // C - Am - F - G twice; ending on G leads back into the opening C.
    const std::vector<std::vector<int>> chords = {
        {60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62},
        {60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62},
    };
    // Bass roots, one per bar, matching the chords above; a change to one table needs the same
    // change in the other.
    const int roots[] = {36, 33, 29, 31, 36, 33, 29, 31};

    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * 4.0;
        padChord(loop, b0, chords[static_cast<std::size_t>(bar)]);
        for (double off : {0.5, 1.5, 2.5, 3.5}) pluckChord(loop, b0 + off, chords[static_cast<std::size_t>(bar)]);

        // Raised an octave when played: 36 becomes 48, about 131 Hz. The bar then moves between
        // this root, its fifth at + 7 and its octave at + 12.
        const int r = roots[bar] + 12;
        bassNote(loop, b0 + 0.0, 1.0, r);
        bassNote(loop, b0 + 1.0, 0.5, r);
        bassNote(loop, b0 + 1.5, 0.5, r + 12);
        bassNote(loop, b0 + 2.0, 1.0, r);
        bassNote(loop, b0 + 3.0, 0.5, r + 7);
        bassNote(loop, b0 + 3.5, 0.5, r + 12);

        kick(loop, b0 + 0.0);
        kick(loop, b0 + 2.0);
        // Each snare and hat gets a seed of its own: from 1000, from 2000, and 3000 to 3063 for
        // the hats. No two hits then repeat the same noise, while every run still gives the same
        // file.
        snare(loop, b0 + 1.0, 1000u + static_cast<std::uint32_t>(bar));
        snare(loop, b0 + 3.0, 2000u + static_cast<std::uint32_t>(bar));
        for (int e = 0; e < 8; ++e)
            hat(loop, b0 + e * 0.5, e % 2 ? 0.06 : 0.035, 3000u + static_cast<std::uint32_t>(bar * 8 + e));
    }

    // Start and length in beats, counted from the start of the loop, and the MIDI note.
    struct MelodyNote {
        double beat, beats;
        int midi;
    };
    // The notes follow one another without gaps and fill beats 0 to 32; the last starts at 31.5
    // and lasts half a beat. An edit should keep the sum of each bar at 4.
    const MelodyNote melody[] = {
        // bar 1 (C)
        {0, 1, 76}, {1, 1, 79}, {2, 1, 84}, {3, 1, 79},
        // bar 2 (Am)
        {4, 1.5, 81}, {5.5, 0.5, 79}, {6, 1, 76}, {7, 1, 72},
        // bar 3 (F)
        {8, 1, 77}, {9, 1, 81}, {10, 1, 84}, {11, 0.5, 81}, {11.5, 0.5, 79},
        // bar 4 (G)
        {12, 2, 79}, {14, 0.5, 74}, {14.5, 0.5, 76}, {15, 1, 77},
        // bar 5 (C)
        {16, 0.5, 76}, {16.5, 0.5, 79}, {17, 1, 84}, {18, 1, 86}, {19, 1, 84},
        // bar 6 (Am)
        {20, 1, 81}, {21, 1, 76}, {22, 1, 81}, {23, 1, 84},
        // bar 7 (F)
        {24, 1.5, 81}, {25.5, 0.5, 79}, {26, 1, 77}, {27, 1, 81},
        // bar 8 (G)
        {28, 1, 79}, {29, 1, 83}, {30, 1.5, 86}, {31.5, 0.5, 83},
    };
    for (const MelodyNote& n : melody) melodyNote(loop, n.beat, n.beats, n.midi);

    // No edge fade here, unlike the other clips: it would leave a dip in the music each time the
    // loop comes round.
    return loop;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-directory>\n", argv[0]);
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);

    writeWav(dir / "click.wav", click(), 0.5);
    writeWav(dir / "jump.wav", jump(), 0.7);
    writeWav(dir / "win.wav", win(), 0.75);
    writeWav(dir / "death.wav", death(), 0.7);
    writeWav(dir / "pickup.wav", pickup(), 0.7);
    writeWav(dir / "laser.wav", laser(), 0.6);
    writeWav(dir / "lifegain.wav", lifeGain(), 0.7);
    writeWav(dir / "slide.wav", slide(), 0.5);
    writeWav(dir / "hurt.wav", hurt(), 0.6);
    writeWav(dir / "impact.wav", impact(), 0.8);
    writeWav(dir / "pop.wav", pop(), 0.55);
    writeWav(dir / "portal.wav", portal(), 0.55);
    writeWav(dir / "music.wav", music(), 0.5);
    writeWav(dir / "star.wav", star(), 0.65);
    return 0;
}
