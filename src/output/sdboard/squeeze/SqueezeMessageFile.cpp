#include "output/sdboard/squeeze/SqueezeMessageFile.h"

#include "output/sdboard/squeeze/SqueezeFiles.h"
#include "platform/registry/SaveFileCommit.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <memory>

namespace orvia {

namespace {

struct SqueezeFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using SqueezeFilePtr = std::unique_ptr<std::FILE, SqueezeFileCloser>;

} // namespace

bool CSqueezeMessageFile::Save(const std::string& path, std::span<SqueezeSettings, kSqueezeCells> settings,
                               std::span<SqueezeGraphic* const, kSqueezeSlots> graphics)
{
    QByteArray bytes;
    const uint32_t marker = kMarkerWord;
    bytes.append(reinterpret_cast<const char*>(&marker), sizeof marker);
    for (SqueezeSettings& record : settings) {
        CSqueezeFiles::ClearReserved(record);
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    for (SqueezeGraphic* graphic : graphics) {
        CSqueezeFiles::ClearReserved(*graphic);
        bytes.append(reinterpret_cast<const char*>(graphic), sizeof *graphic);
    }
    // Written whole or not at all: a failed save keeps the old file.
    return SaveWhole(QString::fromStdString(path), bytes);
}

int32_t CSqueezeMessageFile::Load(const std::string& path, std::span<SqueezeSettings, kSqueezeCells> settings,
                                  std::span<SqueezeGraphic* const, kSqueezeSlots> graphics,
                                  const std::function<void(int32_t board, int32_t slot)>& settingsRead,
                                  const std::function<void(int32_t slot)>& graphicRead)
{
    std::FILE* raw = std::fopen(path.c_str(), "rbe");
    if (!raw)
        return kNotLoaded;
    SqueezeFilePtr file(raw);
    uint32_t marker = 0;
    if (std::fread(&marker, sizeof marker, 1, file.get()) != 1)
        return kNotLoaded;
    // Each record is read whole before it replaces the caller's, so a file
    // cut inside a record leaves that record as it was.
    for (int32_t board = 0; board < kSqueezeBoards; ++board)
        for (int32_t slot = 0; slot < kSqueezeSlots; ++slot) {
            SqueezeSettings record{};
            if (std::fread(&record, sizeof record, 1, file.get()) != 1)
                return kNotLoaded;
            settings[static_cast<size_t>(SqueezeCell(board, slot))] = record;
            if (settingsRead)
                settingsRead(board, slot);
        }
    const auto graphic = std::make_unique<SqueezeGraphic>();
    for (int32_t slot = 0; slot < kSqueezeSlots; ++slot) {
        if (std::fread(graphic.get(), sizeof *graphic, 1, file.get()) != 1)
            return kNotLoaded;
        std::memcpy(graphics[static_cast<size_t>(slot)], graphic.get(), sizeof *graphic);
        if (graphicRead)
            graphicRead(slot);
    }
    return kLoaded;
}

} // namespace orvia
