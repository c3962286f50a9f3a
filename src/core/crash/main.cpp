// orvia-crashsvc: writes the crash reports of Orvia processes on request.

#include "core/crash/CrashService.h"

int main(int argc, char** argv)
{
    return orvia::RunCrashService(argc, argv);
}
