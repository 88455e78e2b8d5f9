/*
 * Builds the game's sounds in code and puts them into the clip library by name. Each maker opens
 * an AudioSynth of fixed length, adds notes that overlap in time, in some cases adds an echo, and
 * ends in Finish, which sets the level and names the clip. Install runs the makers whose names the
 * library lacks, and Clip calls Install before it looks a name up. A new sound therefore needs a
 * name constant, an entry in kAllNames, a maker and a row in kMakers.
 */
#include "presentation/AudioSoundBank.h"

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSynth.h"

#include <cmath>
#include <vector>

namespace Vantor {
namespace {

using platform::AudioClipPtr;
using platform::AudioSynth;
using platform::SynthNote;
using platform::Waveform;

// Samples per second for each synth here: the 0.07 s tick is 0.07 * 44100 = 3087 samples long.
constexpr int kRate = 44100;

/// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float Pitch(int midi) {
    // Each 12 steps double the pitch: 81 gives 440 * 2^1 = 880 Hz, and 60 gives 440 * 2^-0.75,
    // about 261.6 Hz. The divisor must stay a float, since the integer division 3 / 12 would turn
    // note 72 into 440 Hz.
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

/// A struck bell: a fundamental and two inharmonic partials, the higher ones fading sooner.
void Bell(AudioSynth& s, float start, int midi, float gain, float length) {
    const float f = Pitch(midi);
    // Designated initialisers must follow the order in which SynthNote declares its fields, here
    // and in each Add below. A field left out takes the default from SynthNote.
    s.Add({.start = start,
           .duration = length,
           .frequency = f,
           .gain = gain,
           .attack = 0.002f,
           .decay = 0.45f,
           .release = 0.2f});
    // The partials scale with the note: midi 88 at gain 0.5 and length 1.1 gives about 1319 Hz for
    // 1.1 s, then 3639 Hz at gain 0.175 for 0.66 s and 7120 Hz at gain 0.075 for 0.33 s.
    s.Add({.start = start,
           .duration = length * 0.6f,
           .frequency = f * 2.76f,
           .gain = gain * 0.35f,
           .attack = 0.002f,
           .decay = 0.18f,
           .release = 0.1f});
    // This partial limits how high a bell can go. Up to midi 107 (3951 Hz * 5.4 = 21336 Hz) it
    // stays below half the sample rate; midi 108 would pass it.
    s.Add({.start = start,
           .duration = length * 0.3f,
           .frequency = f * 5.4f,
           .gain = gain * 0.15f,
           .attack = 0.001f,
           .decay = 0.07f,
           .release = 0.05f});
}

// Last step of each maker. The gains of the notes set only their balance within one sound; `peak`
// sets the final level, so it has to come after the notes and any echo. `name` must be the one
// that kMakers lists for the same maker, or Install would not find the clip and would make it
// again on each call.
AudioClipPtr Finish(AudioSynth& s, const char* name, float peak) {
    s.Normalize(peak);
    return s.ToClip(name);
}

AudioClipPtr WinFanfare() {
    AudioSynth s(1.8f, kRate);
    const int rising[] = {72, 76, 79};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) {
        // The notes start at 0, 0.12 and 0.24 s and last 0.2 s, so each runs 0.08 s into the next,
        // and the third is still sounding when the chord enters at 0.38 s.
        const float at = 0.12f * i;
        s.Add({.start = at,
               .duration = 0.2f,
               .frequency = Pitch(rising[i]),
               .wave = Waveform::Triangle,
               .gain = 0.5f,
               .decay = 0.3f,
               .release = 0.05f});
        // The same note an octave up and much quieter, to brighten the attack.
        s.Add({.start = at,
               .duration = 0.2f,
               .frequency = Pitch(rising[i] + 12),
               .gain = 0.15f,
               .decay = 0.2f});
    }
    for (int midi : {72, 76, 79, 84})  // the C major chord, held
        s.Add({.start = 0.38f,
               .duration = 1.35f,
               .frequency = Pitch(midi),
               .wave = Waveform::Triangle,
               .gain = 0.3f,
               .attack = 0.01f,
               .decay = 0.7f,
               .release = 0.35f,
               .lowPass = 4000.0f});
    // One octave above the top note of the chord and struck together with it.
    Bell(s, 0.38f, 96, 0.12f, 1.2f);
    s.Echo(0.11f, 0.25f, 0.3f);
    return Finish(s, AudioSoundBank::kWin, 0.8f);
}

AudioClipPtr LoseSting() {
    AudioSynth s(1.5f, kRate);
    const int falling[] = {67, 63, 60};  // G4 Eb4 C4
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        const float f = Pitch(falling[i]);
        const float length = last ? 1.0f : 0.24f;
        // The notes start at 0, 0.22 and 0.44 s; the last is held for 1 s and ends at 1.44 s,
        // inside the 1.5 s clip. It alone glides, from about 261.6 to 245.9 Hz, a little over a
        // semitone down.
        s.Add({.start = 0.22f * i,
               .duration = length,
               .frequency = f,
               .frequencyEnd = last ? f * 0.94f : 0.0f,
               .wave = Waveform::Triangle,
               .gain = 0.5f,
               .attack = 0.01f,
               .decay = last ? 0.6f : 0.25f,
               .release = last ? 0.4f : 0.05f,
               .lowPass = 2500.0f});
        // Doubles each note an octave lower with the same timing, which gives the sting its
        // weight.
        s.Add({.start = 0.22f * i,
               .duration = length,
               .frequency = f * 0.5f,
               .gain = 0.2f,
               .attack = 0.01f,
               .decay = last ? 0.6f : 0.25f,
               .release = last ? 0.4f : 0.05f});
    }
    return Finish(s, AudioSoundBank::kLose, 0.7f);
}

AudioClipPtr CardWhoosh() {
    AudioSynth s(0.34f, kRate, false, 11);
    // The brighter noise layer reaches its height after 0.09 s and the darker one below after 0.12
    // s, so the sound grows duller as it passes.
    s.Add({.duration = 0.28f,
           .wave = Waveform::Noise,
           .gain = 0.5f,
           .attack = 0.09f,
           .decay = 0.08f,
           .release = 0.08f,
           .lowPass = 3000.0f});
    s.Add({.duration = 0.28f,
           .wave = Waveform::Noise,
           .gain = 0.4f,
           .attack = 0.12f,
           .decay = 0.1f,
           .release = 0.1f,
           .lowPass = 800.0f});
    // A short click at the end of the whoosh: it starts at 0.26 s, while the noise layers are
    // still in their last 0.02 s.
    s.Add({.start = 0.26f,
           .duration = 0.05f,
           .frequency = 1800.0f,
           .gain = 0.2f,
           .attack = 0.001f,
           .decay = 0.012f,
           .release = 0.02f});
    return Finish(s, AudioSoundBank::kCard, 0.6f);
}

AudioClipPtr UnlockSparkle() {
    AudioSynth s(1.2f, kRate);
    const int notes[] = {84, 86, 88, 91, 93, 96, 93, 98, 100, 103};  // high C major pentatonic, rising
    for (int i = 0; i < 10; ++i) {
        // The i % 3 term delays notes by 0, 8 or 16 ms to make the run less mechanical: starts
        // fall at 0, 0.063, 0.126 and then 0.165 s. The loop bound 10 must match the number of
        // entries in `notes`.
        const float at = 0.055f * i + (i % 3) * 0.008f;
        s.Add({.start = at,
               .duration = 0.35f,
               .frequency = Pitch(notes[i]),
               .gain = 0.3f,
               .attack = 0.002f,
               .decay = 0.12f,
               .release = 0.1f});
        s.Add({.start = at,
               .duration = 0.2f,
               .frequency = Pitch(notes[i] + 12),
               .gain = 0.08f,
               .attack = 0.002f,
               .decay = 0.06f});
    }
    // Two quiet notes a fifth apart swell slowly under the run and tie it together; they end at
    // 1.1 s of the 1.2 s clip.
    for (int midi : {84, 91})
        s.Add({.start = 0.1f,
               .duration = 1.0f,
               .frequency = Pitch(midi),
               .gain = 0.12f,
               .attack = 0.15f,
               .decay = 0.4f,
               .release = 0.3f});
    s.Echo(0.09f, 0.3f, 0.35f);
    return Finish(s, AudioSoundBank::kUnLockCard, 0.7f);
}

AudioClipPtr LandingThud() {
    AudioSynth s(0.4f, kRate, false, 23);
    // The fast drop from 150 to 45 Hz makes the thump; the short noise below, filtered at 420 Hz,
    // adds the contact without any hiss.
    s.Add({.duration = 0.36f,
           .frequency = 150.0f,
           .frequencyEnd = 45.0f,
           .gain = 0.9f,
           .attack = 0.002f,
           .decay = 0.09f,
           .release = 0.1f});
    s.Add({.duration = 0.14f,
           .wave = Waveform::Noise,
           .gain = 0.4f,
           .attack = 0.001f,
           .decay = 0.035f,
           .release = 0.05f,
           .lowPass = 420.0f});
    return Finish(s, AudioSoundBank::kRobotDown, 0.85f);
}

AudioClipPtr PerfectChime() {
    AudioSynth s(1.3f, kRate);
    Bell(s, 0.0f, 88, 0.5f, 1.1f);  // E6
    // A fifth above the first bell and 0.1 s later. It ends at 1.2 s, which leaves 0.1 s of the
    // clip after it.
    Bell(s, 0.1f, 95, 0.4f, 1.1f);  // B6
    s.Echo(0.12f, 0.25f, 0.3f);
    return Finish(s, AudioSoundBank::kPerfect, 0.75f);
}

AudioClipPtr OoopsBuzz() {
    AudioSynth s(0.6f, kRate);
    // Two low tones with a 0.02 s gap between them; the second is lower and sags from 87 to 78 Hz.
    // The low-pass takes the edge off the square wave, whose harmonics at 110 Hz lie at 330, 550,
    // 770 Hz and so on.
    s.Add({.duration = 0.2f,
           .frequency = 110.0f,
           .wave = Waveform::Square,
           .gain = 0.5f,
           .attack = 0.01f,
           .release = 0.04f,
           .lowPass = 700.0f});
    s.Add({.start = 0.22f,
           .duration = 0.34f,
           .frequency = 87.0f,
           .frequencyEnd = 78.0f,
           .wave = Waveform::Square,
           .gain = 0.5f,
           .attack = 0.01f,
           .decay = 0.4f,
           .release = 0.1f,
           .lowPass = 600.0f});
    return Finish(s, AudioSoundBank::kOoops, 0.6f);
}

AudioClipPtr HitTick() {
    AudioSynth s(0.07f, kRate, false, 37);
    // Noise for the contact and a 1500 Hz tone for pitch, both with a 0.5 ms attack so the tick is
    // heard at once.
    s.Add({.duration = 0.025f,
           .wave = Waveform::Noise,
           .gain = 0.5f,
           .attack = 0.0005f,
           .decay = 0.006f,
           .release = 0.01f,
           .lowPass = 6000.0f});
    s.Add({.duration = 0.06f,
           .frequency = 1500.0f,
           .gain = 0.4f,
           .attack = 0.0005f,
           .decay = 0.012f,
           .release = 0.02f});
    return Finish(s, AudioSoundBank::kHit, 0.5f);
}

AudioClipPtr CardSwell() {
    AudioSynth s(0.7f, kRate, false, 41);
    // Rises one octave behind a 0.2 s attack, so it swells and does not strike.
    s.Add({.duration = 0.6f,
           .frequency = 80.0f,
           .frequencyEnd = 160.0f,
           .gain = 0.5f,
           .attack = 0.2f,
           .release = 0.2f});
    s.Add({.duration = 0.5f,
           .wave = Waveform::Noise,
           .gain = 0.3f,
           .attack = 0.25f,
           .release = 0.2f,
           .lowPass = 1200.0f});
    // Starts at 0.3 s and lasts 0.4 s, which uses the 0.7 s clip exactly; a longer bell needs a
    // longer clip.
    Bell(s, 0.3f, 91, 0.2f, 0.4f);
    return Finish(s, AudioSoundBank::kCardBig, 0.7f);
}

AudioClipPtr FuseMerge() {
    AudioSynth s(0.65f, kRate);
    // This tone and the next start at 440 and 550 Hz and both arrive at 660 Hz after 0.35 s: two
    // pitches become one. The bell at 880 Hz enters at 0.32 s, just before they meet, and ends
    // with the clip at 0.65 s.
    s.Add({.duration = 0.35f,
           .frequency = 440.0f,
           .frequencyEnd = 660.0f,
           .wave = Waveform::Triangle,
           .gain = 0.35f,
           .attack = 0.02f,
           .release = 0.05f});
    s.Add({.duration = 0.35f,
           .frequency = 550.0f,
           .frequencyEnd = 660.0f,
           .wave = Waveform::Triangle,
           .gain = 0.35f,
           .attack = 0.02f,
           .release = 0.05f});
    Bell(s, 0.32f, 81, 0.3f, 0.33f);
    return Finish(s, AudioSoundBank::kFuse, 0.7f);
}

AudioClipPtr StartRise() {
    AudioSynth s(0.9f, kRate);
    s.Add({.duration = 0.3f,
           .frequency = 300.0f,
           .frequencyEnd = 900.0f,
           .wave = Waveform::Triangle,
           .gain = 0.4f,
           .attack = 0.03f,
           .release = 0.05f,
           .lowPass = 3000.0f});
    // Enters at 0.28 s, 0.02 s before the sweep ends, so no silence falls between them.
    for (int midi : {79, 83, 86})  // G major
        s.Add({.start = 0.28f,
               .duration = 0.6f,
               .frequency = Pitch(midi),
               .wave = Waveform::Triangle,
               .gain = 0.3f,
               .decay = 0.3f,
               .release = 0.2f,
               .lowPass = 4000.0f});
    return Finish(s, AudioSoundBank::kStartGame, 0.75f);
}

/// Eight bars at 100 beats a minute over C, Am, F, G (two bars each): a soft pad, a walking bass, a plucked
/// arpeggio and a pentatonic tune, with an echo that runs across the seam so the loop has none.
AudioClipPtr MusicLoop() {
    // 60 s / 100 beats = 0.6 s a beat, so the clip lasts 8 * 4 * 0.6 = 19.2 s. The chords and the
    // tune are written out for 32 beats, so raising kBars alone would add only shaker and silence.
    constexpr float kBeat = 0.6f;
    constexpr int kBars = 8;
    AudioSynth s(kBars * 4 * kBeat, kRate, true, 53);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int c = 0; c < 4; ++c) {
        const float at = c * 8 * kBeat;
        // Each pad lasts 4.8 + 0.4 = 5.2 s and fades out under the slow attack of the next. The
        // last runs from 14.4 to 19.6 s, across the seam of the loop.
        for (int midi : chords[c])
            s.Add({.start = at,
                   .duration = 8 * kBeat + 0.4f,
                   .frequency = Pitch(midi),
                   .wave = Waveform::Triangle,
                   .gain = 0.1f,
                   .attack = 0.6f,
                   .release = 0.9f,
                   .lowPass = 1200.0f});
        // The chord's root two octaves down: 60 becomes 36, about 65 Hz. At 1.1 s each note ends
        // before the next, 1.2 s later.
        for (int beat = 0; beat < 8; beat += 2)  // bass on beats one and three
            s.Add({.start = at + beat * kBeat,
                   .duration = 1.1f,
                   .frequency = Pitch(chords[c][0] - 24),
                   .wave = Waveform::Triangle,
                   .gain = 0.32f,
                   .attack = 0.01f,
                   .decay = 0.7f,
                   .release = 0.2f,
                   .lowPass = 400.0f});
        // Indexes into the three chord notes, played twice per chord. For the second chord, eighth
        // 5 picks index 2, so 64 + 12 = 76 sounds at 4.8 + 5 * 0.3 = 6.3 s.
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int eighth = 0; eighth < 16; ++eighth)
            s.Add({.start = at + eighth * kBeat * 0.5f,
                   .duration = 0.28f,
                   .frequency = Pitch(chords[c][pattern[eighth % 8]] + 12),
                   .gain = 0.07f,
                   .attack = 0.004f,
                   .decay = 0.18f,
                   .release = 0.06f});
    }
    // (beat, midi, beats long) of the tune.
    struct Step {
        float beat;
        int midi;
        float beats;
    };
    // Each step begins where the one before it ends, and the last (30 + 2) closes the 32 beats;
    // keep that when editing, or the tune gets gaps or overlaps.
    const Step tune[] = {{0, 76, 2},  {2, 79, 2},  {4, 81, 1},  {5, 79, 1},  {6, 76, 2},
                         {8, 84, 2},  {10, 81, 2}, {12, 79, 1}, {13, 76, 1}, {14, 74, 2},
                         {16, 72, 2}, {18, 74, 1}, {19, 76, 1}, {20, 81, 2}, {22, 79, 2},
                         {24, 74, 2}, {26, 79, 2}, {28, 76, 1}, {29, 74, 1}, {30, 72, 2}};
    // Only 90 % of each length is played, so a two-beat note sounds for 1.08 of its 1.2 s and
    // repeated phrases stay separate.
    for (const Step& step : tune)
        s.Add({.start = step.beat * kBeat,
               .duration = step.beats * kBeat * 0.9f,
               .frequency = Pitch(step.midi),
               .wave = Waveform::Triangle,
               .gain = 0.2f,
               .attack = 0.02f,
               .decay = 0.6f,
               .release = 0.12f,
               .lowPass = 3000.0f});
    for (int off_beat = 0; off_beat < kBars * 4; ++off_beat)  // a faint shaker between the beats
        s.Add({.start = (off_beat + 0.5f) * kBeat,
               .duration = 0.05f,
               .wave = Waveform::Noise,
               .gain = 0.035f,
               .attack = 0.002f,
               .decay = 0.015f,
               .release = 0.02f,
               .lowPass = 8000.0f});
    // Three quarters of a beat, 0.45 s, so the echo follows the tempo if kBeat changes.
    s.Echo(0.75f * kBeat, 0.3f, 0.25f);
    return Finish(s, AudioSoundBank::kBGM, 0.5f);
}

}  // namespace

void AudioSoundBank::Install() {
    using Maker = AudioClipPtr (*)();
    // The table holds functions, not clips, so a maker runs only when its name is missing from the
    // library. A clip already stored under one of these names is kept.
    static const std::pair<const char*, Maker> kMakers[] = {
        {kWin, WinFanfare},           {kLose, LoseSting},    {kCard, CardWhoosh}, {kRobotDown, LandingThud},
        {kUnLockCard, UnlockSparkle}, {kCardBig, CardSwell}, {kFuse, FuseMerge},  {kStartGame, StartRise},
        {kPerfect, PerfectChime},     {kOoops, OoopsBuzz},   {kHit, HitTick},     {kBGM, MusicLoop}};
    for (const auto& [name, make] : kMakers)
        if (!platform::AudioClipLibrary::Find(name)) platform::AudioClipLibrary::Add(make());
}

platform::AudioClipPtr AudioSoundBank::Clip(const std::string& name) {
    Install();
    // Only names of this bank are answered, by exact case: another clip in the shared library
    // still gives nullptr here.
    for (const char* known : kAllNames)
        if (name == known) return platform::AudioClipLibrary::Find(name);
    return nullptr;
}

}  // namespace Vantor
