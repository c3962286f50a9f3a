// The libFuzzer entry points of a fuzz program that holds several targets:
// they pick the target by the name the program was started under and
// forward to it (FuzzTargets.h); so do the leak checker's suppressions, which
// it reads at its first check, after LLVMFuzzerInitialize.

#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvia::fuzz {
namespace {

constexpr std::string_view kProgramPrefix = "fuzz_";

// The program's targets, filled at static initialisation.
std::vector<FuzzTarget>& Targets()
{
    static std::vector<FuzzTarget> targets;
    return targets;
}

// The target this process runs, chosen in LLVMFuzzerInitialize; a copy, as
// the leak checker asks for the target's suppressions after the table is gone.
FuzzTarget g_chosen;

} // namespace

bool RegisterTarget(const FuzzTarget& target)
{
    Targets().push_back(target);
    return true;
}

const FuzzTarget* TargetForProgram(std::string_view programPath)
{
    const std::size_t slash = programPath.rfind('/');
    std::string_view file = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
    if (file.substr(0, kProgramPrefix.size()) != kProgramPrefix) {
        return nullptr;
    }
    file.remove_prefix(kProgramPrefix.size());
    for (const FuzzTarget& target : Targets()) {
        if (target.name == file) {
            return &target;
        }
    }
    return nullptr;
}

} // namespace orvia::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* program = (argc && *argc > 0 && argv && *argv) ? (*argv)[0] : "";
    const orvia::fuzz::FuzzTarget* target = orvia::fuzz::TargetForProgram(program);
    if (!target) {
        std::string names;
        for (const orvia::fuzz::FuzzTarget& each : orvia::fuzz::Targets()) {
            names += " fuzz_" + std::string(each.name);
        }
        std::fprintf(stderr,
                     "orvia fuzz: '%s' names none of this program's targets; start it through one of the links"
                     " named for them:%s\n",
                     program, names.c_str());
        std::exit(2);
    }
    orvia::fuzz::g_chosen = *target;
    return target->initialize ? target->initialize(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return orvia::fuzz::g_chosen.testOneInput(data, size);
}

extern "C" const char* __lsan_default_suppressions()
{
    const orvia::fuzz::FuzzTarget& target = orvia::fuzz::g_chosen;
    return target.leakSuppressions ? target.leakSuppressions() : "";
}
