#include "macros/vbscript/SyntaxTree.h"

namespace orvia::vbscript {

const Procedure* ScriptClass::FindMethod(const QString& lower, ProcedureKind kind) const
{
    for (const auto& method : methods) {
        if (method->lower != lower)
            continue;
        const bool plain = method->kind == ProcedureKind::Sub || method->kind == ProcedureKind::Function;
        if (method->kind == kind || (kind == ProcedureKind::Sub && plain))
            return method.get();
    }
    return nullptr;
}

const Procedure* ScriptClass::FindReader(const QString& lower) const
{
    if (const Procedure* getter = FindMethod(lower, ProcedureKind::PropertyGet))
        return getter;
    return FindMethod(lower, ProcedureKind::Sub);
}

const Procedure* ScriptClass::DefaultMember() const
{
    for (const auto& method : methods) {
        if (method->isDefault)
            return method.get();
    }
    return nullptr;
}

const ClassField* ScriptClass::FindField(const QString& lower) const
{
    for (const ClassField& field : fields) {
        if (field.declaration.lower == lower)
            return &field;
    }
    return nullptr;
}

} // namespace orvia::vbscript
