// orvia: the application. The application object brings the system up, runs
// the user-interface thread's loop and takes the system down again; headless
// (--headless, or no display) it runs without windows until SIGINT or SIGTERM.

#include "app/CommandLine.h"
#include "app/OrviaApp.h"
#include "app/SignalWaiter.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Before any thread starts, so that only the loop's signal thread takes them.
    orvia::SignalWaiter::Block();

    const orvia::CommandLine commandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.ShowHelp()) {
        std::fputs(orvia::CommandLine::Usage(), stdout);
        return 0;
    }
    if (commandLine.ShowVersion()) {
        std::printf("Orvia %s\n", ORVIA_VERSION_STRING);
        return 0;
    }

    COrviaApp app(argc, argv);
    if (!app.InitInstance()) {
        app.ExitInstance();
        return app.StartupExitCode();
    }
    const int loopResult = app.Run();
    const int exitResult = app.ExitInstance();
    return loopResult != 0 ? loopResult : exitResult;
}
