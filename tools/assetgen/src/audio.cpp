// Sounds: small additive synthesiser, a few filters and a plate-ish reverb.
// Every file is 16-bit mono PCM at 22050 Hz, normalised to about -3 dBFS.
#include "assets.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace ag {
namespace {

// The menu theme's 18375-sample beat is tied to this rate: 22050 * 60 / 72 = 18375. Changing the
// rate alone would put its notes and its loop length out of step.
constexpr int kRate = 22050;
constexpr float kPeak = 0.708f; // -3 dBFS

using Buf = std::vector<float>;

// Note 69 is 440 Hz and every 12 steps double it, so 81 gives 880 Hz.
float midiHz(float m) { return 440.0f * std::pow(2.0f, (m - 69.0f) / 12.0f); }
size_t samples(float seconds) { return size_t(std::lround(seconds * kRate)); }

// Takes the buffer by value because it rescales it. Generators can therefore mix at any level: the
// loudest sample ends up at peak whatever the sum was.
bool writeWav(const std::string& path, Buf b, float peak = kPeak) {
    float mx = 0;
    for (float v : b) mx = std::max(mx, std::fabs(v));
    // A silent or empty buffer has no peak to divide by, so it is refused before any folder or
    // file is created.
    if (mx <= 0) return false;
    for (float& v : b) v *= peak / mx;
    std::filesystem::path p(path);
    ensureDir(p.parent_path().string());
    std::ofstream f(path, std::ios::binary);
    // Bytes go out one at a time, lowest first, because WAV is little-endian; the result does not
    // depend on the host's byte order.
    auto u32 = [&](uint32_t v) {
        f.put(char(v & 255));
        f.put(char((v >> 8) & 255));
        f.put(char((v >> 16) & 255));
        f.put(char(v >> 24));
    };
    auto u16 = [&](uint16_t v) {
        f.put(char(v & 255));
        f.put(char(v >> 8));
    };
    // Two bytes a sample. The RIFF size counts all that follows its own field, hence the 36 header
    // bytes: a 0.06 s click has 1323 samples, 2646 data bytes and a RIFF size of 2682.
    uint32_t data = uint32_t(b.size() * 2);
    f.write("RIFF", 4);
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    u32(kRate * 2); // bytes per second
    u16(2);         // block align
    u16(16);        // bits
    f.write("data", 4);
    u32(data);
    for (float v : b) {
        // At the default peak the loudest sample becomes about 23199. The clamp keeps a peak above
        // 1 from wrapping around in the 16-bit cast.
        long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        u16(uint16_t(int16_t(s)));
    }
    // A stream stays failed once an open or a write has failed, so one test here covers the steps
    // above.
    if (!f) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return bool(f);
}

// Short fades so no file starts or stops with a click.
void edgeFades(Buf& b, float inMs, float outMs) {
    // Each fade is capped at the buffer's length; in a very short buffer the two overlap and
    // multiply. A zero-length fade skips its loop, so nothing is divided by zero.
    size_t ni = std::min(b.size(), samples(inMs / 1000.0f));
    size_t no = std::min(b.size(), samples(outMs / 1000.0f));
    for (size_t i = 0; i < ni; ++i) b[i] *= float(i) / float(ni);
    for (size_t i = 0; i < no; ++i) b[b.size() - 1 - i] *= float(i) / float(no);
}

// Freeverb-style: four damped combs into two all-passes.
Buf reverb(const Buf& in, float wet, float room = 0.80f, float damp = 0.35f) {
    // Delays in samples, about 25 to 31 ms for the combs. All six are primes, which keeps their
    // echoes from piling up on the same instants.
    const int combLen[4] = {557, 593, 641, 677};
    const int apLen[2] = {277, 211};
    // The output is no longer than the input, so callers must leave room in their buffer for the
    // tail or fade out where it is cut.
    Buf out(in.size(), 0.0f);
    std::vector<Buf> comb(4), ap(2);
    for (int i = 0; i < 4; ++i) comb[size_t(i)].assign(size_t(combLen[i]), 0.0f);
    for (int i = 0; i < 2; ++i) ap[size_t(i)].assign(size_t(apLen[i]), 0.0f);
    size_t ci[4] = {0, 0, 0, 0}, ai[2] = {0, 0};
    float lp[4] = {0, 0, 0, 0};
    for (size_t n = 0; n < in.size(); ++n) {
        float x = in[n] * 0.25f, acc = 0;
        for (int i = 0; i < 4; ++i) {
            Buf& c = comb[size_t(i)];
            float y = c[ci[i]];
            // The low-pass sits inside the feedback path, so high frequencies die sooner on each
            // round trip. Its gain at 0 Hz is 1, which leaves room as the loop gain: it must stay
            // below 1 or the tail would grow.
            lp[i] = y * (1 - damp) + lp[i] * damp;
            c[ci[i]] = x + lp[i] * room;
            ci[i] = (ci[i] + 1) % c.size();
            acc += y;
        }
        for (int i = 0; i < 2; ++i) {
            Buf& a = ap[size_t(i)];
            float b = a[ai[i]];
            // The delay line has to be fed before acc is overwritten, since both lines need the
            // incoming value.
            a[ai[i]] = acc + b * 0.5f;
            acc = b - acc;
            ai[i] = (ai[i] + 1) % a.size();
        }
        // The dry part drops by only half of wet: 0.30 mixes 0.85 dry with 0.30 reverb. Any rise
        // in level is evened out by writeWav.
        out[n] = in[n] * (1 - wet * 0.5f) + acc * wet;
    }
    return out;
}

void onePoleLow(Buf& b, float hz) {
    // a is the share of the previous output that is kept. At 900 Hz it is about 0.77, so each new
    // sample contributes about 23%.
    float a = std::exp(-2.0f * kPi * hz / kRate), z = 0;
    for (float& v : b) v = z = v * (1 - a) + z * a;
}

// Struck bar (marimba-like): fundamental plus the tuned fourth partial.
void marimba(Buf& b, float t0, float hz, float amp, float decay = 0.45f) {
    // Six decay times bring the fundamental down to about 0.25%, so stopping there is inaudible.
    // The note is added to what the buffer holds, and whatever runs past its end is dropped.
    size_t s0 = samples(t0), len = samples(decay * 6.0f);
    const float part[3] = {1.0f, 3.93f, 9.2f};
    const float pa[3] = {1.0f, 0.22f, 0.05f};
    const float pd[3] = {decay, decay * 0.18f, decay * 0.07f};
    for (size_t i = 0; i < len && s0 + i < b.size(); ++i) {
        float t = float(i) / kRate;
        float att = std::min(1.0f, t / 0.002f);
        float v = 0;
        for (int k = 0; k < 3; ++k) {
            // Partials close to half the sample rate are left out, as anything above 11025 Hz
            // would fold back as a false tone. Note 88 is about 1319 Hz, so its 9.2 partial at
            // 12130 Hz is skipped.
            if (hz * part[k] > kRate * 0.45f) continue;
            v += pa[k] * std::exp(-t / pd[k]) * std::sin(2 * kPi * hz * part[k] * t);
        }
        b[s0 + i] += amp * att * v;
    }
}

// Small bell: inharmonic partials with their own decays.
void bell(Buf& b, float t0, float hz, float amp, float decay = 0.5f) {
    size_t s0 = samples(t0), len = samples(decay * 5.0f);
    const float part[4] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float pa[4] = {1.0f, 0.38f, 0.16f, 0.06f};
    // These are factors of decay, not seconds, so a longer bell keeps its balance: the high
    // partials still fade first.
    const float pd[4] = {1.0f, 0.55f, 0.3f, 0.16f};
    for (size_t i = 0; i < len && s0 + i < b.size(); ++i) {
        float t = float(i) / kRate;
        float att = std::min(1.0f, t / 0.003f);
        float v = 0;
        for (int k = 0; k < 4; ++k) {
            if (hz * part[k] > kRate * 0.45f) continue;
            v += pa[k] * std::exp(-t / (decay * pd[k])) * std::sin(2 * kPi * hz * part[k] * t);
        }
        b[s0 + i] += amp * att * v;
    }
}

// Soft sustained note: detuned sines with slow attack and release.
void pad(Buf& b, float t0, float dur, float hz, float amp, float attack = 1.0f, float release = 1.6f) {
    // dur is the time until the release begins; four release times more let the note sink to about
    // 2%.
    size_t s0 = samples(t0), len = samples(dur + release * 4);
    const float det[3] = {-0.0025f, 0.0f, 0.0031f};
    for (size_t i = 0; i < len && s0 + i < b.size(); ++i) {
        float t = float(i) / kRate;
        float e = t < attack ? smoothstep(0, attack, t) : 1.0f;
        if (t > dur) e *= std::exp(-(t - dur) / release);
        float v = 0;
        for (int k = 0; k < 3; ++k) v += std::sin(2 * kPi * hz * (1 + det[k]) * t + float(k) * 1.3f);
        v += 0.18f * std::sin(2 * kPi * hz * 2.0f * t + 0.4f);
        // Using hz as the phase keeps the notes of a chord from swelling in step.
        float trem = 1.0f + 0.12f * std::sin(2 * kPi * 0.23f * t + hz);
        // The three sines and the octave add up to at most 3.18, so dividing by 3.2 keeps the note
        // within amp before the tremolo.
        b[s0 + i] += amp * e * trem * v / 3.2f;
    }
}

// Round, slightly breathy sine note (the sad-but-kind lose sound).
void softNote(Buf& b, float t0, float dur, float hz, float amp) {
    // The extra 0.8 s holds the release, which falls to about 1% by then.
    size_t s0 = samples(t0), len = samples(dur + 0.8f);
    for (size_t i = 0; i < len && s0 + i < b.size(); ++i) {
        float t = float(i) / kRate;
        float e = smoothstep(0, 0.04f, t) * (t > dur ? std::exp(-(t - dur) / 0.18f) : std::exp(-t / (dur * 2.5f)));
        float vib = 1.0f + 0.004f * std::sin(2 * kPi * 5.0f * t) * smoothstep(0.1f, 0.4f, t);
        float ph = 2 * kPi * hz * vib * t;
        b[s0 + i] += amp * e * (std::sin(ph) + 0.25f * std::sin(2 * ph) + 0.08f * std::sin(3 * ph));
    }
}

// ---- the effects -----------------------------------------------------------
Buf clickSound() {
    Buf b(samples(0.06f), 0.0f);
    Rng rng(1);
    float ph = 0, lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / kRate;
        float hz = 1250.0f + 500.0f * std::exp(-t / 0.006f);
        // The pitch glides from 1750 Hz towards 1250 Hz, so the phase is summed sample by sample;
        // multiplying the current pitch by t would bend the glide.
        ph += 2 * kPi * hz / kRate;
        float tone = std::sin(ph) * std::exp(-t / 0.011f) * std::min(1.0f, t / 0.0008f);
        float body = 0.5f * std::sin(2 * kPi * 520.0f * t) * std::exp(-t / 0.016f) * std::min(1.0f, t / 0.001f);
        lp = lp * 0.6f + 0.4f * (rng.uniform() * 2 - 1);
        float tick = 0.35f * lp * std::exp(-t / 0.0015f);
        b[i] = tone + body + tick;
    }
    onePoleLow(b, 5000);
    edgeFades(b, 0.3f, 15);
    return b;
}

// Three damped modes with a short noise burst at the contact. Higher modes fade faster, which
// makes it a knock rather than a ring.
Buf selectSound() {
    Buf b(samples(0.12f), 0.0f);
    Rng rng(2);
    const float modes[3] = {610.0f, 1460.0f, 2530.0f};
    const float amps[3] = {1.0f, 0.42f, 0.18f};
    const float dec[3] = {0.030f, 0.016f, 0.008f};
    float lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / kRate;
        float v = 0;
        for (int k = 0; k < 3; ++k) v += amps[k] * std::exp(-t / dec[k]) * std::sin(2 * kPi * modes[k] * t);
        lp = lp * 0.5f + 0.5f * (rng.uniform() * 2 - 1);
        v += 0.3f * lp * std::exp(-t / 0.002f);
        b[i] = v * std::min(1.0f, t / 0.0007f);
    }
    b = reverb(b, 0.10f, 0.6f);
    edgeFades(b, 0.2f, 25);
    return b;
}

// A tap on a blocked tile: a muffled, low double knock, like a finger on a tile held fast.
Buf blockedSound() {
    Buf b(samples(0.16f), 0.0f);
    for (const auto& [t0, hz, amp] : {std::tuple{0.0f, 196.0f, 1.0f}, std::tuple{0.075f, 165.0f, 0.7f}}) {
        const size_t s0 = samples(t0);
        for (size_t i = 0; s0 + i < b.size(); ++i) {
            const float t = float(i) / kRate;
            const float e = std::min(1.0f, t / 0.002f) * std::exp(-t / 0.022f);
            b[s0 + i] += amp * e * (std::sin(2 * kPi * hz * t) + 0.3f * std::sin(2 * kPi * hz * 2.1f * t));
        }
    }
    // Filtering after both knocks are mixed takes the edge off their onsets as well as their
    // overtones.
    onePoleLow(b, 900);
    edgeFades(b, 0.3f, 20);
    return b;
}

// Noise through a moving band-pass makes the whoosh. The centre climbs from 260 Hz to 1310 Hz
// about 42% of the way through, then sinks back.
Buf rotateSound() {
    const float dur = 0.45f;
    Buf b(samples(dur), 0.0f);
    Rng rng(3);
    // state-variable band-pass swept up and back down
    float low = 0, band = 0, body = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / kRate, u = t / dur;
        float fc = 260.0f + 1050.0f * std::sin(kPi * std::pow(u, 0.8f));
        float f = 2.0f * std::sin(kPi * fc / kRate), q = 0.9f;
        float x = rng.uniform() * 2 - 1;
        // The order matters: low uses the previous band, high uses the new low, and band is
        // updated last for the next sample.
        low += f * band;
        float high = x - low - q * band;
        band += f * high;
        body = body * 0.985f + x * 0.015f;
        float env = std::pow(std::sin(kPi * std::pow(u, 0.7f)), 2.0f);
        b[i] = env * (band * 0.9f + body * 1.6f);
    }
    b = reverb(b, 0.18f, 0.7f);
    // Two one-pole filters in a row fall off more steeply than one, and coming after the reverb
    // they darken its tail too.
    onePoleLow(b, 1700);
    onePoleLow(b, 2200);
    edgeFades(b, 2, 40);
    return b;
}

Buf removeSound() {
    Buf b(samples(0.42f), 0.0f);
    bell(b, 0.0f, midiHz(84), 0.8f, 0.28f);   // C6
    bell(b, 0.085f, midiHz(91), 0.9f, 0.32f); // G6
    b = reverb(b, 0.22f, 0.72f);
    // The bells ring for over a second but the buffer ends at 0.42 s, so the long fade hides the
    // cut.
    edgeFades(b, 0.2f, 90);
    return b;
}

Buf winSound() {
    Buf b(samples(1.6f), 0.0f);
    const float notes[5] = {72, 76, 79, 84, 88};
    // The run starts a note every 0.1 s, the last at 0.4 s, just ahead of the chord.
    for (int i = 0; i < 5; ++i) marimba(b, 0.1f * float(i), midiHz(notes[i]), 0.7f, 0.35f);
    // a soft chord to land on
    for (float m : {72.0f, 76.0f, 79.0f, 84.0f}) bell(b, 0.52f, midiHz(m), 0.22f, 0.7f);
    pad(b, 0.45f, 0.4f, midiHz(60), 0.25f, 0.08f, 0.35f);
    b = reverb(b, 0.28f, 0.8f);
    edgeFades(b, 0.2f, 250);
    return b;
}

Buf loseSound() {
    Buf b(samples(1.35f), 0.0f);
    // The first note's release is still sounding when the second starts at 0.42 s, so the two
    // join.
    softNote(b, 0.0f, 0.38f, midiHz(67), 0.6f);  // G4
    softNote(b, 0.42f, 0.55f, midiHz(63), 0.6f); // E flat 4
    b = reverb(b, 0.30f, 0.8f);
    onePoleLow(b, 3000);
    edgeFades(b, 1, 250);
    return b;
}

Buf newGameSound() {
    Buf b(samples(0.7f), 0.0f);
    marimba(b, 0.0f, midiHz(74), 0.7f, 0.3f);   // D5
    marimba(b, 0.09f, midiHz(81), 0.8f, 0.35f); // A5
    b = reverb(b, 0.22f, 0.75f);
    edgeFades(b, 0.2f, 150);
    return b;
}

// ---- the menu theme ----------------------------------------------------------
// 8 bars of 4/4 at 72 bpm: 32 beats of exactly 18375 samples = 26.67 s.
Buf menuMusic() {
    const float beat = 60.0f / 72.0f, bar = beat * 4;
    const size_t loopLen = size_t(18375) * 32;
    const float loopSec = float(loopLen) / kRate;
    // Two passes plus a tail; the second pass, which already rings with the
    // end of the first, is the loop.
    Buf b(loopLen * 2 + samples(4.0f), 0.0f);

    // One chord a bar, played twice through. The first two notes double as the bass root and
    // fifth, so their places in each row matter.
    const int chords[4][4] = {{48, 55, 62, 64}, {45, 52, 55, 60}, {41, 48, 57, 64}, {43, 50, 59, 64}};
    // One row a bar, one column an eighth note, -1 for a rest.
    const int melody[8][8] = {{76, -1, 79, 81, 79, -1, 76, 74}, {72, -1, 74, 76, -1, -1, 69, -1},
                              {72, -1, 69, 72, 74, 76, -1, -1}, {74, -1, 67, -1, 69, -1, 74, -1},
                              {79, -1, 81, 84, 81, -1, 79, 76}, {76, -1, 74, 72, 74, -1, 76, -1},
                              {81, -1, 79, 76, 72, -1, 74, -1}, {74, -1, 76, 74, 67, -1, -1, -1}};
    const int sparkle[8] = {-1, 88, -1, 86, -1, 91, -1, 93};
    for (int pass = 0; pass < 2; ++pass) {
        Rng rng(9); // both passes play exactly the same notes
        float base = float(pass) * loopSec;
        for (int m = 0; m < 8; ++m) {
            float t = base + float(m) * bar;
            const int* ch = chords[m % 4];
            // Each pad is released just before its bar ends and fades under the slow attack of the
            // next one, so the chords blend.
            for (int k = 0; k < 4; ++k) pad(b, t, bar * 0.92f, midiHz(float(ch[k])), 0.16f, 1.1f, 1.5f);
            // bass: root on one, fifth on three
            marimba(b, t, midiHz(float(ch[0])), 0.34f, 0.5f);
            marimba(b, t + beat * 2, midiHz(float(ch[1])), 0.22f, 0.45f);
            for (int e = 0; e < 8; ++e) {
                int n = melody[m][e];
                // A rest draws no random numbers, so adding or removing a note changes the timing
                // and touch of all later ones.
                if (n < 0) continue;
                // tiny human timing and touch, fixed by the seed
                float jitter = (rng.uniform() - 0.5f) * 0.012f;
                float vel = 0.42f + 0.08f * rng.uniform() + (e % 2 == 0 ? 0.06f : 0.0f);
                marimba(b, t + float(e) * beat * 0.5f + jitter, midiHz(float(n)), vel, 0.42f);
            }
            if (sparkle[m] > 0) bell(b, t + beat * 2.5f, midiHz(float(sparkle[m])), 0.08f, 0.8f);
        }
    }
    // Reverb and filter run over both passes before the cut, so their state at the loop's start
    // already carries the sound of its end.
    b = reverb(b, 0.30f, 0.84f, 0.4f);
    onePoleLow(b, 6000);
    // No edge fades here: they would make a dip at every repeat.
    return Buf(b.begin() + long(loopLen), b.begin() + long(loopLen * 2));
}

} // namespace

bool genSounds(const std::string& root) {
    const std::string d = root + "/sounds/";
    bool ok = true;
    // The &= does not short-circuit, so one failed sound still lets the rest be written while the
    // result stays false.
    ok &= writeWav(d + "click.wav", clickSound());
    ok &= writeWav(d + "select.wav", selectSound());
    ok &= writeWav(d + "blocked.wav", blockedSound());
    ok &= writeWav(d + "rotate.wav", rotateSound());
    ok &= writeWav(d + "remove.wav", removeSound());
    ok &= writeWav(d + "win.wav", winSound());
    ok &= writeWav(d + "lose.wav", loseSound());
    ok &= writeWav(d + "newgame.wav", newGameSound());
    ok &= writeWav(d + "menu_music.wav", menuMusic());
    return ok;
}

} // namespace ag
