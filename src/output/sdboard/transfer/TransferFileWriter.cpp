#include "output/sdboard/transfer/TransferFileWriter.h"

#include <algorithm>
#include <cmath>

namespace orvia {

namespace {

constexpr int32_t kTransferNoRow = -5;

// A 32-bit word, least significant byte first.
bool PutTransferWord(std::FILE* file, uint32_t word)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                    static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
    return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}

bool PutTransferInt(std::FILE* file, int32_t value)
{
    return PutTransferWord(file, static_cast<uint32_t>(value));
}

} // namespace

CTransferFileWriter::CTransferFileWriter(double scale, int32_t origin) : m_scale(scale), m_origin(origin) {}

CTransferFileWriter::~CTransferFileWriter()
{
    Close();
}

bool CTransferFileWriter::Open(const Paths& paths)
{
    Close();
    m_glyphFile = std::fopen(paths.glyphs.c_str(), "wb");
    m_indexFile = std::fopen(paths.index.c_str(), "wb");
    m_layoutFile = std::fopen(paths.layout.c_str(), "wb");
    if (!m_glyphFile || !m_indexFile || !m_layoutFile) {
        Close();
        return false;
    }
    for (std::FILE* file : {m_glyphFile, m_indexFile, m_layoutFile})
        m_writeFailed |= !PutTransferWord(file, kFormatWord);
    m_glyphBytes = sizeof(uint32_t);
    m_glyphs.clear();
    m_placements.clear();
    m_row = kTransferNoRow;
    return true;
}

void CTransferFileWriter::WritePlace(const TransferWindowPlace& place)
{
    if (!m_layoutFile)
        return;
    for (int32_t value : {place.left, place.line, place.width, place.height})
        m_writeFailed |= !PutTransferInt(m_layoutFile, value);
}

void CTransferFileWriter::Place(const TransferElement& element)
{
    if (!m_layoutFile)
        return;
    if (element.row != m_row) {
        if (!m_placements.empty())
            WriteRow();
        m_row = element.row;
        m_placements.clear();
        m_rowHeight = -1;
        m_rowTop = element.top;
    }
    const uint32_t id = GlyphIdFor(element);
    const int32_t x = static_cast<int32_t>(std::nearbyint(element.x * m_scale)) + m_origin;
    m_placements.push_back({element.edge ? id | kEdgeBit : id, x, element.y, element.width});
    if (element.top < m_rowTop)
        m_rowTop = element.top;
    if (element.height > m_rowHeight)
        m_rowHeight = element.height;
}

uint32_t CTransferFileWriter::GlyphIdFor(const TransferElement& element)
{
    for (const UniqueGlyph& glyph : m_glyphs) {
        if (glyph.key == element.key && glyph.font == element.font && glyph.style == element.style)
            return glyph.id;
    }
    const uint32_t id = static_cast<uint32_t>(m_glyphs.size());
    m_glyphs.push_back({id, element.key, element.style, element.font, element.width});
    m_writeFailed |= !PutTransferWord(m_indexFile, m_glyphBytes);
    WriteGlyph(element.makeGlyph ? element.makeGlyph() : TransferGlyph{});
    return id;
}

void CTransferFileWriter::WriteGlyph(const TransferGlyph& glyph)
{
    const int32_t height = glyph.width > 0 && glyph.height > 0 ? glyph.height : 0;
    const int32_t width = height > 0 ? glyph.width : 0;
    m_writeFailed |= !PutTransferInt(m_glyphFile, height);
    m_writeFailed |= !PutTransferInt(m_glyphFile, width);
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (bytes > 0) {
        // A glyph whose pixels could not be made is written clear, as large
        // as its header says, so the index stays right for the glyphs after it.
        std::vector<uint8_t> clear;
        const uint8_t* pixels = glyph.rgba.data();
        if (glyph.rgba.size() < bytes) {
            clear.assign(bytes, 0);
            pixels = clear.data();
        }
        m_writeFailed |= std::fwrite(pixels, 1, bytes, m_glyphFile) != bytes;
    }
    m_glyphBytes += static_cast<uint32_t>(2 * sizeof(uint32_t) + bytes);
}

void CTransferFileWriter::WriteRow()
{
    m_writeFailed |= !PutTransferInt(m_layoutFile, m_rowTop);
    m_writeFailed |= !PutTransferInt(m_layoutFile, m_rowHeight);
    m_writeFailed |= !PutTransferWord(m_layoutFile, static_cast<uint32_t>(m_placements.size()));
    for (const Placement& placement : m_placements) {
        m_writeFailed |= !PutTransferWord(m_layoutFile, placement.id);
        m_writeFailed |= !PutTransferInt(m_layoutFile, placement.x);
        m_writeFailed |= !PutTransferInt(m_layoutFile, placement.y);
    }
    m_placements.clear();
}

bool CTransferFileWriter::Finish()
{
    if (!m_layoutFile)
        return false;
    if (!m_placements.empty())
        WriteRow();
    Close();
    return !m_writeFailed;
}

void CTransferFileWriter::Close()
{
    for (std::FILE** file : {&m_glyphFile, &m_indexFile, &m_layoutFile}) {
        if (*file) {
            m_writeFailed |= std::fclose(*file) != 0;
            *file = nullptr;
        }
    }
}

bool TransferPauses::AddKey(int32_t frame, double enabled, double type, double timeout)
{
    // A value that is not a number counts as on.
    if (entries.size() >= kMaxEntries || enabled == 0.0)
        return false;
    const bool timed = type == 2.0 || type == 3.0;
    entries.push_back({frame, static_cast<int32_t>(std::nearbyint(type)),
                       timed ? static_cast<int32_t>(std::nearbyint(timeout)) : 0});
    return true;
}

bool CTransferFileWriter::WritePauseFile(const std::string& path, const TransferPauses& pauses)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const size_t count = std::min(pauses.entries.size(), TransferPauses::kMaxEntries);
    bool written = PutTransferWord(file, kFormatWord);
    for (int32_t value : {pauses.enabled, pauses.type, pauses.timeout})
        written &= PutTransferInt(file, value);
    written &= PutTransferWord(file, static_cast<uint32_t>(count));
    written &= PutTransferInt(file, pauses.frames);
    written &= PutTransferInt(file, pauses.extentHeight);
    for (size_t i = 0; i < count; ++i) {
        const TransferPauses::Entry& entry = pauses.entries[i];
        for (int32_t value : {entry.frame, entry.type, entry.timeout})
            written &= PutTransferInt(file, value);
    }
    written &= std::fclose(file) == 0;
    return written;
}

} // namespace orvia
