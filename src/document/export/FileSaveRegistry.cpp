#include "document/export/FileSaveRegistry.h"

#include "document/export/AnimationSaveParams.h"
#include "platform/registry/RegistryStore.h"

#include <QFile>
#include <QFileInfo>

#include <array>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvia {

namespace {

const QString kFileSaveKeyName = QStringLiteral("FileSave");
constexpr const char* kFileSaveLockName = "FileSaveRegistry.lock";
constexpr const char* kFollowActivationValue = "FollowActivation";

struct FileSaveValue
{
    const char* name;
    uint32_t option;
};
// The eight values, in the order a new key gets them.
constexpr std::array<FileSaveValue, 8> kFileSaveValues{{
    {"Matte", AnimationSaveParams::kMatte},
    {"SaveAlpha", AnimationSaveParams::kSaveAlpha},
    {"InvertAlpha", AnimationSaveParams::kInvertAlpha},
    {"FieldRender", AnimationSaveParams::kFieldRender},
    {"InvertFields", AnimationSaveParams::kInvertFields},
    {"ShapeVideo", AnimationSaveParams::kShapeVideo},
    {"UseSaveTitle", AnimationSaveParams::kClipToSafeTitle},
    {kFollowActivationValue, 0},
}};

// Holds the "FileSaveRegistry" lock for its life (no lock when the folder
// of the settings file cannot hold the lock file: the store itself still
// serialises its own writes).
class FileSaveLock
{
public:
    FileSaveLock()
    {
        const QString folder = QFileInfo(QString::fromStdString(orvia::ServiceOrDefault<CRegistryStore>().FilePath())).absolutePath();
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(kFileSaveLockName));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~FileSaveLock()
    {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    FileSaveLock(const FileSaveLock&) = delete;
    FileSaveLock& operator=(const FileSaveLock&) = delete;

private:
    int m_fd = -1;
};

void EnsureFileSaveKey(CRegistryStore& registry)
{
    if (registry.KeyExists(kFileSaveKeyName))
        return;
    registry.CreateKey(kFileSaveKeyName);
    for (const FileSaveValue& value : kFileSaveValues)
        registry.SetBinary(kFileSaveKeyName, QString::fromLatin1(value.name), {0});
}

bool FileSaveValueOn(const CRegistryStore& registry, const char* name)
{
    const auto bytes = registry.GetBinary(kFileSaveKeyName, QString::fromLatin1(name));
    return bytes && bytes->size() == 1 && bytes->front() == 1;
}

void WriteFileSaveValue(CRegistryStore& registry, const char* name, int value)
{
    if (value != -1)
        registry.SetBinary(kFileSaveKeyName, QString::fromLatin1(name), {static_cast<uint8_t>(value != 0 ? 1 : 0)});
}

} // namespace

uint32_t CFileSaveRegistry::ReadFileSaveSettings()
{
    FileSaveLock lock;
    CRegistryStore& registry = orvia::ServiceOrDefault<CRegistryStore>();
    EnsureFileSaveKey(registry);
    uint32_t options = 0;
    for (const FileSaveValue& value : kFileSaveValues) {
        if (value.option != 0 && FileSaveValueOn(registry, value.name))
            options |= value.option;
    }
    return options;
}

uint32_t CFileSaveRegistry::ReadFollowActivation()
{
    FileSaveLock lock;
    CRegistryStore& registry = orvia::ServiceOrDefault<CRegistryStore>();
    EnsureFileSaveKey(registry);
    return FileSaveValueOn(registry, kFollowActivationValue) ? AnimationSaveParams::kFollowActivation : 0;
}

void CFileSaveRegistry::WriteFileSaveSettings(int matte, int saveAlpha, int invertAlpha, int fieldRender,
                                              int invertFields, int shapeVideo, int clipToSafeTitle,
                                              int followActivation)
{
    FileSaveLock lock;
    CRegistryStore& registry = orvia::ServiceOrDefault<CRegistryStore>();
    EnsureFileSaveKey(registry);
    if (saveAlpha != -1) {
        WriteFileSaveValue(registry, "Matte", matte);
        WriteFileSaveValue(registry, "SaveAlpha", saveAlpha);
    }
    WriteFileSaveValue(registry, "InvertAlpha", invertAlpha);
    WriteFileSaveValue(registry, "FieldRender", fieldRender);
    WriteFileSaveValue(registry, "InvertFields", invertFields);
    WriteFileSaveValue(registry, "ShapeVideo", shapeVideo);
    WriteFileSaveValue(registry, "UseSaveTitle", clipToSafeTitle);
    WriteFileSaveValue(registry, kFollowActivationValue, followActivation);
}

} // namespace orvia
