#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include "platform/archive/Archive.h"


#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

constexpr uint32_t kFontRecordVersion = 1;

// The process's map of loaded bitmap fonts.
struct FontMap
{
    std::mutex lock;   // guards fonts
    std::vector<std::shared_ptr<BitmapFontRecord>> fonts;
};

FontMap& Map()
{
    static FontMap* map = new FontMap;   // never destroyed: threads may use it while the process ends
    return *map;
}

bool ValidCode(int32_t code)
{
    return code >= 0 && code < BitmapFontRecord::kCharCount;
}

} // namespace

BitmapFontRecord::BitmapFontRecord() = default;

BitmapFontRecord::BitmapFontRecord(const BitmapFontRecord& other)
{
    *this = other;
}

BitmapFontRecord& BitmapFontRecord::operator=(const BitmapFontRecord& other)
{
    if (this == &other)
        return *this;
    m_nID = other.m_nID;
    m_strName = other.m_strName;
    m_strDataSource = other.m_strDataSource;
    m_slots = other.m_slots;
    m_bEnableAll = other.m_bEnableAll;
    m_bSavedEnableAll = other.m_bSavedEnableAll;
    return *this;
}

BitmapFontRecord::~BitmapFontRecord() = default;

void BitmapFontRecord::Source(const std::string& dataSource, int32_t id)
{
    m_strDataSource = dataSource;
    m_nID = id;
}

bool BitmapFontRecord::SameSource(const BitmapFontRecord& other) const
{
    if (m_nID != other.m_nID || m_strDataSource.size() != other.m_strDataSource.size())
        return false;
    return std::equal(m_strDataSource.begin(), m_strDataSource.end(), other.m_strDataSource.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a))
                                                  == std::tolower(static_cast<unsigned char>(b)); });
}

bool BitmapFontRecord::NameMatch(const QString& name) const
{
    return m_strName.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

const char* BitmapFontRecord::PathAndFile(int32_t code) const
{
    if (!ValidCode(code) || m_slots[static_cast<size_t>(code)].path.empty())
        return nullptr;
    return m_slots[static_cast<size_t>(code)].path.c_str();
}

bool BitmapFontRecord::SetPathAndFile(int32_t code, const std::string& path)
{
    if (!ValidCode(code))
        return false;
    Slot& slot = m_slots[static_cast<size_t>(code)];
    slot.path = path.substr(0, kPathSize - 1);
    slot.code = static_cast<uint8_t>(code);
    return true;
}

int32_t BitmapFontRecord::CharCount() const
{
    return static_cast<int32_t>(std::count_if(m_slots.begin(), m_slots.end(),
                                              [](const Slot& s) { return !s.path.empty(); }));
}

void BitmapFontRecord::ClearCharMap()
{
    for (Slot& slot : m_slots)
        slot = Slot{};
}

bool BitmapFontRecord::IsCharEnabled(int32_t code) const
{
    return ValidCode(code) && (m_bEnableAll || m_slots[static_cast<size_t>(code)].enabled);
}

void BitmapFontRecord::EnableChar(int32_t code, bool on)
{
    if (ValidCode(code))
        m_slots[static_cast<size_t>(code)].enabled = on;
}

void BitmapFontRecord::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kFontRecordVersion << m_nID << m_strName << m_strDataSource << static_cast<uint8_t>(m_bEnableAll ? 1 : 0);
        ar << static_cast<uint16_t>(CharCount());
        for (const Slot& slot : m_slots) {
            if (slot.path.empty())
                continue;
            ar << slot.code << static_cast<uint8_t>(slot.enabled ? 1 : 0) << slot.path;
        }
        return;
    }
    uint32_t version = 0;
    ar >> version;
    if (version != kFontRecordVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    // Read into a scratch record so that a damaged record leaves this one whole.
    BitmapFontRecord read;
    uint8_t enableAll = 0;
    uint16_t count = 0;
    ar >> read.m_nID >> read.m_strName >> read.m_strDataSource >> enableAll >> count;
    if (count > kCharCount)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    read.m_bEnableAll = enableAll != 0;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t code = 0;
        uint8_t enabled = 0;
        std::string path;
        ar >> code >> enabled >> path;
        if (path.empty() || path.size() >= kPathSize)
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
        read.SetPathAndFile(code, path);
        read.EnableChar(code, enabled != 0);
    }
    *this = read;
    m_bSavedEnableAll = m_bEnableAll;
}

void BitmapFontRecord::SetMapping(const std::shared_ptr<BitmapFontRecord>& font)
{
    if (!font)
        return;
    FontMap& map = Map();
    std::lock_guard guard(map.lock);
    auto same = std::find_if(map.fonts.begin(), map.fonts.end(),
                             [&](const auto& f) { return f.get() == font.get() || f->NameMatch(font->FontName()); });
    if (same != map.fonts.end())
        *same = font;
    else
        map.fonts.push_back(font);
}

std::shared_ptr<BitmapFontRecord> BitmapFontRecord::FindMapping(const QString& name)
{
    FontMap& map = Map();
    std::lock_guard guard(map.lock);
    for (const auto& f : map.fonts) {
        if (f->NameMatch(name))
            return f;
    }
    return nullptr;
}

std::shared_ptr<BitmapFontRecord> BitmapFontRecord::GetBitmapFont(const QString& name, bool create)
{
    FontMap& map = Map();
    std::lock_guard guard(map.lock);
    for (const auto& f : map.fonts) {
        if (f->NameMatch(name))
            return f;
    }
    if (!create || name.trimmed().isEmpty())
        return nullptr;
    auto font = std::make_shared<BitmapFontRecord>();
    font->FontName(name.trimmed());
    map.fonts.push_back(font);
    return font;
}

void BitmapFontRecord::RemoveMapping(const BitmapFontRecord* font)
{
    FontMap& map = Map();
    std::lock_guard guard(map.lock);
    std::erase_if(map.fonts, [&](const auto& f) { return f.get() == font; });
}

std::vector<std::shared_ptr<BitmapFontRecord>> BitmapFontRecord::m_bitmapMap()
{
    FontMap& map = Map();
    std::lock_guard guard(map.lock);
    return map.fonts;
}

size_t BitmapFontRecord::m_mapSize()
{
    FontMap& map = Map();
    std::lock_guard guard(map.lock);
    return map.fonts.size();
}

void BitmapFontRecord::SaveEnableAll()
{
    FontMap& map = Map();
    std::lock_guard guard(map.lock);
    for (const auto& f : map.fonts)
        f->m_bSavedEnableAll = f->m_bEnableAll;
}
