#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "platform/image/codecs.h"
#include "support/online/gallery_server.h"

namespace {

/// Pictures that tell the assets apart: a colour of its own for each, with a lighter square in the middle.
std::vector<std::string> demoPictures() {
    constexpr varnelt::Color COLOURS[] = {0xE4572E, 0x29335C, 0xF3A712, 0x669BBC,
                                          0x4C956C, 0xA8C686, 0x8E6C8A, 0xD1495B};
    std::vector<std::string> pictures;
    for (const varnelt::Color colour : COLOURS) {
        auto pixels = varnelt::BitmapData::opaque(320, 320, colour);
        if (!pixels) continue;
        pixels->fillRect({80, 80, 160, 160}, 0xFFFFFFFF);
        pixels->fillRect({100, 100, 120, 120}, 0xFF000000 | colour);
        if (const auto png = varnelt::encodePng(*pixels)) {
            pictures.emplace_back(reinterpret_cast<const char*>(png->data()), png->size());
        }
    }
    return pictures;
}

}  // namespace

// Serves the online gallery, Instagram and the Graph on the loopback address until it is stopped, and prints the
// "services.ini" that points the app at it.
int main() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    varnelt::test::GalleryServer server;
    server.setPictures(demoPictures());
    std::cout << server.servicesIni() << std::flush;
    int stop = 0;
    sigwait(&stops, &stop);
    return 0;
}
