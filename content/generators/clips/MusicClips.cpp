/*
 * Composes three looping tracks by adding synthesised notes and drum hits to a Loop at beat
 * positions. Each track walks a four-chord progression bar by bar for its backing, then lays a
 * melody over part of it, reverberates the full mix and takes the finished signal. Positions count
 * in beats from the start of the loop, four to a bar, while note lengths are passed to the
 * instruments in seconds through beatSeconds. Plucks, hats, snares and claps share the track's
 * generator, so the order of those calls affects how they sound.
 */
#include "content/generators/clips/Clips.h"

#include "content/generators/synth/Music.h"

#include <array>
#include <vector>

namespace clips {

using namespace synth;

namespace {

// A chord as MIDI notes: root, third, fifth (and an optional seventh or octave).
struct Chord {
    // The tracks give this in a low octave and shift it: down 12 for the bass, up 12 for pads,
    // stabs and arpeggios.
    int root;
    std::array<int, 3> tones; // above the root, in semitones
};

// The root is left out because the chord helpers play it separately. Only the first entry, the
// third, differs between major and minor, and musicMenu reads it to tell them apart.
constexpr std::array<int, 3> kMajor{4, 7, 12};
constexpr std::array<int, 3> kMinor{3, 7, 12};

// Plays four notes at once, with the root loudest and the rest at 80% of its gain. The gain is per
// note, so the chord as a whole is louder than the number suggests.
void padChord(Loop& loop, const Chord& chord, float beat, float beats, float gain) {
    loop.add(pad(noteHz(chord.root), beats * loop.beatSeconds()), beat, gain);
    for (int tone : chord.tones) {
        loop.add(pad(noteHz(chord.root + tone), beats * loop.beatSeconds()), beat, gain * 0.8f);
    }
}

// The same voicing as padChord with the short brass sound, and the upper notes a little further
// back at 75%.
void stabChord(Loop& loop, const Chord& chord, float beat, float beats, float gain) {
    const float seconds = beats * loop.beatSeconds();
    loop.add(stab(noteHz(chord.root), seconds), beat, gain);
    for (int tone : chord.tones) {
        loop.add(stab(noteHz(chord.root + tone), seconds), beat, gain * 0.75f);
    }
}

// A melody as (beat, length in beats, MIDI note) triples.
struct Note {
    // Counted from the start of the loop by the time it reaches melody; the match tracks write
    // phrases from 0 and add an offset first.
    float beat;
    float beats;
    int midi;
};

void melody(Loop& loop, const std::vector<Note>& notes, float brightness, float gain) {
    for (const Note& note : notes) {
        // Each note is asked to sound for 92% of its written length, which leaves a small gap so
        // that repeated or neighbouring notes are heard apart.
        loop.add(lead(noteHz(note.midi), note.beats * loop.beatSeconds() * 0.92f, brightness), note.beat,
                 gain);
    }
}

} // namespace

// Menu: an easy C major loop with strummed arpeggios over a warm pad.
Signal musicMenu() {
    Random rng(0x4D454E55);
    Loop loop(96, 8);
    // C major, A minor, F major, G major, played twice over the eight bars.
    const Chord chords[] = {{48, kMajor}, {45, kMinor}, {41, kMajor}, {43, kMajor}};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& chord = chords[bar % 4];
        const float start = static_cast<float>(bar * 4);
        padChord(loop, {chord.root + 12, chord.tones}, start, 4, 0.06f);
        loop.add(bass(noteHz(chord.root - 12), 1.8f * loop.beatSeconds()), start, 0.5f);
        // The same low note is raised by a fifth for the third beat, then drops back: for C the
        // bass goes 36, 43, 36.
        loop.add(bass(noteHz(chord.root - 12 + 7), 0.9f * loop.beatSeconds()), start + 2, 0.4f);
        loop.add(bass(noteHz(chord.root - 12), 0.9f * loop.beatSeconds()), start + 3, 0.4f);
        // arpeggio in eighths: root, fifth, octave, third above, and back
        const int pattern[] = {0, 7, 12, 16, 19, 16, 12, 7};
        for (int step = 0; step < 8; ++step) {
            int tone = pattern[step];
            // The pattern is written for major chords, where 16 is the third an octave up. Over A
            // minor that would be MIDI 73, a C sharp that clashes with the pad; 15 gives 72, the C
            // that belongs to the chord. The other steps are roots and fifths, which suit both
            // kinds.
            if (chord.tones[0] == 3 && (tone == 16)) {
                tone = 15; // minor third
            }
            loop.add(pluck(noteHz(chord.root + 12 + tone), 0.45f * loop.beatSeconds(), rng),
                     start + static_cast<float>(step) * 0.5f, 0.22f);
        }
        for (int beat = 0; beat < 4; ++beat) {
            loop.add(hiHat(rng, false), start + static_cast<float>(beat) + 0.5f, 0.05f);
        }
        // Only two soft kicks a bar, on the first beat and halfway through the third, which keeps
        // the menu relaxed.
        loop.add(kickDrum(), start, 0.25f);
        loop.add(kickDrum(), start + 2.5f, 0.18f);
    }
    // a tune over the second half
    melody(loop,
           {{16, 1.5f, 76},
            {17.5f, 0.5f, 74},
            {18, 1, 72},
            {19, 1, 74},
            {20, 2, 72},
            {22, 1, 69},
            {23, 1, 71},
            {24, 1.5f, 72},
            {25.5f, 0.5f, 74},
            {26, 2, 77},
            {28, 1, 76},
            {29, 1, 74},
            {30, 2, 71}},
           0.3f, 0.12f);
    // Reverb comes after the last note is added, so that all the parts share it, and before take
    // hands the result over.
    loop.reverberate({0.9f, 0.78f, 0.4f, 0.22f});
    return loop.take();
}

// Match, first: a driving A minor loop with brass stabs and a lead over four-on-the-floor drums.
Signal musicMatch1() {
    Random rng(0x4D415443);
    Loop loop(124, 16);
    // A minor, F major, C major, G major, four times over the sixteen bars.
    const Chord chords[] = {{45, kMinor}, {41, kMajor}, {48, kMajor}, {43, kMajor}};
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& chord = chords[bar % 4];
        const float start = static_cast<float>(bar * 4);
        for (int beat = 0; beat < 4; ++beat) {
            const float at = start + static_cast<float>(beat);
            loop.add(kickDrum(), at, 0.55f);
            loop.add(hiHat(rng, false), at + 0.5f, 0.09f);
            loop.add(hiHat(rng, false), at, 0.04f);
        }
        loop.add(snareDrum(rng), start + 1, 0.3f);
        loop.add(snareDrum(rng), start + 3, 0.3f);
        loop.add(handClap(rng), start + 3, 0.2f);
        // Marks the last bar of each pass through the chords (bars 3, 7, 11 and 15, counting from
        // 0) with a different hat just before the progression starts again.
        if (bar % 4 == 3) {
            loop.add(hiHat(rng, true), start + 3.5f, 0.08f);
        }
        // bass in eighths, jumping the octave on the offbeats
        for (int step = 0; step < 8; ++step) {
            // Even steps play the low root and odd steps the octave above: 33 and 45 for A.
            const int note = chord.root - 12 + (step % 2 ? 12 : 0);
            loop.add(bass(noteHz(note), 0.4f * loop.beatSeconds()), start + static_cast<float>(step) * 0.5f,
                     0.38f);
        }
        // The second stab comes halfway through beat 1, counting from 0, pushing against the
        // steady kick. Both are short, while the quiet pad fills the bar behind them.
        stabChord(loop, {chord.root + 12, chord.tones}, start, 0.45f, 0.08f);
        stabChord(loop, {chord.root + 12, chord.tones}, start + 1.5f, 0.45f, 0.07f);
        padChord(loop, {chord.root + 12, chord.tones}, start, 4, 0.025f);
    }
    // the lead answers itself over the last eight bars
    std::vector<Note> tune;
    // Phrase and answer each last eight beats and open with the same three notes. The phrase stops
    // on G (67), which sounds unfinished, and the answer settles on A (69), the home note.
    const Note phrase[] = {{0, 0.5f, 69}, {0.5f, 0.5f, 72}, {1, 1, 76},       {2, 0.5f, 74}, {2.5f, 0.5f, 72},
                           {3, 1, 74},    {4, 1.5f, 72},    {5.5f, 0.5f, 71}, {6, 2, 67}};
    const Note answer[] = {{0, 0.5f, 69}, {0.5f, 0.5f, 72}, {1, 1, 76}, {2, 0.5f, 79}, {2.5f, 0.5f, 77},
                           {3, 1, 76},    {4, 1, 74},       {5, 1, 71}, {6, 2, 69}};
    for (int repeat = 0; repeat < 2; ++repeat) {
        // The passes start at beats 32 and 48. With the answer 8 beats in, the last note ends at
        // 48 + 8 + 6 + 2 = 64, exactly the length of sixteen bars; a longer tune would run past
        // the end of the loop.
        const float base = 32 + static_cast<float>(repeat * 16);
        for (const Note& n : phrase) {
            tune.push_back({base + n.beat, n.beats, n.midi});
        }
        for (const Note& n : answer) {
            tune.push_back({base + 8 + n.beat, n.beats, n.midi});
        }
    }
    melody(loop, tune, 0.7f, 0.1f);
    loop.reverberate({0.8f, 0.72f, 0.35f, 0.16f});
    return loop.take();
}

// Match, second: a stadium stomp in D major, claps and toms under an organ and a whistling tune.
Signal musicMatch2() {
    Random rng(0x53544F4D);
    Loop loop(108, 16);
    // D major, G major, B minor, A major, again one chord a bar.
    const Chord chords[] = {{50, kMajor}, {43, kMajor}, {47, kMinor}, {45, kMajor}};
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& chord = chords[bar % 4];
        const float start = static_cast<float>(bar * 4);
        // The stomp: kicks on beats 0 and 2 with a lighter one straight after, and claps on 1 and
        // 3 between them.
        loop.add(kickDrum(), start, 0.6f);
        loop.add(kickDrum(), start + 2, 0.6f);
        loop.add(kickDrum(), start + 2.5f, 0.35f);
        loop.add(handClap(rng), start + 1, 0.35f);
        loop.add(handClap(rng), start + 3, 0.35f);
        for (int beat = 0; beat < 4; ++beat) {
            loop.add(hiHat(rng, false), start + static_cast<float>(beat) + 0.5f, 0.06f);
        }
        if (bar % 4 == 3) {
            // a tom run into the next phrase
            const float toms[] = {196, 165, 131, 110};
            for (int i = 0; i < 4; ++i) {
                // Four falling toms at half-beat steps fill the second half of the bar, from beat
                // 2 to 3.5, on top of the regular kicks and claps.
                loop.add(tom(toms[i]), start + 2 + static_cast<float>(i) * 0.5f, 0.35f);
            }
        }
        for (int beat = 0; beat < 4; ++beat) {
            // One bass note a beat, rising a fifth on the third: for D it plays 38, 38, 45, 38.
            const int note = chord.root - 12 + (beat == 2 ? 7 : 0);
            loop.add(bass(noteHz(note), 0.85f * loop.beatSeconds()), start + static_cast<float>(beat), 0.42f);
        }
        padChord(loop, {chord.root + 12, chord.tones}, start, 4, 0.05f);
        stabChord(loop, {chord.root + 12, chord.tones}, start + 0.5f, 0.3f, 0.05f);
        stabChord(loop, {chord.root + 12, chord.tones}, start + 2.5f, 0.3f, 0.05f);
    }
    std::vector<Note> tune;
    // Sixteen beats long, so it fits one pass through the four chords. It ends on C sharp (73),
    // the third of the A major bar beneath it, which leads back up to the D (74) that opens the
    // next repeat.
    const Note chant[] = {{0, 1, 74},       {1, 1, 74},  {2, 0.5f, 76}, {2.5f, 0.5f, 78}, {3, 1, 81},
                          {4, 1, 79},       {5, 1, 78},  {6, 1, 76},    {7, 1, 74},       {8, 1.5f, 71},
                          {9.5f, 0.5f, 74}, {10, 2, 78}, {12, 1, 76},   {13, 1, 74},      {14, 2, 73}};
    for (int repeat = 0; repeat < 4; ++repeat) {
        // With the first pass skipped, the tune starts at beats 16, 32 and 48 and its last note
        // ends at 64, where the loop does.
        const float base = static_cast<float>(repeat * 16);
        if (repeat == 0) {
            continue; // the first phrase is drums and chords alone
        }
        for (const Note& n : chant) {
            tune.push_back({base + n.beat, n.beats, n.midi});
        }
    }
    melody(loop, tune, 0.45f, 0.11f);
    loop.reverberate({1.1f, 0.8f, 0.4f, 0.22f});
    return loop.take();
}

} // namespace clips
