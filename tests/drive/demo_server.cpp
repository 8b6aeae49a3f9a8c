#include <csignal>
#include <iostream>
#include <string>

#include "support/online/gallery_server.h"

// Serves the online gallery on the loopback address until standard input closes or the process is stopped, and
// prints the "services.ini" that points the app at it.
int main() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    varnelt::test::GalleryServer server;
    std::cout << server.servicesIni() << std::flush;
    int stop = 0;
    sigwait(&stops, &stop);
    return 0;
}
