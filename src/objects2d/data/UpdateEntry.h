#pragma once

// UpdateEntry: one data target of a scene (IOrviaDataTarget): a node's
// primitive, or an element inside it (`item`, passed through unchanged to
// the primitive). The provider may hand it values on any thread; each
// value is kept as pending and a request is posted to the main window
// (orvia::IDataTargetUpdates), which applies it on the user-interface
// thread (Update). The posted request holds a reference until Update.
//
// Values apply to text windows and 2D images (their value text); any other
// primitive refuses them.
//
// Lock: `m_valueLock` guards the pending and last applied values, which a
// provider thread writes while the user-interface thread applies them.

#include "objects2d/data/OrviaDataTarget.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

class CNode;

class UpdateEntry final : public IOrviaDataTarget
{
public:
    enum Kind : int32_t { kNone = 0, kNode = 1, kNodeItemSubItem = 2, kNodeItem = 3 };

    UpdateEntry();
    explicit UpdateEntry(CNode* node);
    UpdateEntry(CNode* node, uint32_t item);
    UpdateEntry(CNode* node, uint32_t item, int32_t subItem);
    ~UpdateEntry() override;
    UpdateEntry(const UpdateEntry&) = delete;
    UpdateEntry& operator=(const UpdateEntry&) = delete;

    void AddRef() override;
    void Release() override;
    HRESULT SetValue(const QString& value, int32_t reserved) override;
    int32_t ApplyPendingUpdate() override;
    QString GetName() const override { return m_strName; }
    HRESULT SyncDynamic() override;

    // Applies the pending value (the receiving end of a posted request) and
    // drops the request's reference: S_OK, E_FAIL when the primitive refused
    // it (the value stays pending), E_POINTER without node or primitive,
    // E_ABORT when applying it threw.
    HRESULT Update();

    void SetName(const QString& name) { m_strName = name; }
    CNode* GetNode() const { return m_pNode; }
    Kind GetKind() const { return m_nKind; }
    // The element of the primitive (a field number, a texture handle) and
    // its sub-element (a surface), as the entry was made with them.
    uint32_t GetItem() const { return m_pItem; }
    int32_t GetSubItem() const { return m_nSubItem; }
    QString GetValue() const;
    QString GetPending() const;

private:
    bool ApplyToPrimitive(const QString& value);

    CNode* m_pNode = nullptr; // one node reference held
    uint32_t m_pItem = 0;
    int32_t m_nSubItem = -1;
    Kind m_nKind = kNone;
    QString m_strName;
    mutable std::mutex m_valueLock; // guards m_strValue and m_strPending
    QString m_strValue;
    QString m_strPending;
    std::atomic<int32_t> m_nRefCount{0};
};
