#pragma once

// Helpers of the text window tests: a host with a chosen output width and
// pixel aspect, record bytes of a window and of its parts, and a builder of
// little-endian fields.

#include "platform/services/ServiceSlot.h"
#include "text/ports/LegacyFontTable.h"
#include "text/ports/TextWindowHost.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class CWindow2D;

namespace orvia::test {

using Bytes = std::vector<uint8_t>;

// A legacy font table in memory.
class FakeLegacyFontTable : public ILegacyFontTable
{
public:
    void SetFont(int32_t index, const QString& name) override { names[static_cast<size_t>(index)] = name; }
    QString FontName(int32_t index) const override { return names[static_cast<size_t>(index)]; }
    std::array<uint32_t, kPaletteSize>& Palette() override { return palette; }
    void NotifyWindows() override { ++notified; }
    void SetLoaded(bool on) override { loaded = on; }

    std::array<QString, kFontCount> names;
    std::array<uint32_t, kPaletteSize> palette{};
    int notified = 0;
    bool loaded = false;
};

// Installed for the lifetime of the object; the one before comes back after.
class ScopedHost : public ITextWindowHost
{
public:
    explicit ScopedHost(int32_t outputWidth = 720, double pixelAspect = 1.0);
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

    int32_t OutputWidth(const CPrimitive&) const override { return outputWidth; }
    double PixelAspect(const CPrimitive*) const override { return pixelAspect; }
    // Scenes of the tests never play.
    bool IsScenePlaying(const CPrimitive&) const override { return false; }
    ILegacyFontTable* LegacyFontTable() const override { return fontTable; }
    bool FindCatalogueFont(const QString& name, bool byHotKey, LOGFONTA* font, EFFPAR* effects) const override;
    ITextLayoutView* LayoutView(const CPrimitive&) const override { return layoutView; }
    QString SceneFileName(const CPrimitive&) const override { return sceneFileName; }
    bool SaveRange(const CPrimitive&, int32_t* first, int32_t* last) const override
    {
        if (!hasSaveRange)
            return false;
        *first = saveFirst;
        *last = saveLast;
        return true;
    }

    int32_t outputWidth;
    double pixelAspect;
    ILegacyFontTable* fontTable = nullptr;
    ITextLayoutView* layoutView = nullptr;
    QString sceneFileName;
    // The document's save range (none: no document).
    bool hasSaveRange = false;
    int32_t saveFirst = -1;
    int32_t saveLast = -1;
    // The catalogue: hot-key or face name -> font (face colour in `colour`).
    struct CatalogueFont
    {
        QString name;
        bool hotKey = true;
        LOGFONTA font;
        uint32_t colour = 0xFFFFFF;
    };
    std::vector<CatalogueFont> catalogue;
    mutable std::vector<QString> lookups;

private:
    ScopedService<ITextWindowHost> m_service;
};

// The stored record of a window, of its base primitive part alone, and of
// its engine window alone.
Bytes StoreRecord(CWindow2D& window);
Bytes StoreBase(CWindow2D& window);
Bytes StoreEngine(CWindow2D& window);
// Loads a record into a window; exceptions pass. With a schema, the archive
// holds it as the current object schema (as the scene stream sets it).
void LoadRecord(CWindow2D& window, const Bytes& bytes, uint32_t schema = 0xFFFFFFFFu);

// Little-endian writer of documented fields.
class Builder
{
public:
    Bytes bytes;

    template <class T>
    Builder& Put(T value)
    {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return *this;
    }
    Builder& Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return Put(l).Put(t).Put(r).Put(b); }
    // A narrow archive string (one-byte length prefix).
    Builder& Narrow(const std::string& text);
    Builder& Append(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

Bytes ReadDataFile(const std::string& relative);

// Gives the window the text "AB" and places its two 20 x 20 characters so
// that their boxes span x 0..width and y 0..height (checks fail the test).
void TextSpanning(CWindow2D& window, int32_t width, int32_t height);

// Unregisters the test's GL objects and makes the process's default GL the
// thread's current one again. A GL object that is destroyed is forgotten by
// GL() itself, so this only returns the thread to its first state early.
void ReleaseTestGL();

} // namespace orvia::test
