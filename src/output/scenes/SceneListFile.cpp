#include "output/scenes/SceneListFile.h"

#include "platform/archive/Archive.h"
#include "platform/archive/Exception.h"
#include "platform/archive/MemFile.h"
#include "platform/registry/AtomicFile.h"

#include <QFile>

#include <span>

namespace orvia {

namespace {

// The largest scene-list file read (a list names message files: a few
// thousand paths at most).
constexpr qint64 kMaxFileBytes = 64ll * 1024 * 1024;

void SetError(std::string* error, const std::string& text)
{
    if (error) {
        *error = text;
    }
}

} // namespace

std::vector<uint8_t> SceneListFile::Encode(const QStringList& paths)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << kVersion << kMagic << static_cast<uint32_t>(paths.size());
        for (const QString& path : paths) {
            ar << path;
        }
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

std::optional<QStringList> SceneListFile::Decode(const std::vector<uint8_t>& bytes, std::string* error)
{
    try {
        CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&file, CArchive::load);
        uint16_t version = 0;
        uint16_t magic = 0;
        uint32_t count = 0;
        if (bytes.size() < 8) {
            SetError(error, "the file is too short for a scene list");
            return std::nullopt;
        }
        ar >> version >> magic;
        if (magic != kMagic) {
            SetError(error, "the file is not a scene list (wrong magic)");
            return std::nullopt;
        }
        ar >> count;
        // Every stored text takes at least one byte (its length).
        const uint64_t left = bytes.size() - 8;
        if (count > left) {
            SetError(error, "the scene list names more paths than the file holds");
            return std::nullopt;
        }
        QStringList paths;
        paths.reserve(static_cast<qsizetype>(count));
        for (uint32_t i = 0; i < count; ++i) {
            QString path;
            ar >> path;
            paths.push_back(path);
        }
        return paths;
    } catch (const CException& e) {
        SetError(error, "the scene list is damaged: " + e.GetErrorMessage().toStdString());
        return std::nullopt;
    }
}

bool SceneListFile::Write(const QString& path, const QStringList& paths, std::string* error)
{
    const std::vector<uint8_t> bytes = Encode(paths);
    return AtomicFile::Write(path.toStdString(),
                             std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::optional<QStringList> SceneListFile::Read(const QString& path, std::string* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, "cannot open the scene list: " + file.errorString().toStdString());
        return std::nullopt;
    }
    if (file.size() > kMaxFileBytes) {
        SetError(error, "the scene list is too large");
        return std::nullopt;
    }
    const QByteArray data = file.read(kMaxFileBytes + 1);
    if (data.size() > kMaxFileBytes) {
        SetError(error, "the scene list is too large");
        return std::nullopt;
    }
    return Decode(std::vector<uint8_t>(data.begin(), data.end()), error);
}

} // namespace orvia
