#pragma once

// IOrviaDataTarget: one element of a scene that a data provider may fill
// with text (a whole primitive or a named element inside one), as the
// provider sees it. The data object offers its scene's targets to its
// provider (UpdateEntry implements this interface); the provider keeps the
// ones it binds, with a reference each.
//
// The provider may call SetValue, AddRef and Release on its own threads:
// the entry applies the value later on the user-interface thread. After
// each attempt to apply a value the entry calls `m_pfnDone` (when set) with
// itself and 0; `m_pDoneContext` is the caller's own pointer for it. Only
// a provider sets them.

#include "platform/dispatch/HResult.h"

#include <QString>

#include <cstdint>

class IOrviaDataTarget
{
public:
    using HRESULT = orvia::HRESULT;

    using DoneCallback = void (*)(IOrviaDataTarget* target, int32_t result);

    virtual ~IOrviaDataTarget() = default;
    virtual void AddRef() = 0;
    // Deletes the target when the count drops below 1.
    virtual void Release() = 0;
    // Sends a value; `reserved` is not used.
    virtual HRESULT SetValue(const QString& value, int32_t reserved) = 0;
    virtual int32_t ApplyPendingUpdate() = 0;
    // The name under which the provider sees the target.
    virtual QString GetName() const = 0;
    virtual HRESULT SyncDynamic() = 0;

    DoneCallback m_pfnDone = nullptr;
    void* m_pDoneContext = nullptr;
};
