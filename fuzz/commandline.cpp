// Fuzz target: the orvia program's command line (orvia::CommandLine), as a
// launcher, a shell or the automation bus hands it over.
//
// Input: the arguments, each ended by a NUL byte (a last argument without
// one counts too).
//
// Checked besides crashes: the files are exactly the arguments that do not
// begin with '-', in order and byte for byte; a file name that is valid
// UTF-8 comes back unchanged from its text form; "-UNREGISTER" alone never
// reads as "-REGISTER"; the upper-cased line has the length of the
// arguments and their separators.

#include "FuzzSupport.h"

#include "app/CommandLine.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::vector<std::string> Split(const uint8_t* data, size_t size)
{
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty())
        args.push_back(current);
    return args;
}

bool IsValidUtf8(const std::string& text)
{
    const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return decoded.toUtf8() == QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> args = Split(data, size);
    const orvia::CommandLine line(args);

    std::vector<std::string> files;
    size_t length = 0;
    for (const std::string& arg : args) {
        if (arg.empty() || arg[0] != '-')
            files.push_back(arg);
        length += arg.size() + 1;
    }
    if (line.Files() != files)
        Fail("the files are not the arguments without a leading '-'");
    if (line.UpperCased().size() != length)
        Fail("the upper-cased line has %zu bytes, the arguments %zu", line.UpperCased().size(), length);
    if (!files.empty() && IsValidUtf8(files.front()) && line.FileName().toStdString() != files.front())
        Fail("a UTF-8 file name changed on its way through the text form");
    if (args.size() == 1 && args[0] == "-UNREGISTER" && line.Register())
        Fail("\"-UNREGISTER\" read as \"-REGISTER\"");
    (void)line.Headless();
    (void)line.StartedByAutomation();
    return 0;
}
