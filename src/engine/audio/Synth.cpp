/*
 * Synthesises the game's sounds as mono float samples from code alone. synthesiseClip looks the
 * name up in the catalogue, lets makeTrack pick the builder, and scales the result to a fixed
 * peak. The builders mix notes (addNote) and filtered noise (addHiss) into a Track, so their
 * amplitudes matter only relative to one another. The remaining functions answer questions about
 * the catalogue, warn about unknown names and combine volumes.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>

#include "platform/Log.h"

namespace cs {

namespace {

constexpr double kTau = 6.283185307179586;

// The lengths repeat those the builders below give their Tracks, and the flag is true for the
// clips whose Track wraps, so change both places together. A new name also needs its branch in
// makeTrack.
const std::vector<ClipInfo> kCatalogue = {
    {"countdown", 0.30f, false},  {"go", 0.70f, false},       {"click", 0.06f, false},
    {"collision", 0.70f, false},  {"confetti", 1.20f, false}, {"reverse_alarm", 1.00f, true},
    {"nitro", 1.00f, false},      {"engine", 1.00f, true},    {"music", 20.0f, true},
    {"checkpoint", 0.50f, false}, {"complete", 1.60f, false}, {"coin", 0.35f, false},
    {"fail", 1.40f, false},       {"sensor_beep", 0.08f, false},
};

// A deterministic noise source, so every run makes the same sounds.
class Noise {
public:
    // A zero state would stay zero through the shifts and exclusive-ors below, so seed 0 becomes
    // 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float next() {  // in [-1, 1]
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state runs from 1 to 2^32 - 1; dividing by 2^31 gives up to 2, and the subtraction
        // centres it on 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    float between(float lo, float hi) { return lo + (next() * 0.5f + 0.5f) * (hi - lo); }

private:
    std::uint32_t state_;
};

// A mono buffer that notes are mixed into. A looping track wraps what runs
// past its end back to its start, so the loop point has no seam.
class Track {
public:
    // Rounded, not truncated: 0.70f lies just under 0.7, so at 44100 Hz the product is just under
    // 30870 and truncation would lose a sample.
    Track(float seconds, int rate, bool wraps)
        : samples_(static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * rate)), 0.0f),
          rate_(rate),
          wraps_(wraps) {}

    int rate() const { return rate_; }
    std::size_t index(double seconds) const { return static_cast<std::size_t>(std::max(0.0, seconds * rate_)); }
    void add(std::size_t i, float value) {
        if (samples_.empty()) return;
        // In the music, the last bar's pad chord ends at 20.3 s, and its final 0.3 s lands on the
        // start of the loop. In a one-shot, such samples are dropped.
        if (wraps_) i %= samples_.size();
        else if (i >= samples_.size()) return;
        samples_[i] += value;
    }
    void normalise(float peak) {
        float loudest = 0.0f;
        for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
        // A silent or empty track has no peak to scale by, and dividing by it would fill the
        // samples with NaN.
        if (loudest <= 0.0f) return;
        const float gain = peak / loudest;
        for (float& s : samples_) s *= gain;
    }
    // Moves the samples out, so this is the last call made on a track.
    std::vector<float> take() { return std::move(samples_); }

private:
    std::vector<float> samples_;
    int rate_;
    bool wraps_;
};

enum class Wave { Sine, Triangle, Square, Saw };

// sin(2 pi phase) from a short series on a quarter turn: within 2e-6 of the
// real thing and several times quicker, which keeps start-up short.
double sinTurns(double phase) {
    // Whole turns are dropped, then the outer quarters are mirrored inward, where the series is
    // accurate. Phase 0.4 becomes 0.5 - 0.4 = 0.1, which has the same sine.
    double x = phase - std::floor(phase + 0.5);  // [-0.5, 0.5)
    if (x > 0.25) x = 0.5 - x;
    else if (x < -0.25) x = -0.5 - x;
    const double t = x * kTau;
    const double t2 = t * t;
    // The sine series up to the eleventh power, nested so that each divisor supplies the next two
    // factors of the factorial: 2*3, 4*5, 6*7 and so on.
    return t * (1 - t2 / 6 * (1 - t2 / 20 * (1 - t2 / 42 * (1 - t2 / 72 * (1 - t2 / 110)))));
}

// Soft, nearly band-limited shapes: a few harmonics rather than hard edges.
float waveAt(Wave wave, double phase) {
    const auto sin = [phase](int k) { return sinTurns(k * phase); };
    switch (wave) {
        case Wave::Sine: return static_cast<float>(sin(1));
        case Wave::Triangle: {
            // Rises from -1 at phase 0 to 1 at the half turn and falls back. The other shapes
            // start at 0, so a triangle note needs its attack to begin without a click.
            const double p = phase - std::floor(phase);
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        }
        case Wave::Square:
            return static_cast<float>(sin(1) + sin(3) / 3 + sin(5) / 5);
        case Wave::Saw:
            return static_cast<float>(sin(1) - sin(2) / 2 + sin(3) / 3 - sin(4) / 4);
    }
    return 0.0f;
}

// One tone for addNote. The builders name just the fields they change, and designated initialisers
// must follow declaration order, so reordering these members breaks those calls. Left alone, a
// note is a held sine with a 5 ms attack and a 10 ms release.
struct Note {
    double start = 0;      // seconds
    double length = 0.1;   // seconds
    double freq = 440;     // Hz at the start
    double freqEnd = 0;    // Hz at the end (0: no glide)
    float amp = 0.5f;
    Wave wave = Wave::Sine;
    double attack = 0.005;  // linear rise, seconds
    double decay = 0;       // exponential time constant, seconds (0: held)
    double release = 0.01;  // linear fall at the end, seconds
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the frequency
};

// `decayed` is exp(-t / decay), kept up to date by the caller.
float envelopeAt(const Note& n, double t, double decayed) {
    // Decay, attack and release multiply, so they may overlap in a short note. For countdown's
    // first note at 0.235 s, 0.015 s of its 0.25 s is left, half the 0.03 s release, which halves
    // the decayed level.
    auto e = static_cast<float>(decayed);
    if (n.attack > 0 && t < n.attack) e *= static_cast<float>(t / n.attack);
    const double left = n.length - t;
    if (n.release > 0 && left < n.release) e *= static_cast<float>(std::max(0.0, left / n.release));
    return e;
}

void addNote(Track& track, const Note& n) {
    const std::size_t first = track.index(n.start);
    const auto count = static_cast<std::size_t>(n.length * track.rate());
    const double dt = 1.0 / track.rate();
    // Multiplying by this once per sample follows exp(-t / decay) without calling exp in the loop;
    // a held note uses 1 and never fades.
    const double decayStep = n.decay > 0 ? std::exp(-dt / n.decay) : 1.0;
    double decayed = 1.0;
    double phase = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) * dt;
        // The glide is linear in hertz: collision's thud, from 90 to 40, passes 65 at its
        // midpoint.
        double f = n.freqEnd > 0 ? n.freq + (n.freqEnd - n.freq) * (t / n.length) : n.freq;
        if (n.vibratoHz > 0) f *= 1.0 + n.vibratoDepth * sinTurns(n.vibratoHz * t);
        track.add(first + k, n.amp * envelopeAt(n, t, decayed) * waveAt(n.wave, phase));
        // The phase is summed step by step instead of computed as f * t, so a gliding or wavering
        // frequency bends the wave without jumps in it.
        phase += f * dt;
        decayed *= decayStep;
    }
}

// Noise through a one-pole low-pass whose coefficient moves from smoothFrom
// to smoothTo (small: dull rumble, 1: bright hiss). highPass keeps only what
// the low-pass takes away (a hi-hat).
struct Hiss {
    double start = 0;
    double length = 0.1;
    float amp = 0.5f;
    double attack = 0.002;
    double decay = 0;
    double release = 0.01;
    float smoothFrom = 1.0f;
    float smoothTo = 1.0f;
    bool highPass = false;
};

void addHiss(Track& track, const Hiss& h, Noise& noise) {
    // Only carries the envelope times for envelopeAt; start and amplitude are applied directly
    // below.
    Note shape;
    shape.length = h.length;
    shape.attack = h.attack;
    shape.decay = h.decay;
    shape.release = h.release;
    const std::size_t first = track.index(h.start);
    const auto count = static_cast<std::size_t>(h.length * track.rate());
    const double decayStep = h.decay > 0 ? std::exp(-1.0 / (h.decay * track.rate())) : 1.0;
    double decayed = 1.0;
    float low = 0.0f;
    for (std::size_t k = 0; k < count; ++k, decayed *= decayStep) {
        const double t = static_cast<double>(k) / track.rate();
        const auto a = static_cast<float>(h.smoothFrom + (h.smoothTo - h.smoothFrom) * (t / h.length));
        const float raw = noise.next();
        // low moves the fraction a of the way to the new noise value. At a = 1 it equals the raw
        // noise, so the default settings leave the hiss unfiltered, and highPass would then give
        // silence.
        low += a * (raw - low);
        const float v = h.highPass ? raw - low : low;
        track.add(first + k, h.amp * envelopeAt(shape, t, decayed) * v);
    }
}

// Note 69 is A at 440 Hz and twelve steps double the frequency, so 81 gives 880.
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

Track countdown(int rate) {
    // The note ends at 0.25 s, which leaves a short silent tail. The second note, an octave higher
    // and quieter, fades sooner and so colours mainly the onset.
    Track t(0.30f, rate, false);
    addNote(t, {.length = 0.25, .freq = 880, .amp = 0.8f, .wave = Wave::Triangle, .decay = 0.09, .release = 0.03});
    addNote(t, {.length = 0.25, .freq = 1760, .amp = 0.15f, .decay = 0.05, .release = 0.03});
    return t;
}

Track go(int rate) {
    Track t(0.70f, rate, false);
    addNote(t, {.length = 0.65, .freq = 1320, .amp = 0.35f, .wave = Wave::Square, .decay = 0.3, .release = 0.12});
    addNote(t, {.length = 0.65, .freq = 660, .amp = 0.45f, .decay = 0.35, .release = 0.12});
    return t;
}

Track click(int rate) {
    Track t(0.06f, rate, false);
    Noise noise(7);
    addHiss(t, {.length = 0.02, .amp = 0.5f, .attack = 0.0005, .decay = 0.004, .release = 0.005}, noise);
    addNote(t, {.length = 0.045, .freq = 1800, .amp = 0.6f, .attack = 0.001, .decay = 0.01, .release = 0.01});
    return t;
}

// The parking sensor's short, high pip.
Track sensorBeep(int rate) {
    Track t(0.08f, rate, false);
    addNote(t, {.length = 0.07, .freq = 2300, .amp = 0.5f, .attack = 0.002, .decay = 0.02, .release = 0.015});
    return t;
}

Track collision(int rate) {
    Track t(0.70f, rate, false);
    Noise noise(11);
    // The coefficient falls from 0.12 to 0.04, so the crash grows duller as it dies away.
    addHiss(t, {.length = 0.65, .amp = 1.0f, .decay = 0.15, .release = 0.1, .smoothFrom = 0.12f, .smoothTo = 0.04f},
            noise);
    addNote(t, {.length = 0.45, .freq = 90, .freqEnd = 40, .amp = 0.8f, .decay = 0.12, .release = 0.1});
    return t;
}

Track confetti(int rate) {
    Track t(1.20f, rate, false);
    Noise noise(23);
    addHiss(t, {.length = 0.08, .amp = 0.5f, .decay = 0.02, .release = 0.02, .smoothFrom = 0.6f, .smoothTo = 0.6f},
            noise);
    for (int i = 0; i < 14; ++i) {
        // Start and pitch are drawn in turn from the same generator as the burst above, so an
        // added or removed draw changes the pops after it. The latest start is 0.90 s, and that
        // pop ends at 1.04 s, inside the track.
        const double at = 0.05 + noise.between(0.0f, 0.85f);
        addNote(t, {.start = at, .length = 0.14, .freq = noise.between(1500.0f, 4000.0f), .amp = 0.3f,
                    .decay = 0.04, .release = 0.03});
    }
    return t;
}

Track reverseAlarm(int rate) {
    // The beeps fill the first half second and the rest stays silent, so looping gives one beep a
    // second.
    Track t(1.00f, rate, true);
    addNote(t, {.length = 0.5, .freq = 1000, .amp = 0.6f, .attack = 0.01, .release = 0.02});
    addNote(t, {.length = 0.5, .freq = 1000, .amp = 0.2f, .wave = Wave::Square, .attack = 0.01, .release = 0.02});
    return t;
}

Track nitro(int rate) {
    Track t(1.00f, rate, false);
    Noise noise(31);
    // The noise brightens from 0.05 to 0.5 while the saw below climbs from 80 to 170 Hz, and both
    // fade over nearly the last half.
    addHiss(t, {.length = 1.0, .amp = 0.9f, .attack = 0.08, .release = 0.45, .smoothFrom = 0.05f, .smoothTo = 0.5f},
            noise);
    addNote(t, {.length = 1.0, .freq = 80, .freqEnd = 170, .amp = 0.25f, .wave = Wave::Saw, .attack = 0.05,
                .release = 0.4});
    return t;
}

// Whole-number frequencies over one second: every partial ends where it
// began, so the hum repeats without a seam at any pitch the game sets.
Track engineHum(int rate) {
    Track t(1.00f, rate, true);
    const std::array<std::pair<double, float>, 5> partials{{{50, 0.5f}, {100, 0.3f}, {150, 0.2f}, {200, 0.1f}, {25, 0.2f}}};
    // Attack and release are 0, which envelopeAt takes as no fade; the defaults would make the hum
    // dip at each loop.
    for (const auto& [hz, amp] : partials)
        addNote(t, {.length = 1.0, .freq = hz, .amp = amp, .wave = Wave::Saw, .attack = 0, .release = 0});
    return t;
}

Track checkpoint(int rate) {
    Track t(0.50f, rate, false);
    addNote(t, {.length = 0.3, .freq = midiHz(88), .amp = 0.5f, .wave = Wave::Triangle, .decay = 0.12, .release = 0.05});
    // Five semitones higher, and begun while the first note still rings.
    addNote(t, {.start = 0.09, .length = 0.4, .freq = midiHz(93), .amp = 0.5f, .wave = Wave::Triangle, .decay = 0.15,
                .release = 0.08});
    return t;
}

Track complete(int rate) {
    Track t(1.60f, rate, false);
    const std::array<int, 3> rising{72, 76, 79};
    // Notes enter 0.12 s apart, so the high one below falls on the next step, at 0.36 s, together
    // with the quiet chord. That chord ends at 1.56 s, within the 1.60 s track.
    for (std::size_t i = 0; i < rising.size(); ++i)
        addNote(t, {.start = 0.12 * static_cast<double>(i), .length = 0.3, .freq = midiHz(rising[i]), .amp = 0.45f,
                    .wave = Wave::Triangle, .decay = 0.2, .release = 0.05});
    addNote(t, {.start = 0.36, .length = 1.2, .freq = midiHz(84), .amp = 0.5f, .wave = Wave::Triangle, .decay = 0.5,
                .release = 0.3});
    for (int note : rising)
        addNote(t, {.start = 0.36, .length = 1.2, .freq = midiHz(note), .amp = 0.15f, .attack = 0.02, .decay = 0.6,
                    .release = 0.3});
    return t;
}

Track coin(int rate) {
    Track t(0.35f, rate, false);
    addNote(t, {.length = 0.075, .freq = midiHz(83), .amp = 0.35f, .wave = Wave::Square, .attack = 0.002,
                .release = 0.005});
    // Starts exactly where the first note stops, so the pitch jumps up without a gap or overlap.
    addNote(t, {.start = 0.075, .length = 0.27, .freq = midiHz(88), .amp = 0.35f, .wave = Wave::Square,
                .attack = 0.002, .decay = 0.1, .release = 0.05});
    return t;
}

Track fail(int rate) {
    Track t(1.40f, rate, false);
    const std::array<int, 4> falling{67, 66, 65, 64};
    for (std::size_t i = 0; i < falling.size(); ++i) {
        // The first three notes last 0.28 s of their 0.3 s step, leaving a small gap. The last
        // starts at 0.9 s and ends with the track at 1.4 s, wavering by 1.2 percent, about 4 Hz at
        // its pitch.
        const bool last = i + 1 == falling.size();
        const Note n{.start = 0.3 * static_cast<double>(i), .length = last ? 0.5 : 0.28, .freq = midiHz(falling[i]),
                     .amp = 0.3f, .wave = Wave::Saw, .attack = 0.02, .release = last ? 0.2 : 0.04,
                     .vibratoHz = last ? 6.0 : 0.0, .vibratoDepth = last ? 0.012 : 0.0};
        addNote(t, n);
        // The copy keeps pitch, timing and vibrato, so the triangle stays in step with the saw and
        // thickens it.
        Note body = n;
        body.wave = Wave::Triangle;
        body.amp = 0.35f;
        addNote(t, body);
    }
    return t;
}

// The background tune: eight bars at 96 beats a minute (20 s) over
// C - G - Am - F - C - G - F - G, with a plucked bass, soft pad chords, an
// arpeggio in eighths, a kick on beats one and three and an off-beat hat.
Track music(int rate) {
    // A beat is 0.625 s and a bar 2.5 s, so eight bars fill the 20 s track exactly. A new tempo
    // needs a new length here and in the catalogue, or the loop point moves off the beat.
    constexpr double beat = 60.0 / 96.0;
    constexpr double bar = 4 * beat;
    struct Chord { int root; bool minor; };
    const std::array<Chord, 8> chords{{{60, false}, {67, false}, {69, true}, {65, false},
                                       {60, false}, {67, false}, {65, false}, {67, false}}};
    Track t(20.0f, rate, true);
    Noise noise(97);
    for (std::size_t b = 0; b < chords.size(); ++b) {
        const double at = bar * static_cast<double>(b);
        // Roots above 64 drop an octave (67 becomes 55, 69 becomes 57), which keeps neighbouring
        // chords close in pitch.
        const int root = chords[b].root > 64 ? chords[b].root - 12 : chords[b].root;
        const int third = chords[b].minor ? 3 : 4;
        const std::array<int, 4> tones{0, third, 7, 12};
        // Each chord outlasts its bar by 0.3 s, so its fall overlaps the slow rise of the next
        // one.
        for (int step : {0, third, 7})
            addNote(t, {.start = at, .length = bar + 0.3, .freq = midiHz(root + step), .amp = 0.07f, .attack = 0.35,
                        .release = 0.5});
        // Semitones above a root two octaves down: for C the bass plays 36, 36, 43 and 48.
        const std::array<int, 4> bassSteps{0, 0, 7, 12};
        for (int k = 0; k < 4; ++k) {
            const double beatAt = at + beat * k;
            addNote(t, {.start = beatAt, .length = beat * 0.9, .freq = midiHz(root - 24 + bassSteps[static_cast<std::size_t>(k)]),
                        .amp = 0.35f, .wave = Wave::Triangle, .attack = 0.008, .decay = 0.35, .release = 0.06});
            // k counts from 0, so the even values are beats one and three.
            if (k % 2 == 0)
                addNote(t, {.start = beatAt, .length = 0.16, .freq = 120, .freqEnd = 45, .amp = 0.35f, .attack = 0.002,
                            .decay = 0.06, .release = 0.03});
            addHiss(t, {.start = beatAt + beat / 2, .length = 0.05, .amp = 0.06f, .decay = 0.015, .release = 0.01,
                        .smoothFrom = 0.3f, .smoothTo = 0.3f, .highPass = true},
                    noise);
        }
        // Indices into tones, one per half beat. Over C, an octave above the root, they give 72,
        // 76, 79, 84, 79, 76, 79, 76.
        const std::array<std::size_t, 8> pattern{0, 1, 2, 3, 2, 1, 2, 1};
        for (std::size_t k = 0; k < pattern.size(); ++k)
            addNote(t, {.start = at + beat / 2 * static_cast<double>(k), .length = beat / 2 * 0.95,
                        .freq = midiHz(root + 12 + tones[pattern[k]]), .amp = 0.11f, .wave = Wave::Triangle,
                        .attack = 0.004, .decay = 0.14, .release = 0.03});
    }
    return t;
}

Track makeTrack(std::string_view name, int rate) {
    if (name == "countdown") return countdown(rate);
    if (name == "go") return go(rate);
    if (name == "click") return click(rate);
    if (name == "collision") return collision(rate);
    if (name == "confetti") return confetti(rate);
    if (name == "reverse_alarm") return reverseAlarm(rate);
    if (name == "nitro") return nitro(rate);
    if (name == "engine") return engineHum(rate);
    if (name == "music") return music(rate);
    if (name == "checkpoint") return checkpoint(rate);
    if (name == "complete") return complete(rate);
    if (name == "coin") return coin(rate);
    if (name == "sensor_beep") return sensorBeep(rate);
    // Reached for "fail", and for a name without a branch above; synthesiseClip has already turned
    // away names outside the catalogue.
    return fail(rate);
}

std::string knownNames() {
    std::string all;
    for (const auto& c : kCatalogue) {
        if (!all.empty()) all += ", ";
        all += c.name;
    }
    return all;
}

}  // namespace

const std::vector<ClipInfo>& clipCatalogue() { return kCatalogue; }

// The result points into the constant catalogue, so it stays valid during the run and is not the
// caller's to free.
const ClipInfo* findClip(std::string_view name) {
    for (const auto& c : kCatalogue)
        if (c.name == name) return &c;
    return nullptr;
}

std::optional<float> clipSeconds(std::string_view name) {
    if (const ClipInfo* c = findClip(name)) return c->seconds;
    return std::nullopt;
}

std::vector<float> synthesiseClip(std::string_view name, int sampleRate) {
    const ClipInfo* info = findClip(name);
    // Callers see an unknown name or an unusable rate as an empty clip, not as an error.
    if (!info || sampleRate <= 0) return {};
    Track t = makeTrack(name, sampleRate);
    // Scaling comes last because mixed notes can add up beyond 1. Music gets the lower peak, which
    // leaves the effects louder over it.
    t.normalise(name == "music" ? 0.7f : 0.85f);
    return t.take();
}

bool clipKnownOrWarn(std::string_view name, std::string_view owner) {
    if (findClip(name)) return true;
    static std::set<std::string, std::less<>> warned;
    // insert reports whether the name is new, so a name is logged once, with the first owner that
    // used it; later calls just return false.
    if (warned.insert(std::string(name)).second) {
        if (name.empty())
            logWarning("audio source '" + std::string(owner) + "' has no sound clip; it plays silently");
        else
            logWarning("audio source '" + std::string(owner) + "': unknown sound clip '" + std::string(name) +
                       "' (known: " + knownNames() + "); it plays silently");
    }
    return false;
}

float mixedVolume(float sourceVolume, float masterVolume) {
    // clamp would let NaN through, so a volume that is not finite counts as silence. The product
    // of two values in [0, 1] stays in that range.
    const auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return unit(sourceVolume) * unit(masterVolume);
}

}  // namespace cs
