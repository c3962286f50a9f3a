#pragma once

// BitmapFontRecord: an RGB bitmap font, a font whose characters are image
// files. It has an id (the browser database's), a name, the data source it
// was read from, and 256 character slots: slot n holds the path of the image
// for character code n (at most 259 bytes) or nothing.
//
// Fonts are shared: effect parameters (EFFPAR) hold them through shared
// pointers and count themselves in the share count. The process keeps a map of
// the loaded fonts by name (SetMapping, FindMapping, GetBitmapFont), guarded
// by its own lock; a record itself is not locked: it is filled by one thread
// before it is shared and read afterwards.

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CArchive;

class BitmapFontRecord
{
public:
    static constexpr int kCharCount = 256;
    static constexpr size_t kPathSize = 260;   // bytes of a path buffer, NUL included

    BitmapFontRecord();
    BitmapFontRecord(const BitmapFontRecord& other);
    // Copies the id, name, source and every slot; the share count stays.
    BitmapFontRecord& operator=(const BitmapFontRecord& other);
    ~BitmapFontRecord();

    int32_t ID() const { return m_nID; }
    void SetID(int32_t id) { m_nID = id; }
    const QString& FontName() const { return m_strName; }
    void FontName(const QString& name) { m_strName = name; }

    // The data source and id the font was read from.
    void Source(const std::string& dataSource, int32_t id);
    const std::string& DataSource() const { return m_strDataSource; }
    // Same data source (ignoring letter case) and same id.
    bool SameSource(const BitmapFontRecord& other) const;
    // Whether the font's name is `name`, ignoring letter case and white space
    // at both ends.
    bool NameMatch(const QString& name) const;

    // The image path of a character code, or null when the slot is empty or
    // the code is outside 0-255.
    const char* PathAndFile(int32_t code) const;
    // Fills slot `code` (the path is cut to 259 bytes); an empty path empties
    // the slot. False for a code outside 0-255.
    bool SetPathAndFile(int32_t code, const std::string& path);
    // Number of slots with an image.
    int32_t CharCount() const;
    // Empties every slot.
    void ClearCharMap();

    // Characters of a slot may be switched off one by one, or all at once.
    bool IsCharEnabled(int32_t code) const;
    void EnableChar(int32_t code, bool on);
    bool EnableAll() const { return m_bEnableAll; }
    void SetEnableAll(bool on) { m_bEnableAll = on; }
    // The enable-all state as it was at the last SaveEnableAll.
    bool SavedEnableAll() const { return m_bSavedEnableAll; }

    int32_t IncrementShareCount() { return ++m_nShareCount; }
    int32_t DecrementShareCount() { return --m_nShareCount; }
    int32_t ShareCount() const { return m_nShareCount.load(); }

    // The record's own archive form (docs/formats/text-engine.md): version,
    // id, name, data source, enable-all, then the filled slots.
    void Serialize(CArchive& ar);

    // The process-wide map of loaded fonts.
    // Registers `font` under its name (a font of the same name is replaced).
    static void SetMapping(const std::shared_ptr<BitmapFontRecord>& font);
    static std::shared_ptr<BitmapFontRecord> FindMapping(const QString& name);
    // The mapped font of that name; when there is none and `create` is set, a
    // new empty font of that name is made and mapped.
    static std::shared_ptr<BitmapFontRecord> GetBitmapFont(const QString& name, bool create);
    // Drops a font from the map (by identity).
    static void RemoveMapping(const BitmapFontRecord* font);
    // Every mapped font.
    static std::vector<std::shared_ptr<BitmapFontRecord>> m_bitmapMap();
    static size_t m_mapSize();
    // Remembers the enable-all state of every mapped font (before a store).
    static void SaveEnableAll();

private:
    struct Slot
    {
        std::string path;   // empty: no image
        uint8_t code = 0;
        bool enabled = true;
    };

    int32_t m_nID = 0;
    QString m_strName;
    std::string m_strDataSource;
    std::array<Slot, kCharCount> m_slots;
    bool m_bEnableAll = true;
    bool m_bSavedEnableAll = true;
    std::atomic<int32_t> m_nShareCount{0};
};
