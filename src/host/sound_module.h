// What the sound module (ravolt-sound.so, SDL2_mixer behind a table of plain functions) offers
// the program. The program loads the module only while it makes sound and unloads it while the
// device rests closed, so SDL and the libraries it brings take no memory at rest. Decoded
// sounds stay with the program, in the device's format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// Raised whenever the table below changes; a module of another version is not used.
constexpr int kSoundModuleVersion = 1;
constexpr const char* kSoundModuleEntry = "ravolt_sound_module";

struct SoundFormat {
    int rate = 0;
    std::uint16_t format = 0;
    int channels = 0;
};

// Receives a decoded sound's samples, valid for the call only.
using SoundSink = void (*)(void* context, const std::uint8_t* samples, std::uint32_t bytes);

struct SoundModuleApi {
    int version;
    int maxVolume;  // a channel's volume runs from 0 to this
    // The audio drivers the library knows, whether usable here or not.
    int (*driverCount)();
    const char* (*driverName)(int index);
    // Opens the mixer on the device with the given number of channels; false when there is no
    // usable device. `format` receives the device's format.
    bool (*open)(int channels, SoundFormat* format);
    // Halts everything, closes the device and ends the library's use of the audio driver; called
    // once before the module is unloaded, whether open succeeded, failed or was never called.
    // It may run on another thread than the other entries, never beside them.
    void (*close)();
    // Decodes a whole wav or mp3 file into the open device's format.
    bool (*decode)(const std::uint8_t* bytes, std::size_t size, SoundSink sink, void* context);
    // Plays samples in the device's format on a channel; they must stay until the channel is
    // halted, played again or the device closed.
    bool (*play)(int channel, const std::uint8_t* samples, std::uint32_t bytes, bool loop);
    void (*halt)(int channel);  // -1: every channel
    void (*setVolume)(int channel, int volume);
    int (*playing)();  // how many channels sound
    void (*haltMusic)();
};

using SoundModuleEntry = const SoundModuleApi* (*)();

}  // namespace host
