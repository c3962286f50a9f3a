#pragma once

// Helpers of the mesh primitive tests: a small Wavefront cube with its
// material library written to a temporary folder, a primitive's stored
// form in and out, and the prompts the loading showed.

#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/stream/StreamTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace orvia::test::mesh {

using stream::Bytes;

// A unit cube: the faces towards +x, +y and +z in group "lit" with the
// red material, the others in group "shade" with the blue one.
inline const std::string kCubeObj =
    "mtllib cube.mtl\n"
    "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
    "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
    "g lit\nusemtl red\n"
    "f 2 3 7 6\nf 4 8 7 3\nf 5 6 7 8\n"
    "g shade\nusemtl blue\n"
    "f 1 5 8 4\nf 1 2 6 5\nf 1 4 3 2\n";
inline const std::string kCubeMtl =
    "newmtl red\nKd 0.9 0.1 0.1\nKa 0.2 0.0 0.0\n"
    "newmtl blue\nKd 0.1 0.2 0.9\nKa 0.0 0.0 0.2\n";

class MeshFolder
{
public:
    QString Write(const QString& name, const std::string& text) const
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    QString WriteCube() const
    {
        Write(QStringLiteral("cube.mtl"), kCubeMtl);
        return Write(QStringLiteral("cube.obj"), kCubeObj);
    }
    QString Path(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

inline Bytes StorePrimitive(CPrimitive& primitive)
{
    return stream::Store([&primitive](CArchive& ar) { primitive.Serialize(ar); });
}

// The archive's exception cause, or -1 when the primitive loads.
inline int LoadPrimitive(CPrimitive& primitive, const Bytes& bytes)
{
    return stream::Load(bytes, [&primitive](CArchive& ar) { primitive.Serialize(ar); });
}

inline std::vector<QString> PromptTexts(const PromptCollector& prompts)
{
    std::vector<QString> texts;
    for (const auto& record : prompts.Records())
        texts.push_back(record.text);
    return texts;
}

} // namespace orvia::test::mesh
