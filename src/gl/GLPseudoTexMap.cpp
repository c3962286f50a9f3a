#include "gl/GLPseudoTexMap.h"

#include <atomic>
#include <climits>
#include <new>

namespace {

// The process-wide pseudo-name counter; the first name handed out is
// 0x80000001.
std::atomic<uint32_t> g_pseudoCounter{0};

} // namespace

GLPseudoTexMap::~GLPseudoTexMap()
{
    clear();
}

unsigned int GLPseudoTexMap::NewPseudoName() const
{
    // After 2^31 names the counter comes round again: skip names still held.
    for (;;) {
        const unsigned int name =
            (g_pseudoCounter.fetch_add(1, std::memory_order_relaxed) + 1u) | 0x80000000u;
        if (m_names.find(name) == m_names.end())
            return name;
    }
}

void GLPseudoTexMap::Release(PseudoTexture* record)
{
    if (!record)
        return;
    auto owned = m_records.find(record);
    if (owned == m_records.end())
        return;
    if (--owned->second.names <= 0)
        m_records.erase(owned); // destroys the record
}

void GLPseudoTexMap::Bind(unsigned int pseudoName, PseudoTexture* record)
{
    auto [entry, added] = m_names.try_emplace(pseudoName, record);
    if (!added) {
        if (entry->second == record)
            return;
        PseudoTexture* previous = entry->second;
        entry->second = record;
        Retain(record);
        Release(previous);
        return;
    }
    Retain(record);
}

void GLPseudoTexMap::Retain(PseudoTexture* record)
{
    if (!record)
        return;
    auto owned = m_records.find(record);
    if (owned != m_records.end())
        ++owned->second.names;
}

void GLPseudoTexMap::Unbind(std::map<unsigned int, PseudoTexture*>::iterator entry)
{
    PseudoTexture* record = entry->second;
    m_names.erase(entry);
    Release(record);
}

void GLPseudoTexMap::GenTextures(int count, unsigned int* names)
{
    if (count < 1 || !names)
        return;
    for (int i = 0; i < count; ++i) {
        const unsigned int pseudoName = NewPseudoName();
        PseudoTexture* record = new (std::nothrow) PseudoTexture(names[i], PseudoTexture::TexSize{}, true);
        if (record) {
            try {
                m_records[record].record.reset(record);
            } catch (const std::bad_alloc&) {
                delete record;
                record = nullptr;
            }
        }
        try {
            m_names.emplace(pseudoName, record);
        } catch (const std::bad_alloc&) {
            if (record)
                m_records.erase(record);
            continue; // the element keeps its real name
        }
        if (record)
            m_records[record].names = 1;
        names[i] = pseudoName;
    }
}

void GLPseudoTexMap::DeleteTextures(int count, unsigned int* names)
{
    if (count == INT_MIN) {
        if (m_names.empty())
            return;
        auto first = m_names.begin();
        PseudoTexture* record = first->second;
        if (record && !(record->Size() == PseudoTexture::TexSize{}))
            record->Free(true);
        else
            Unbind(first);
        return;
    }
    if (count <= 0 || !names)
        return;
    for (int i = 0; i < count; ++i) {
        if (!IsPseudoName(names[i]))
            continue;
        auto entry = m_names.find(names[i]);
        if (entry == m_names.end() || !entry->second)
            continue;
        names[i] = entry->second->Id();
        entry->second->Free(true);
    }
}

bool GLPseudoTexMap::Allocate(unsigned int pseudoName, const PseudoTexture::TexSize& size)
{
    if (!IsPseudoName(pseudoName) || m_names.empty())
        return false;
    PseudoTexture* chosen = nullptr;
    for (const auto& [name, record] : m_names) {
        if (record && record->Free() && record->Size() == size) {
            chosen = record;
            break;
        }
    }
    if (!chosen)
        return false;
    try {
        Bind(pseudoName, chosen);
    } catch (const std::bad_alloc&) {
        return false;
    }
    chosen->Free(false);
    return true;
}

PseudoTexture* GLPseudoTexMap::find(unsigned int pseudoName) const
{
    auto entry = m_names.find(pseudoName);
    return entry == m_names.end() ? nullptr : entry->second;
}

unsigned int GLPseudoTexMap::Id(unsigned int pseudoName) const
{
    const PseudoTexture* record = find(pseudoName);
    return record ? record->Id() : 0;
}

void GLPseudoTexMap::Size(unsigned int pseudoName, const PseudoTexture::TexSize& size)
{
    if (PseudoTexture* record = find(pseudoName)) {
        record->Size(size);
        record->Free(false);
    }
}

int GLPseudoTexMap::NamesOf(const PseudoTexture* record) const
{
    auto owned = m_records.find(record);
    return owned == m_records.end() ? 0 : owned->second.names;
}

void GLPseudoTexMap::clear()
{
    m_names.clear();
    m_records.clear();
}
