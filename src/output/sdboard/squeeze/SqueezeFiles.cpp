#include "output/sdboard/squeeze/SqueezeFiles.h"

#include "platform/registry/SaveFileCommit.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr const char* kSqueezeSettingsOpenError =
    "Cannot open Squeezeback Initialization file: %s \n File May Be Read Only.";
constexpr const char* kSqueezeGraphicsOpenError =
    "Cannot open Squeezeback Graphics Initialization file: %s \n File May Be Read Only.";
constexpr const char* kSqueezeSettingsWriteError = "Cannot write Squeezeback Initialization file: %s";
constexpr const char* kSqueezeGraphicsWriteError = "Cannot write Squeezeback Graphics Initialization file: %s";
constexpr int64_t kSqueezeVersionBytes = 4;

void SetSqueezeFileError(std::string* error, const char* format, const std::string& path)
{
    if (!error)
        return;
    std::string text = format;
    const size_t at = text.find("%s");
    text.replace(at, 2, path);
    *error = text;
}

// Reads exactly `size` bytes at `offset`; false when the file ends first.
bool ReadSqueezeBytes(int fd, void* into, size_t size, int64_t offset)
{
    auto* bytes = static_cast<uint8_t*>(into);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool SqueezeVersionAccepted(int fd)
{
    uint32_t version = 0;
    return ReadSqueezeBytes(fd, &version, sizeof version, 0) &&
           (version & CSqueezeFiles::kVersionFamilyMask) == CSqueezeFiles::kVersionFamily;
}

// Reads one record of `size` bytes whose first word must be `size`; an
// all-zero record when the version, the size word or the file's length say
// otherwise.
template <typename Record>
void ReadSqueezeRecord(int fd, Record& record, int64_t offset)
{
    if (!SqueezeVersionAccepted(fd) || !ReadSqueezeBytes(fd, &record, sizeof record, offset) ||
        record.size != sizeof record)
        std::memset(&record, 0, sizeof record);
}

// The file with the record in its place goes to disk whole (a temporary
// file renamed over it): a write that fails part way (a full disk, the
// program killed) leaves the file as it was, every record readable. A file
// shorter than the record's end grows with zeros, as the records after its
// end read.
template <typename Record>
bool WriteSqueezeRecord(const std::string& path, Record& record, int64_t offset, const char* writeError,
                        std::string* error)
{
    const QString name = QString::fromStdString(path);
    QByteArray bytes;
    const QFileInfo info(name);
    if (info.exists()) {
        QFile file(name);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
            SetSqueezeFileError(error, writeError, path);
            return false;
        }
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            SetSqueezeFileError(error, writeError, path);
            return false;
        }
    }
    CSqueezeFiles::ClearReserved(record);
    record.size = sizeof record;
    const uint32_t version = CSqueezeFiles::kVersionWord;
    const qsizetype end = static_cast<qsizetype>(offset) + static_cast<qsizetype>(sizeof record);
    if (bytes.size() < end)
        bytes.append(end - bytes.size(), '\0');
    std::memcpy(bytes.data(), &version, sizeof version);
    std::memcpy(bytes.data() + offset, &record, sizeof record);
    if (!SaveWhole(name, bytes)) {
        SetSqueezeFileError(error, writeError, path);
        return false;
    }
    return true;
}

bool SqueezeCellValid(int32_t board, int32_t slot)
{
    return board >= 0 && board < kSqueezeBoards && slot >= 0 && slot < kSqueezeSlots;
}

} // namespace

std::string CSqueezeFiles::PathIn(const std::string& messageFolder, const char* fileName)
{
    std::string path = messageFolder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + fileName;
}

int64_t CSqueezeFiles::SettingsOffset(int32_t board, int32_t slot)
{
    return kSqueezeVersionBytes + static_cast<int64_t>(SqueezeCell(board, slot)) * kSqueezeSettingsSize;
}

int64_t CSqueezeFiles::GraphicOffset(int32_t slot)
{
    return kSqueezeVersionBytes + static_cast<int64_t>(slot) * kSqueezeGraphicSize;
}

void CSqueezeFiles::ClearReserved(SqueezeSettings& record)
{
    std::memset(record.reserved, 0, sizeof record.reserved);
}

void CSqueezeFiles::ClearReserved(SqueezeGraphic& record)
{
    std::memset(record.reserved, 0, sizeof record.reserved);
}

bool CSqueezeFiles::ReadSettings(const std::string& path, int32_t board, int32_t slot, SqueezeSettings& record,
                                 std::string* error)
{
    if (!SqueezeCellValid(board, slot))
        return false;
    // Opened read-only: reading needs no write access, so a write-protected
    // working set still plays.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetSqueezeFileError(error, kSqueezeSettingsOpenError, path);
        return false;
    }
    ReadSqueezeRecord(fd, record, SettingsOffset(board, slot));
    ClearReserved(record);
    ::close(fd);
    return true;
}

bool CSqueezeFiles::ReadGraphic(const std::string& path, int32_t slot, SqueezeGraphic& record, std::string* error)
{
    if (!SqueezeCellValid(0, slot))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetSqueezeFileError(error, kSqueezeGraphicsOpenError, path);
        return false;
    }
    ReadSqueezeRecord(fd, record, GraphicOffset(slot));
    ::close(fd);
    return true;
}

bool CSqueezeFiles::WriteSettings(const std::string& path, int32_t board, int32_t slot, SqueezeSettings& record,
                                  std::string* error)
{
    if (!SqueezeCellValid(board, slot))
        return false;
    return WriteSqueezeRecord(path, record, SettingsOffset(board, slot), kSqueezeSettingsWriteError, error);
}

bool CSqueezeFiles::WriteGraphic(const std::string& path, int32_t slot, SqueezeGraphic& record, std::string* error)
{
    if (!SqueezeCellValid(0, slot))
        return false;
    return WriteSqueezeRecord(path, record, GraphicOffset(slot), kSqueezeGraphicsWriteError, error);
}

} // namespace orvia
