#pragma once

// CObject: root of the classes that know their run-time class (IsKindOf) and
// that archives can store and rebuild (Serialize). See RuntimeClass.h for the
// declaration macros.

#include "platform/archive/RuntimeClass.h"

class CArchive;

class CObject
{
public:
    using ThisClass = CObject;
    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }

    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    // Stores or loads the object's own data; CObject has none.
    virtual void Serialize(CArchive& ar);

    // Whether the object is of the class or of a class derived from it.
    bool IsKindOf(const CRuntimeClass* pClass) const;
    bool IsSerializable() const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
