#pragma once

// CUpdateNodeList: the update entries (UpdateEntry) a template update page
// or a data-driven object gathers from a scene, one per row or target, in
// the order they were found.
//
// With auto-delete on (the default) the list deletes its entries when it is
// emptied (RemoveAllEntries) or destroyed, whatever their reference counts:
// a page's entries live exactly until its next collection. A caller that
// hands the entries on to an owner that counts references (the data
// provider) turns it off, and then the entries outlive the list.

#include <cstddef>
#include <vector>

class UpdateEntry;

class CUpdateNodeList
{
public:
    CUpdateNodeList() = default;
    ~CUpdateNodeList();
    CUpdateNodeList(const CUpdateNodeList&) = delete;
    CUpdateNodeList& operator=(const CUpdateNodeList&) = delete;

    void AddTail(UpdateEntry* entry) { m_entries.push_back(entry); }
    size_t GetCount() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    // The entry at `index`, null outside the list.
    UpdateEntry* GetAt(size_t index) const { return index < m_entries.size() ? m_entries[index] : nullptr; }
    std::vector<UpdateEntry*>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<UpdateEntry*>::const_iterator end() const { return m_entries.end(); }

    // Deletes every entry (null ones skipped), then empties the list. The
    // list is reusable afterwards.
    void RemoveAllEntries();
    void SetAutoDelete(bool autoDelete) { m_bAutoDelete = autoDelete; }
    bool IsAutoDelete() const { return m_bAutoDelete; }

private:
    std::vector<UpdateEntry*> m_entries;
    bool m_bAutoDelete = true;
};
