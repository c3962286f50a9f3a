// Fuzz target: the mark of an HTML page that mirrors a message, as an open
// by name looks for it in the page's first 1024 bytes.
//
// Checked besides crashes: a path found is not empty, stands within the
// bytes looked at (the same path comes from the first 1024 bytes alone), and
// holds no end mark.

#include "FuzzSupport.h"

#include "mainframe/MirrorPage.h"

#include <string_view>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto path = orvia::MirroredMessagePath(bytes);
    if (path != orvia::MirroredMessagePath(bytes.substr(0, orvia::kMirrorScanBytes)))
        Fail("a path from beyond the bytes looked at");
    if (path) {
        if (path->isEmpty())
            Fail("an empty mirrored path");
        if (path->contains(QStringLiteral("//-->")))
            Fail("a path that holds the end mark");
        if (path->toUtf8().size() > static_cast<qsizetype>(orvia::kMirrorScanBytes))
            Fail("a path longer than the bytes looked at");
    }
    return 0;
}
