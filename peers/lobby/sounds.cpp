/*
 * Makes the lobby's sounds from short synthesized notes, written as 16-bit PCM WAV files, and
 * copies a finished set into a base folder. A Recipe (channels, rate, notes) is built with note,
 * mono and stereo. commonWavs lists the files of the "common" folder, and phraseVoices lists one
 * voice per set, sex and voiced phrase. writeSoundSources renders both with synthesizeWav into
 * OUT/common and OUT/voices. copyCommonSounds copies such a common folder into a base folder.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "platform/files.h"

namespace lobby {

namespace {

// Little-endian, low byte first; a negative sample such as -1 becomes 0xFF 0xFF.
void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Low byte first: 36 gives 24 00 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    // Byte by byte: GCC 12 at -O2 warns falsely of an overflow for a range insert here.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The defaults are gain 0.5, no glide (to 0) and centre pan.
Note note(double hz, int ms, double gain = 0.5, double to = 0, double pan = 0) {
    return {hz, ms, gain, to, pan};
}

Recipe mono(std::vector<Note> notes) {
    return {1, 22050, std::move(notes)};
}

Recipe stereo(std::vector<Note> notes) {
    return {2, 22050, std::move(notes)};
}

// The background loop: a slow broken chord moving between the two sides.
Recipe backgroundLoop() {
    const double roots[] = {220.0, 174.61, 196.0, 164.81};
    std::vector<Note> notes;
    // Four bars of six notes each go up and back (root, 1.25, 1.5, 2, 1.5, 1.25 times it),
    // alternating left and right: 24 notes of 160 ms make 3.84 s.
    for (int bar = 0; bar < 4; ++bar) {
        const double r = roots[bar];
        const double chord[] = {r, r * 1.25, r * 1.5, r * 2, r * 1.5, r * 1.25};
        for (int i = 0; i < 6; ++i)
            notes.push_back(note(chord[i], 160, 0.22, 0, i % 2 ? 0.6 : -0.6));
    }
    return stereo(notes);
}

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    // Parent folders are made first; a failure there or in the write gives the same error.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec || !platform::writeFile(path, bytes.data(), bytes.size())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> synthesizeWav(const Recipe& r) {
    // Out-of-range recipes are bent into range: one or two channels, at least 8000 Hz.
    const int channels = std::clamp(r.channels, 1, 2);
    const int rate = std::max(r.rate, 8000);
    std::vector<std::int16_t> samples;
    for (const Note& n : r.notes) {
        // At 22050 Hz a 60 ms note takes 22050*60/1000 = 1323 samples, and never fewer than one.
        const int count = std::max(1, rate * n.ms / 1000);
        // The rise lasts 5 ms (rate/200) or a quarter of the note, whichever is shorter: 110
        // samples for that 1323-sample note.
        const int attack = std::max(1, std::min(count / 4, rate / 200));
        double phase = 0;
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / count;
            // With a glide, the pitch moves linearly from hz to `to` over the note, as dapai's 660
            // to 440 Hz.
            const double hz = n.to > 0 ? n.hz + (n.to - n.hz) * t : n.hz;
            // Summing the phase step by step keeps the wave continuous while the pitch changes.
            phase += 2 * std::numbers::pi * hz / rate;
            // A little of the second and third harmonics, so the tone is not a bare sine.
            const double wave =
                std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
            // The note rises linearly over the attack, then falls as (1-t)^1.5, reaching 0 at the
            // note's end.
            const double envelope =
                std::min(1.0, static_cast<double>(i) / attack) * std::pow(1.0 - t, 1.5);
            // 1.42 = 1 + 0.3 + 0.12, the most the three harmonics can add up to, so the wave stays
            // within [-1, 1] before the gain.
            const double v = std::clamp(wave / 1.42 * envelope * n.gain, -1.0, 1.0);
            if (channels == 1) {
                samples.push_back(static_cast<std::int16_t>(std::lround(v * 32767)));
            } else {
                // Left gets (1-pan)/2 and right (1+pan)/2: pan -0.6 gives 0.8 and 0.2, and centre
                // gives each side half of what mono gets.
                const double pan = std::clamp(n.pan, -1.0, 1.0);
                samples.push_back(
                    static_cast<std::int16_t>(std::lround(v * (1 - pan) / 2 * 32767)));
                samples.push_back(
                    static_cast<std::int16_t>(std::lround(v * (1 + pan) / 2 * 32767)));
            }
        }
    }
    // Stereo samples are interleaved left then right, two bytes each.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size counts what follows its 8-byte header: 4 for "WAVE", 24 for the fmt chunk, 8
    // for the data chunk's header, then the data.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, static_cast<std::uint32_t>(rate));
    // The byte rate: 22050 Hz stereo gives 22050*2*2 = 88200.
    put32(out, static_cast<std::uint32_t>(rate * channels * 2));
    put16(out, channels * 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples) put16(out, s);
    return out;
}

std::vector<SoundFile> commonWavs() {
    return {
        {"music/majiang.wav", backgroundLoop()},
        {"music/dapai.wav", mono({note(660, 60, 0.5, 440)})},
        {"music/qupai.wav", mono({note(440, 60, 0.5, 660)})},
        {"music/xipai.wav", stereo({note(300, 40, 0.4, 0, -0.8), note(320, 40, 0.4, 0, 0.8),
                                    note(340, 40, 0.4, 0, -0.8), note(360, 40, 0.4, 0, 0.8)})},
        {"music/zhise.wav", mono({note(520, 50, 0.5), note(780, 90, 0.5)})},
        {"music/tishi.wav", mono({note(1046.5, 120, 0.6), note(880, 160, 0.6)})},
        {"corvell/tuolaji.wav", stereo({note(262, 150, 0.5, 0, -0.7), note(330, 150, 0.5, 0, 0),
                                        note(392, 150, 0.5, 0, 0.7), note(523, 300, 0.55, 0, 0)})},
        {"pk/sys020.wav", mono({note(1200, 40, 0.45, 1500)})},
        {"pk/sys030.wav", mono({note(1000, 40, 0.45, 800)})},
        {"pk/sys070.wav", mono({note(180, 90, 0.7, 120)})},
        {"pk/sys110.wav", mono({note(880, 80, 0.4), note(1318.5, 140, 0.4)})},
        {"pk/sys121.wav", stereo({note(523.25, 140, 0.5, 0, -0.5), note(659.25, 140, 0.5, 0, 0),
                                  note(783.99, 140, 0.5, 0, 0.5), note(1046.5, 360, 0.55, 0, 0)})},
        {"pk/sys150.wav",
         mono({note(392, 200, 0.5), note(349.23, 200, 0.5), note(293.66, 420, 0.5)})},
        {"pk/sys200.wav", mono({note(500, 70, 0.5, 300), note(300, 70, 0.5, 200)})},
    };
}

// Four sets by two sexes by kVoicedPhrases. Names read v<set>0<sex>01<two-digit phrase>: set 2,
// sex 1, phrase 3 gives "v2010103".
std::vector<SoundFile> phraseVoices() {
    std::vector<SoundFile> out;
    for (int set = 1; set <= 4; ++set) {
        for (int sex = 0; sex <= 1; ++sex) {
            // Women's voices sit higher; each set has its own pitch.
            const double base = (sex == 0 ? 330.0 : 165.0) * (1 + 0.12 * (set - 1));
            for (int phrase = 1; phrase <= kVoicedPhrases; ++phrase) {
                const std::string nn = (phrase < 10 ? "0" : "") + std::to_string(phrase);
                const std::string name =
                    "v" + std::to_string(set) + "0" + std::to_string(sex) + "01" + nn;
                // A few syllables whose melody follows the phrase number.
                std::vector<Note> syllables;
                // A phrase gets 2 + phrase%3 syllables: phrase 1 has three, phrase 3 two.
                for (int k = 0; k < 2 + phrase % 3; ++k) {
                    // Phrase 1 gives steps 1.06, 1.24 and 1.12; each syllable glides down to 93%
                    // of its pitch.
                    const double step = 1 + 0.06 * ((phrase + k * 3) % 5);
                    syllables.push_back(note(base * step, 110, 0.5, base * step * 0.93));
                }
                // The path names an mp3, but writeSoundSources writes this recipe as wav under the
                // same stem.
                out.push_back({"pk/" + name + ".mp3", mono(syllables)});
            }
        }
    }
    return out;
}

bool writeSoundSources(const std::string& out, std::string& error) {
    for (const SoundFile& f : commonWavs()) {
        // The first failed write stops everything, and files already written stay.
        if (!write(platform::joinPath(out, "common/" + f.path), synthesizeWav(f.recipe), error))
            return false;
    }
    for (const SoundFile& f : phraseVoices()) {
        // "pk/v1000101.mp3" becomes voices/v1000101.wav.
        std::string name = std::filesystem::path(f.path).stem().string();
        if (!write(platform::joinPath(out, "voices/" + name + ".wav"), synthesizeWav(f.recipe),
                   error))
            return false;
    }
    return true;
}

bool copyCommonSounds(const std::string& from, const std::string& base, std::string& error) {
    std::error_code ec;
    const std::filesystem::path source = std::filesystem::path(from) / "common";
    // Without a "common" folder at the source, nothing is copied.
    if (!std::filesystem::is_directory(source, ec)) {
        error = "no sounds in " + source.string();
        return false;
    }
    const std::filesystem::path target = std::filesystem::path(base) / "common";
    // Files already in the target are replaced; others there are kept.
    std::filesystem::copy(source, target,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          ec);
    if (ec) {
        error = "cannot copy the sounds to " + target.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace lobby
