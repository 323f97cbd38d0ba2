// Procedural composer and synthesizer of the seven music tracks: chords, bass, arpeggio, melody and drums,
// rendered into a circular buffer so every track loops without a seam, then encoded as MP3.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assetgen.h"

namespace assetgen {
namespace {

// Phase steps, filter coefficients, envelope lengths and bar lengths all derive from this rate,
// and the encoder is given the same value, so pitch and tempo stay right only while they all share
// it.
constexpr int kRate = 44100;

enum Wave { SINE, TRI, SAW, SQUARE, BELL, PLUCK };
enum Drums { NONE, SOFT, ROCK, DRIVE, SHUFFLE, BLAST };

struct Chord { int root; char q; };  // root in semitones above the key; q: 'M', 'm', 'd' (diminished), 's' (sus4)

// Tracks() fills this struct by position, so inserting or reordering a field shifts every later
// value in the table.
struct TrackSpec {
    const char* file;
    double bpm;
    int key;                 // MIDI note of the tonic in octave 3
    // Selects the scale for the melody only; chord qualities come from prog, so a minor track can
    // still hold a major chord on the fifth.
    bool minor;
    std::vector<Chord> prog; // one chord per bar, repeated; 8 or 16 bars
    Wave lead, pad;
    Drums drums;
    int bassStyle;           // 0 whole notes, 1 eighths, 2 octave eighths, 3 sixteenths
    int arp;                 // 0 none, 1 eighths up, 2 sixteenths up-down
    // Applies to the weaker eighths; the first and fifth eighth of a bar use a fixed 0.85 in
    // Compose.
    double leadDensity;      // chance of a note on each eighth
    // A lower bound: the length is rounded up to whole 8-bar phrases.
    double minSeconds;
    uint64_t seed;
};

struct Mixer {
    std::vector<float> l, r;   // circular: writes past the end wrap to the start
    // Only Note feeds these, so the drums stay dry. Echo reads them and adds its result to l and
    // r.
    std::vector<float> dl, dr; // send to the echo
    size_t n;
    explicit Mixer(size_t len) : l(len), r(len), dl(len), dr(len), n(len) {}
};

// Equal temperament around note 69 at 440 Hz; 57 is an octave lower and gives 220.
double MidiHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// Correction that rounds off a waveform's jump at the phase wrap to limit aliasing. It is nonzero
// only within one step dt of the wrap. At t = 0 it returns -1, so the saw's 2 * 0 - 1 becomes 0;
// just before t = 1 it nears 1 and pulls the saw's +1 to 0 as well.
double PolyBlep(double t, double dt) {
    if (t < dt) { t /= dt; return t + t - t * t - 1.0; }
    if (t > 1.0 - dt) { t = (t - 1.0) / dt; return t * t + t + t + 1.0; }
    return 0.0;
}

// Renders one note into the mix at sample offset start (wrapping), with an ADSR-like envelope.
void Note(Mixer& m, Wave w, double midi, size_t start, double durSec, double vel, double pan, double send,
          double attack, double release, double cutoff) {
    double hz = MidiHz(midi);
    size_t len = (size_t)((durSec + release) * kRate);
    size_t hold = (size_t)(durSec * kRate);
    // ph2 drives a second saw voice, 0.4% sharp and a quarter cycle ahead, so the two beat slowly
    // against each other.
    double ph = 0, ph2 = 0.25, dt = hz / kRate;
    // Coefficient of a one-pole low-pass; a higher cutoff brings it closer to 1 and lets more of
    // the wave through.
    double lp = 0, a = 1.0 - std::exp(-2 * PI * cutoff / kRate);
    // Equal-power panning: the squares of the gains add up to vel squared wherever pan lies in 0
    // to 1. At 0.5 each side gets about 0.707 of vel.
    double gl = vel * std::sqrt(1 - pan) , gr = vel * std::sqrt(pan);
    // At least one sample, since both ramp lengths are used as divisors.
    size_t att = std::max<size_t>(1, (size_t)(attack * kRate));
    size_t rel = std::max<size_t>(1, (size_t)(release * kRate));
    double decayK = std::exp(-1.0 / (0.35 * kRate));
    double dec = 1.0;
    for (size_t i = 0; i < len; ++i) {
        double env = i < att ? (double)i / att : 1.0;
        // The release multiplies the attack value instead of replacing it, so a note shorter than
        // its attack fades from the level it reached, without a jump.
        if (i >= hold) env *= 1.0 - (double)(i - hold) / rel;
        double v;
        switch (w) {
        case SINE: v = std::sin(2 * PI * ph); break;
        case TRI: v = 4.0 * std::fabs(ph - 0.5) - 1.0; break;
        case SAW: {
            double v1 = 2 * ph - 1 - PolyBlep(ph, dt);
            double v2 = 2 * ph2 - 1 - PolyBlep(ph2, dt * 1.004);
            v = 0.5 * (v1 + v2);
            break;
        }
        case SQUARE: {
            // Phase seen from the falling edge at 0.5, so that edge gets its own correction with
            // the opposite sign.
            double p2 = ph + 0.5 - std::floor(ph + 0.5);
            v = 0.7 * ((ph < 0.5 ? 1.0 : -1.0) + PolyBlep(ph, dt) - PolyBlep(p2, dt));
            break;
        }
        case BELL: {  // two-operator FM with a decaying index
            double t = (double)i / kRate;
            v = std::sin(2 * PI * ph + 2.2 * std::exp(-t * 4) * std::sin(2 * PI * ph * 3.5)) * std::exp(-t * 1.6);
            break;
        }
        default: {  // plucked: bright decaying tone
            // The fundamental is scaled by dec and the overtones by dec squared, so the tone
            // darkens as it fades. dec falls to about 37% in 0.35 seconds.
            dec *= decayK;
            v = (std::sin(2 * PI * ph) + 0.5 * std::sin(4 * PI * ph) * dec + 0.25 * std::sin(6 * PI * ph) * dec) * dec;
            break;
        }
        }
        lp += a * (v - lp);
        double s = lp * env;
        // The modulo carries a note that outlasts the loop's end into its beginning, where it is
        // added to what already sounds there.
        size_t k = (start + i) % m.n;
        m.l[k] += (float)(s * gl);
        m.r[k] += (float)(s * gr);
        m.dl[k] += (float)(s * gl * send);
        m.dr[k] += (float)(s * gr * send);
        ph += dt;
        if (ph >= 1) ph -= 1;
        ph2 += dt * 1.004;
        if (ph2 >= 1) ph2 -= 1;
        // Varies the pitch by 0.2% five times a second. ph2 advances by a multiple of dt, so both
        // saw voices bend together.
        if (w == SAW || w == TRI) dt = hz * (1.0 + 0.002 * std::sin(2 * PI * 5.0 * i / kRate)) / kRate;  // light vibrato
    }
}

void Kick(Mixer& m, size_t start, double vel) {
    size_t len = (size_t)(0.3 * kRate);
    double ph = 0;
    for (size_t i = 0; i < len; ++i) {
        double t = (double)i / kRate;
        // The pitch drops from 165 Hz towards 45 Hz. Summing phase steps keeps the sweep
        // continuous while the frequency changes.
        ph += 2 * PI * (45 + 120 * std::exp(-t * 30)) / kRate;
        // The last factor ramps up over the first half millisecond, which softens the click at the
        // onset.
        double s = std::sin(ph) * std::exp(-t * 11) * vel * std::min(1.0, t * 2000);
        size_t k = (start + i) % m.n;
        m.l[k] += (float)s;
        m.r[k] += (float)s;
    }
}

void NoiseHit(Mixer& m, size_t start, double vel, double decay, double tone, double bright, double pan, Rng& rng) {
    // Lasts until the noise envelope has fallen to exp(-6), about 0.25%, so the cut is barely
    // audible. A decay of 18 gives a third of a second; decay must be above zero.
    size_t len = (size_t)(6.0 / decay * kRate);
    double hp = 0, prev = 0, ph = 0;
    for (size_t i = 0; i < len; ++i) {
        double t = (double)i / kRate;
        // One draw per sample, so changing a hit's length also changes the noise of later hits
        // that share the same generator.
        double n = rng.Uniform() * 2 - 1;
        hp = bright * (hp + n - prev);  // one-pole high-pass
        prev = n;
        ph += 2 * PI * tone / kRate;
        // A pitched body under the noise, with its own fixed fast decay; a tone of 0 leaves pure
        // noise.
        double body = tone > 0 ? 0.6 * std::sin(ph) * std::exp(-t * 25) : 0.0;
        double s = (hp * std::exp(-t * decay) + body) * vel * std::min(1.0, t * 3000);
        size_t k = (start + i) % m.n;
        m.l[k] += (float)(s * std::sqrt(1 - pan));
        m.r[k] += (float)(s * std::sqrt(pan));
    }
}

std::vector<int> ChordNotes(const TrackSpec& sp, const Chord& c, int octaveBase) {
    // octaveBase is in semitones, not octaves. With key 50, chord {8, 'M'} and base 12, r is 70
    // and the notes are 70, 74 and 77.
    int r = sp.key + c.root + octaveBase;
    switch (c.q) {
    case 'm': return {r, r + 3, r + 7};
    case 'd': return {r, r + 3, r + 6};
    case 's': return {r, r + 5, r + 7};
    default: return {r, r + 4, r + 7};
    }
}

int ScaleDegreeToMidi(const TrackSpec& sp, int deg) {
    static const int maj[7] = {0, 2, 4, 5, 7, 9, 11}, min[7] = {0, 2, 3, 5, 7, 8, 10};
    // Flooring instead of truncating keeps d in 0 to 6 for negative degrees: -1 gives octave -1
    // and d = 6, which in minor is two semitones below the tonic.
    int o = (int)std::floor(deg / 7.0);
    int d = deg - o * 7;
    return sp.key + 12 * o + (sp.minor ? min[d] : maj[d]);
}

// Nearest scale degree whose pitch is a tone of the chord (used on strong beats).
int SnapToChord(const TrackSpec& sp, int deg, const Chord& c) {
    std::vector<int> tones = ChordNotes(sp, c, 0);
    // Tries the degree itself first, then the closest neighbours, upward before downward. In minor
    // over {0, 'm'}, degree 1 fails and moves up to 2, the chord's third.
    for (int off : {0, 1, -1, 2, -2}) {
        int m = ScaleDegreeToMidi(sp, deg + off);
        for (int t : tones)
            if (((m - t) % 12 + 12) % 12 == 0) return deg + off;
    }
    // With no chord tone within two scale steps, the degree passes unchanged.
    return deg;
}

void Compose(const TrackSpec& sp, Mixer& m, size_t barLen, int bars) {
    Rng rng(sp.seed);
    // barLen must be a multiple of 16, as GenMusic makes it, or the steps would drift from the bar
    // lines.
    size_t eighth = barLen / 8, sixteenth = barLen / 16;
    double beat = 60.0 / sp.bpm;
    // A two-bar motif per section: rhythm (which eighths sound) and contour (scale steps).
    struct Motif { bool on[16]; int step[16]; int len[16]; };
    // All motifs are drawn before any bar is rendered, so adding bars repeats the same material
    // instead of changing the melody.
    Motif motifs[3];
    for (Motif& mo : motifs) {
        int deg = 0;
        for (int i = 0; i < 16; ++i) {
            bool strong = i % 4 == 0;
            // Either branch takes exactly one draw, so changing leadDensity alters the rhythm but
            // leaves the contour as it was.
            mo.on[i] = strong ? rng.Uniform() < 0.85 : rng.Uniform() < sp.leadDensity;
            int r = rng.Int(7) - 3;
            // Mostly stepwise motion with some leaps: an r of 1 or 2 moves one degree up, 3 leaps
            // four degrees, 0 repeats, and negative values mirror this.
            deg += (r == 3 || r == -3) ? r / 3 * 4 : r / 2 + (r % 2);
            // The clamped value carries into the next step, so the line turns back from the limit
            // instead of running on beyond it.
            deg = std::max(-3, std::min(7, deg));
            mo.step[i] = deg;
            mo.len[i] = 1;
        }
        for (int i = 0; i < 16; ++i)  // a note lasts until the next one
            if (mo.on[i]) { int j = i + 1; while (j < 16 && !mo.on[j]) ++j; mo.len[i] = j - i; }
        // Cleared only after the lengths are measured: a note before a sounding last eighth still
        // stops there, leaving a short gap before the motif returns.
        mo.on[15] = false;
    }
    int progLen = (int)sp.prog.size();
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = sp.prog[bar % progLen];
        size_t b0 = (size_t)bar * barLen;
        int phrase = bar / 8, inPhrase = bar % 8;
        // Pad: the chord held for the bar.
        for (int t : ChordNotes(sp, c, 12))
            Note(m, sp.pad, t, b0, barLen / (double)kRate, 0.055, 0.3 + 0.4 * ((t % 3) / 2.0), 0.25, 0.25, 0.4,
                 sp.pad == SAW ? 1800 : 3500);
        // Bass.
        int root = sp.key + c.root - 12;
        // Keeps the bass at MIDI 33 (55 Hz) or above; a root of 32 would become 44.
        if (root < 33) root += 12;
        if (sp.bassStyle == 0) {
            Note(m, TRI, root, b0, barLen / (double)kRate * 0.95, 0.2, 0.5, 0, 0.01, 0.1, 900);
        } else {
            int steps = sp.bassStyle == 3 ? 16 : 8;
            size_t stepLen = barLen / steps;
            for (int i = 0; i < steps; ++i) {
                // Style 2 alternates root and octave; style 1 stays on the root except for a fifth
                // above it on the seventh eighth.
                int n = root + ((sp.bassStyle == 2 && i % 2) ? 12 : 0) + ((sp.bassStyle == 1 && i == 6) ? 7 : 0);
                Note(m, SAW, n, b0 + i * stepLen, stepLen / (double)kRate * 0.8, 0.15, 0.5, 0, 0.004, 0.03, 700);
            }
        }
        // Arpeggio.
        if (sp.arp) {
            std::vector<int> tones = ChordNotes(sp, c, 24);
            // The root an octave higher gives the patterns a fourth note.
            tones.push_back(tones[0] + 12);
            int steps = sp.arp == 1 ? 8 : 16;
            size_t stepLen = barLen / steps;
            for (int i = 0; i < steps; ++i) {
                // Upward runs 0 1 2 3 and repeats; up-down runs 0 1 2 3 2 1. Sixteen is not a
                // multiple of six, so the second pattern is cut at the bar line and starts again
                // from the root.
                int idx = sp.arp == 1 ? i % 4 : (i % 6 < 4 ? i % 6 : 6 - i % 6);
                Note(m, PLUCK, tones[idx % 4], b0 + i * stepLen, stepLen / (double)kRate, 0.07,
                     (i % 2) ? 0.75 : 0.25, 0.5, 0.003, 0.08, 5000);
            }
        }
        // Melody: motif A for phrases 0 and 2, B for 1, C for 3 and later; the last two bars of a phrase resolve.
        const Motif& mo = motifs[phrase % 4 == 1 ? 1 : (phrase % 4 == 3 ? 2 : 0)];
        // Bars 3 and 4 of a phrase repeat the motif two scale degrees higher, bars 5 and 6 one
        // degree lower, and the rest at its own pitch.
        int transpose = (inPhrase / 2 == 1) ? 2 : (inPhrase / 2 == 2 ? -1 : 0);
        bool restPhrase = (phrase % 4 == 2 && sp.drums != NONE && inPhrase < 4);  // breathing space
        if (!restPhrase) {
            for (int i = 0; i < 8; ++i) {
                // Even bars play the first half of the two-bar motif, odd bars the second.
                int mi = (inPhrase % 2) * 8 + i;
                if (!mo.on[mi]) continue;
                int deg = mo.step[mi] + transpose + 7;
                // The phrase's last bar aims for the tonic at mid-bar and drops the eighths after
                // it. The snap below still applies: over a major chord on the fifth, degree 7
                // becomes 8, a tone of that chord.
                if (inPhrase == 7 && i >= 4) { if (i == 4) deg = 7; else continue; }
                if (i % 2 == 0) deg = SnapToChord(sp, deg, c);
                // Outside the phrase's last bar, a note is cut at the bar line so it does not hold
                // into the next chord.
                double dur = std::min(mo.len[mi], inPhrase == 7 ? 4 : 8 - i) * eighth / (double)kRate;
                if (inPhrase == 7 && i == 4) dur = 4 * eighth / (double)kRate;
                int midi = ScaleDegreeToMidi(sp, deg) + 12;
                Note(m, sp.lead, midi, b0 + i * eighth, dur * 0.92, 0.2, 0.45, 0.35, 0.01, 0.12,
                     sp.lead == SQUARE ? 3200 : 6000);
            }
        }
        // Drums.
        Rng dr(sp.seed * 31 + bar);
        for (int s = 0; s < 16; ++s) {
            size_t at = b0 + s * sixteenth;
            // The last beat of each 8-bar phrase, where ROCK, DRIVE and BLAST add snare hits.
            bool fill = inPhrase == 7 && s >= 12;
            switch (sp.drums) {
            case NONE: break;
            case SOFT:
                if (s == 0) Kick(m, at, 0.5);
                if (s == 8) NoiseHit(m, at, 0.18, 18, 0, 0.6, 0.5, dr);
                if (s % 4 == 2) NoiseHit(m, at, 0.05, 60, 0, 0.95, 0.7, dr);
                break;
            case ROCK:
            case DRIVE:
                if (s == 0 || s == 8 || (s == 10 && sp.drums == DRIVE) || (s == 6 && inPhrase % 2)) Kick(m, at, 0.8);
                if (s == 4 || s == 12 || (fill && s % 2)) NoiseHit(m, at, 0.35, 16, 190, 0.55, 0.5, dr);
                // DRIVE hits all sixteenths, ROCK only the even ones; the hit midway through each
                // beat is the louder.
                if (s % 2 == 0 || sp.drums == DRIVE) NoiseHit(m, at, s % 4 == 2 ? 0.09 : 0.05, 55, 0, 0.95, 0.65, dr);
                break;
            case SHUFFLE:
                if (s == 0 || s == 7 || s == 10) Kick(m, at, 0.65);
                if (s == 4 || s == 12) NoiseHit(m, at, 0.25, 20, 210, 0.6, 0.5, dr);
                // Hits on the first and last sixteenth of each beat give the uneven, swung pulse.
                if (s % 4 == 0 || s % 4 == 3) NoiseHit(m, at, 0.06, 50, 0, 0.95, 0.3, dr);
                break;
            case BLAST:
                if (s % 4 == 0 || (s % 4 == 3 && inPhrase % 2)) Kick(m, at, 0.85);
                if (s == 4 || s == 12 || (fill && s % 2 == 0)) NoiseHit(m, at, 0.38, 15, 200, 0.55, 0.5, dr);
                if (s % 2 == 0) NoiseHit(m, at, 0.07, 45, 0, 0.95, 0.6, dr);
                if (s == 0 && inPhrase == 0) NoiseHit(m, at, 0.25, 3, 0, 0.9, 0.4, dr);  // crash
                break;
            }
        }
    }
    (void)beat;
}

// Echo on the send bus, run twice around the loop so its tail carries over the seam.
void Echo(Mixer& m, size_t delay, double fb) {
    // Delay lines of exactly delay samples, each slot read before it is overwritten. delay must
    // not be zero, as it is also the modulus.
    std::vector<float> bl(delay, 0.0f), br(delay, 0.0f);
    size_t w = 0;
    // The first pass only fills the delay lines and the second adds to the mix. The lines and w
    // are not reset between them, so echoes from the loop's end are already present at its start.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < m.n; ++i) {
            float ol = bl[w], orr = br[w];
            bl[w] = (float)(m.dl[i] + orr * fb);  // ping-pong
            br[w] = (float)(m.dr[i] + ol * fb);
            w = (w + 1) % delay;
            if (pass == 1) {
                m.l[i] += ol * 0.5f;
                m.r[i] += orr * 0.5f;
            }
        }
    }
}

// Starts the file at the quietest sample just before the loop's first downbeat, so the seam never falls on an onset.
void RotateToQuietSeam(Mixer& m) {
    size_t best = 0;
    double bestScore = 1e30;
    // Searches the last 1102 samples, 25 ms, so the downbeat stays close to the start of the file.
    // The mix must be longer than that window.
    for (size_t i = m.n - kRate / 40; i < m.n; ++i) {
        size_t p = i - 1;
        // Sample i becomes the first and p the last, so their difference is the jump heard at the
        // seam; it counts four times as much as the level.
        double sc = std::fabs(m.l[i]) + std::fabs(m.r[i]) + 4 * (std::fabs(m.l[i] - m.l[p]) + std::fabs(m.r[i] - m.r[p]));
        if (sc < bestScore) { bestScore = sc; best = i; }
    }
    std::rotate(m.l.begin(), m.l.begin() + best, m.l.end());
    std::rotate(m.r.begin(), m.r.begin() + best, m.r.end());
}

// Levels every track to the same loudness (about -14 dBFS RMS) and rounds off rare peaks with a soft clipper.
void Master(Mixer& m) {
    // The tiny starting value avoids a division by zero for a silent mix.
    double energy = 1e-12;
    for (size_t i = 0; i < m.n; ++i) energy += 0.5 * ((double)m.l[i] * m.l[i] + (double)m.r[i] * m.r[i]);
    double g = std::pow(10.0, -14.0 / 20.0) / std::sqrt(energy / m.n);
    for (size_t i = 0; i < m.n; ++i) {
        // Near zero tanh has slope 1, so quiet samples pass almost unchanged, while peaks bend
        // towards 0.95 and cannot exceed it.
        m.l[i] = (float)(0.95 * std::tanh(m.l[i] * g / 0.95));
        m.r[i] = (float)(0.95 * std::tanh(m.r[i] * g / 0.95));
    }
}

// Built on the first call and shared afterwards. A track's position decides which part renders it
// in GenMusic.
const std::vector<TrackSpec>& Tracks() {
    static const std::vector<TrackSpec> k = {
        {"bgmop.mp3", 100, 50, true, {{0, 'm'}, {8, 'M'}, {3, 'M'}, {10, 'M'}, {0, 'm'}, {5, 'm'}, {8, 'M'}, {7, 'M'}},
         BELL, SAW, SOFT, 0, 1, 0.35, 60, 101},
        {"bgm1.mp3", 150, 52, true, {{0, 'm'}, {10, 'M'}, {8, 'M'}, {10, 'M'}, {0, 'm'}, {5, 'm'}, {8, 'M'}, {7, 'M'}},
         SQUARE, SAW, ROCK, 1, 2, 0.55, 60, 202},
        {"bgm2.mp3", 128, 53, false, {{0, 'M'}, {7, 'M'}, {9, 'm'}, {5, 'M'}, {0, 'M'}, {4, 'm'}, {5, 'M'}, {7, 's'}},
         TRI, SINE, SHUFFLE, 1, 2, 0.5, 60, 303},
        {"bgm3.mp3", 160, 49, true, {{0, 'm'}, {0, 'm'}, {8, 'M'}, {10, 'M'}, {5, 'm'}, {7, 'm'}, {0, 'm'}, {0, 'm'}},
         SAW, SAW, DRIVE, 3, 1, 0.6, 60, 404},
        {"STGBGMstage1boss.mp3", 172, 57, true, {{0, 'm'}, {8, 'M'}, {5, 'm'}, {7, 'M'}, {0, 'm'}, {8, 'M'}, {2, 'd'}, {7, 'M'}},
         SQUARE, SAW, BLAST, 2, 2, 0.65, 60, 505},
        {"STGBGMstage3boss.mp3", 180, 46, true, {{0, 'm'}, {2, 'd'}, {7, 'M'}, {0, 'm'}, {8, 'M'}, {5, 'm'}, {7, 'M'}, {7, 'M'}},
         SAW, SAW, BLAST, 3, 2, 0.7, 60, 606},
        {"STGEnding.mp3", 84, 55, false, {{0, 'M'}, {7, 'M'}, {9, 'm'}, {5, 'M'}, {0, 'M'}, {5, 'M'}, {2, 'm'}, {7, 'M'}},
         BELL, SINE, NONE, 0, 1, 0.3, 60, 707},
    };
    return k;
}

}  // namespace

// Renders each selected track in a fixed order: the echo needs the complete send bus, the
// levelling must measure the echo too, and the rotation comes last because it moves only l and r,
// leaving the send buffers out of step.
void GenMusic(Output& out, const std::vector<std::string>& only, int part, int parts) {
    for (size_t index = 0; index < Tracks().size(); ++index) {
        const TrackSpec& sp = Tracks()[index];
        // Spreads tracks over parts by table position: with 3 parts, part 0 takes tracks 0, 3 and
        // 6. The position is counted before the name filter, so a part may have nothing to do.
        // parts must not be zero.
        if ((int)(index % parts) != part) continue;
        // Names must match the table exactly, extension included; an empty list selects all
        // tracks.
        if (!only.empty() && std::find(only.begin(), only.end(), sp.file) == only.end()) continue;
        // Whole phrases of 8 bars, at least minSeconds; the bar length is a whole number of 16ths of samples.
        size_t sixteenth = (size_t)std::lround(kRate * 60.0 / sp.bpm / 4.0);
        size_t barLen = sixteenth * 16;
        // At 100 bpm a bar has 105840 samples; 24 bars fall just short of 60 seconds, so the track
        // gets 32, or 76.8 seconds.
        int bars = 8;
        while (bars * barLen < sp.minSeconds * kRate) bars += 8;
        Mixer m((size_t)bars * barLen);
        Compose(sp, m, barLen, bars);
        // Three sixteenths, a dotted eighth, so the repeats fall between the beats but stay on the
        // grid.
        Echo(m, sixteenth * 3, 0.35);
        Master(m);
        RotateToQuietSeam(m);
        // The first failure ends the run; tracks finished earlier remain listed in out.written.
        if (!EncodeMp3(out.dir + sp.file, m.l, m.r, kRate, 128)) {
            out.err = std::string("cannot encode music ") + out.dir + sp.file;
            return;
        }
        out.written.push_back(sp.file);
    }
}

}  // namespace assetgen
