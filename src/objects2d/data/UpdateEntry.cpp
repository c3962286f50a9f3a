#include "objects2d/data/UpdateEntry.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/Objects2dLog.h"
#include "objects2d/ports/DataTargetUpdates.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/window/Window2D.h"

#include <exception>

namespace {

constexpr const char* kUpdateEntryWhere = "UpdateEntry::UpdateEntry";
constexpr const char* kUpdateEntryGone = "UpdateEntry::~UpdateEntry";

} // namespace

UpdateEntry::UpdateEntry() = default;

UpdateEntry::UpdateEntry(CNode* node) : UpdateEntry(node, 0, -1)
{
    m_nKind = node ? kNode : kNone;
}

UpdateEntry::UpdateEntry(CNode* node, uint32_t item) : UpdateEntry(node, item, -1)
{
    m_nKind = node ? kNodeItem : kNone;
}

UpdateEntry::UpdateEntry(CNode* node, uint32_t item, int32_t subItem)
    : m_pNode(node), m_pItem(item), m_nSubItem(subItem), m_nKind(node ? kNodeItemSubItem : kNone)
{
    if (m_pNode) {
        m_pNode->AddRef(kUpdateEntryWhere);
    }
}

UpdateEntry::~UpdateEntry()
{
    if (m_pNode) {
        m_pNode->Release(kUpdateEntryGone);
    }
}

void UpdateEntry::AddRef()
{
    m_nRefCount.fetch_add(1, std::memory_order_relaxed);
}

void UpdateEntry::Release()
{
    if (m_nRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1 < 1) {
        delete this;
    }
}

orvia::HRESULT UpdateEntry::SetValue(const QString& value, int32_t)
{
    {
        const std::lock_guard<std::mutex> lock(m_valueLock);
        m_strPending = value;
    }
    auto* updates = orvia::Service<orvia::IDataTargetUpdates>();
    if (!updates) {
        return orvia::E_POINTER;
    }
    // The request carries its own reference, dropped by Update.
    AddRef();
    if (!updates->Post(*this)) {
        Release();
        return orvia::E_FAIL;
    }
    return orvia::S_OK;
}

int32_t UpdateEntry::ApplyPendingUpdate()
{
    CPrimitive* primitive = m_pNode ? m_pNode->GetPrimitive() : nullptr;
    return primitive ? primitive->ApplyPendingUpdate() : orvia::E_POINTER;
}

orvia::HRESULT UpdateEntry::SyncDynamic()
{
    if (CPrimitive* primitive = m_pNode ? m_pNode->GetPrimitive() : nullptr) {
        primitive->SetDynamic(primitive->RendersFields());
    }
    return orvia::S_OK;
}

orvia::HRESULT UpdateEntry::Update()
{
    orvia::HRESULT result = orvia::E_POINTER;
    try {
        if (m_pNode && m_pNode->GetPrimitive()) {
            QString pending;
            {
                const std::lock_guard<std::mutex> lock(m_valueLock);
                pending = m_strPending;
            }
            if (ApplyToPrimitive(pending)) {
                const std::lock_guard<std::mutex> lock(m_valueLock);
                m_strValue = pending;
                // A later value that came in meanwhile stays pending.
                if (m_strPending == pending) {
                    m_strPending.clear();
                }
                result = orvia::S_OK;
            } else {
                result = orvia::E_FAIL;
            }
        }
    } catch (const std::exception&) {
        orvia::Objects2dLog(15, "Main", "Caught exception in UpdateEntry::Update");
        result = orvia::E_ABORT;
    }
    if (m_pfnDone) {
        m_pfnDone(this, 0);
    }
    Release();
    return result;
}

QString UpdateEntry::GetValue() const
{
    const std::lock_guard<std::mutex> lock(m_valueLock);
    return m_strValue;
}

QString UpdateEntry::GetPending() const
{
    const std::lock_guard<std::mutex> lock(m_valueLock);
    return m_strPending;
}

bool UpdateEntry::ApplyToPrimitive(const QString& value)
{
    CPrimitive* primitive = m_pNode->GetPrimitive();
    if (auto* window = dynamic_cast<CWindow2D*>(primitive)) {
        return window->SetValueText(value, static_cast<int32_t>(m_pItem));
    }
    if (auto* image = dynamic_cast<C2DObjectPrimitive*>(primitive)) {
        return image->SetValueText(static_cast<int32_t>(m_pItem), value);
    }
    return false;
}
