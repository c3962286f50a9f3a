#pragma once

// Helpers of the stored-record tests: byte vectors in and out of archives,
// little-endian patching, and the cause of an archive exception.

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/TempDir.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace orvia::test::stream {

using Bytes = std::vector<uint8_t>;

// What `store` writes into a storing archive.
inline Bytes Store(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return Bytes(data.begin(), data.end());
}

// Runs `load` over the bytes; the archive's exception cause, or -1 when it loads.
inline int Load(const Bytes& bytes, const std::function<void(CArchive&)>& load)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        load(ar);
        return -1;
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
}

inline void Put32(Bytes& bytes, std::size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes.at(offset + static_cast<std::size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
    }
}

inline void Append32(Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The bytes of a fixture under tests/data/scene/stream (empty when missing).
inline Bytes Fixture(const std::string& name)
{
    std::ifstream in(orvia::test::testDataDir() + "/scene/stream/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a fixture anew (ORVIA_UPDATE_REFERENCES=1 runs).
inline void WriteFixture(const std::string& name, const Bytes& bytes)
{
    std::ofstream out(orvia::test::testDataDir() + "/scene/stream/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Sections that write a marker for the texture pool, have no rules manager,
// and note the document's progress texts and thumbnail requests.
class MarkerSections : public orvia::ISceneStreamSections
{
public:
    static constexpr uint32_t kTextureMarker = 0xAABBCCDD;
    void SerializeTextures(CSceneGraph&, CArchive& ar, int32_t flag) override
    {
        lastTextureFlag = flag;
        if (ar.IsStoring()) {
            ar << kTextureMarker;
            return;
        }
        uint32_t marker = 0;
        ar >> marker;
        if (marker != kTextureMarker) {
            throw CArchiveException(CArchiveException::badSchema);
        }
    }
    bool HasBackgroundImage(CSceneGraph&) override { return false; }
    void SerializeBackground(CSceneGraph&, CArchive&) override { throw CArchiveException(CArchiveException::badSchema); }
    bool SerializeTransitionRules(CSceneGraph&, CArchive&) override { return false; }
    bool RenderThumbnail(CSceneGraph&, std::vector<uint8_t>& pixels) override
    {
        pixels.at(0) = 0x7F;
        return true;
    }
    void SetProgress(CSceneGraph&, Progress which, const QString& text) override
    {
        if (which == Progress::CurrentItem) {
            currentItem = text;
        }
    }
    void SetSerializing(CSceneGraph&, bool on) override { serializing = on; }

    int32_t lastTextureFlag = -1;
    QString currentItem;
    bool serializing = false;
};

} // namespace orvia::test::stream
