// ravolt-sounds OUT: writes the sounds the stand-in lobby gives its client into OUT/common, and
// the phrase voices as wav into OUT/voices for the build to encode as mp3.
#include <iostream>
#include <string>

#include "sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ravolt-sounds OUT\n";
        return 2;
    }
    std::string error;
    if (!lobby::writeSoundSources(argv[1], error)) {
        std::cerr << "ravolt-sounds: " << error << "\n";
        return 1;
    }
    return 0;
}
