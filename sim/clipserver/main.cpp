// orvia-clipserver-sim: the simulated clip server as a program of its own,
// for trying the program without a server: it listens on 127.0.0.1 on the
// port given (default 5680) until it is ended.

#include "SimClipServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    const int port = argc > 1 ? std::atoi(argv[1]) : 5680;
    if (port < 0 || port > 65535) {
        std::fprintf(stderr, "usage: orvia-clipserver-sim [port]\n");
        return 2;
    }
    orvia::sim::CSimClipServer server;
    if (!server.Start(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "orvia-clipserver-sim: cannot listen on port %d\n", port);
        return 1;
    }
    std::printf("Simulated clip server on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
    return 0;
}
