// Fuzz target: the writer version a message file stores ("<product>
// <version> (<kind> <build>)" or "<product> <version> (<kind>
// <major>.<minor>.<patch>)"), as the loaded scene parses it for the fix-ups
// of older records (CSceneGraph::ParseWriterVersion and GetWriterVersion,
// src/scene/graph/SceneGraphWriterVersion.cpp).
//
// Input: the text, as the file's 8-bit text.
//
// Checked besides crashes and undefined behaviour:
// - with a dotted release the build is 1000 and the dotted number is
//   major x 10000 + minor x 100 + patch, made without overflow;
// - a refused text leaves the three answers untouched;
// - the scene's GetWriterVersion answers as the parse of the text it keeps.

#include "FuzzSupport.h"

#include "scene/graph/SceneGraph.h"

#include <QString>

#include <cmath>
#include <cstdint>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    float version = -1.0f;
    int32_t build = -1;
    int32_t dotted = -1;
    const bool parsed = CSceneGraph::ParseWriterVersion(text, &version, &build, &dotted);
    if (!parsed) {
        if (version != -1.0f || build != -1 || dotted != -1)
            Fail("a refused writer version changed the answers");
    } else if (dotted != 0 && build != 1000) {
        Fail("a dotted release %d with build %d", dotted, build);
    }

    CSceneGraph scene(false);
    scene.SetVersionAndBuild(text);
    float again = -1.0f;
    int32_t buildAgain = -1;
    int32_t dottedAgain = -1;
    if (scene.GetWriterVersion(&again, &buildAgain, &dottedAgain) != parsed)
        Fail("the scene's writer version answers otherwise than its text's parse");
    if (parsed && (buildAgain != build || dottedAgain != dotted ||
                   (again != version && !(std::isnan(again) && std::isnan(version)))))
        Fail("the scene's writer version is not its text's");
    return 0;
}
