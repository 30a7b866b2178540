// The sample game's sounds, synthesised here: WAV effects "game_start" (a
// rising two-note chime), "button_click" (the buttons' press), "typing"
// (the edit boxes' key) and "roll" (the ratchet of the bag's and both code
// locks' wheels, one file for the three) and the menu music "track00menu", a 20-second loop
// of pads, bass and arpeggio encoded as Ogg Vorbis with libvorbisenc. The
// music is rendered on a circle (every note's tail wraps to the start), so
// its loop point has no seam.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/CodeLocks.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/SoundSynth.h"
#include "tools/oggenc/OggEncoder.h"

namespace {

using namespace contentgen;

// 20 s: eight bars of 2.5 s over Am F C G Am F C G(sus) in A minor.
std::vector<int16_t> MenuMusic()
{
    const double bar = 2.5, eighth = bar / 8;
    Track track = SilentTrack(8 * bar);
    const int chords[8][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
                              {57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 60, 62}};
    const std::vector<double> pad = {1.0, 0.3, 0.12, 0.05};
    const std::vector<double> pluck = {1.0, 0.5, 0.25, 0.12, 0.06};
    const std::vector<double> bass = {1.0, 0.4, 0.1};
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int b = 0; b < 8; ++b) {
        const double t0 = b * bar;
        // Soft pads, overlapping into the next bar.
        for (int n = 0; n < 3; ++n)
            AddNote(track, t0, bar * 1.4, NoteHz(chords[b][n]), 0.16, 0.3 + 0.2 * n, 0.6, 0.5, pad);
        // Bass on beats one and three.
        AddNote(track, t0, bar / 2, NoteHz(chords[b][0] - 12), 0.35, 0.5, 0.02, 1.6, bass);
        AddNote(track, t0 + bar / 2, bar / 2, NoteHz(chords[b][0] - 12), 0.28, 0.5, 0.02, 1.6, bass);
        // Arpeggio an octave up, swaying between the sides.
        for (int e = 0; e < 8; ++e) {
            const int note = chords[b][pattern[e]] + 12 + (e == 7 && b % 2 ? 2 : 0);
            AddNote(track, t0 + e * eighth, eighth * 2.5, NoteHz(note), 0.12, e % 2 ? 0.75 : 0.25, 0.005, 5.0,
                    pluck);
        }
    }
    return ToPcm16(track, 0.6);
}

// E5 then A5, bell-like, 0.8 s.
std::vector<int16_t> StartChime()
{
    Track track = SilentTrack(0.8);
    const std::vector<double> bell = {1.0, 0.0, 0.35, 0.0, 0.12, 0.0, 0.05};
    AddNote(track, 0.0, 0.5, NoteHz(76), 0.5, 0.4, 0.004, 6.0, bell);
    AddNote(track, 0.15, 0.64, NoteHz(81), 0.6, 0.6, 0.004, 4.5, bell);
    return ToPcm16(track, 0.7);
}

// A short wooden click, 0.08 s: a high partial that dies at once.
std::vector<int16_t> ButtonClick()
{
    Track track = SilentTrack(0.08);
    AddNote(track, 0.0, 0.08, 1800.0, 0.6, 0.5, 0.001, 60.0, {1.0, 0.5, 0.3});
    AddNote(track, 0.0, 0.05, 420.0, 0.4, 0.5, 0.001, 80.0, {1.0, 0.2});
    return ToPcm16(track, 0.6);
}

// A typewriter tick, 0.04 s.
std::vector<int16_t> TypingTick()
{
    Track track = SilentTrack(0.04);
    AddNote(track, 0.0, 0.04, 2600.0, 0.5, 0.5, 0.0005, 120.0, {1.0, 0.6, 0.4, 0.2});
    return ToPcm16(track, 0.5);
}

// Stereo 44100 Hz Ogg Vorbis at quality 0.4; empty when the encoder refuses.
std::vector<uint8_t> OggVorbis(const std::vector<int16_t>& pcm)
{
    return oggenc::EncodeOgg(2, kSoundRate, pcm, 0.4f, "track00menu");
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return !bytes.empty() && WriteBytes(path, bytes.data(), uint32_t(bytes.size()));
}

bool GenerateSounds(const contentgen::Context& ctx)
{
    CreateDirectoryRecursive(ctx.data + "/sounds");
    CreateDirectoryRecursive(ctx.data + "/music");
    bool effect = WriteBytes(ctx.data + "/sounds/game_start.wav", Wav(StartChime()));
    effect &= WriteBytes(ctx.data + "/sounds/button_click.wav", Wav(ButtonClick()));
    effect &= WriteBytes(ctx.data + "/sounds/typing.wav", Wav(TypingTick()));
    effect &= WriteBytes(ctx.data + "/sounds/roll.wav", Wav(RollSound()));
    const bool music = Save(ctx.data + "/music/track00menu.ogg", OggVorbis(MenuMusic()));
    return effect && music;
}

}

RQX_GENERATOR("sounds", GenerateSounds);
