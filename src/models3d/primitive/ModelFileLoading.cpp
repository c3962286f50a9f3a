#include "models3d/primitive/ModelFileLoading.h"

#include "models3d/primitive/ModelFileAccess.h"
#include "models3d/primitive/StudioPrimitive.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Exception.h"
#include "platform/archive/MemFile.h"
#include "platform/registry/SaveFileCommit.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QSaveFile>

#include <span>
#include <string>

namespace orvia {

std::unique_ptr<C3DObjectPrimitive> LoadModelFile(const QString& path, bool triangleStrip, bool skipFixups)
{
    std::unique_ptr<C3DObjectPrimitive> primitive;
    if (HasModelExtension(path, ".obj"))
        primitive = std::make_unique<CWavefrontPrimitive>(path, triangleStrip);
    else if (HasModelExtension(path, ".3ds") || HasModelExtension(path, ".prj"))
        primitive = std::make_unique<C3DStudioPrimitive>(path, false, triangleStrip);
    else if (HasModelExtension(path, ".3do"))
        primitive = Load3DOFile(path, triangleStrip, skipFixups);
    if (!primitive || !primitive->IsLoaded())
        return nullptr;
    return primitive;
}

std::unique_ptr<C3DObjectPrimitive> Read3DOBytes(std::span<const uint8_t> bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<C3DObjectPrimitive> primitive;
    try {
        int32_t typeId = 0;
        ar >> typeId;
        if (typeId == ptype::WavefrontObject)
            primitive = std::make_unique<CWavefrontPrimitive>();
        else if (typeId == ptype::StudioObject)
            primitive = std::make_unique<C3DStudioPrimitive>();
        else
            return nullptr;
        primitive->Serialize(ar);
    } catch (const CException&) {
        return nullptr;
    }
    return primitive;
}

std::unique_ptr<C3DObjectPrimitive> Load3DOFile(const QString& path, bool triangleStrip, bool skipFixups)
{
    std::string bytes;
    if (!ReadModelFileBytes(path, &bytes))
        return nullptr;
    std::unique_ptr<C3DObjectPrimitive> primitive =
        Read3DOBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!primitive)
        return nullptr;
    if (!skipFixups) {
        if (primitive->GetModelPathMember().isEmpty())
            primitive->SetModelPathMember(path);
        // The buffer made when the object is first drawn strips its groups.
        if (triangleStrip && !primitive->GetTriangleStrip())
            primitive->SetTriangleStrip(true);
    }
    return primitive;
}

bool Save3DOFile(const QString& path, C3DObjectPrimitive& primitive, QString* error)
{
    constexpr std::size_t k3DOArchiveBuffer = 4096;
    CMemFile bytes;
    try {
        CArchive ar(&bytes, CArchive::store, k3DOArchiveBuffer);
        ar << static_cast<uint32_t>(primitive.GetTypeId());
        primitive.Serialize(ar);
        ar.Close();
    } catch (const CException&) {
        if (error)
            *error = QStringLiteral("the object could not be stored");
        return false;
    }
    QSaveFile file(path);
    const std::span<const uint8_t> data = bytes.GetData();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<qint64>(data.size())) !=
            static_cast<qint64>(data.size()) ||
        !orvia::CommitWhole(file)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace orvia
