#include "platform/archive/Object.h"

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int32_t>(sizeof(CObject)), kNoSchema,
                                             nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&)
{
}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

bool CObject::IsSerializable() const
{
    return GetRuntimeClass()->IsSerializable();
}
