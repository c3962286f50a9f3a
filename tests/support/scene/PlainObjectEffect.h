#pragma once

// PlainObjectEffect: an object effect with a kind and a name and nothing
// else (no attribute block, no passes), for tests that attach effects of
// their own making to primitives and override only what they look at.

#include "scene/ports/ObjectEffectHooks.h"

#include <QString>

#include <cstdint>

namespace orvia::test {

class PlainObjectEffect : public orvia::IObjectEffect
{
public:
    PlainObjectEffect(int32_t kind, QString name) : m_kind(kind), m_name(std::move(name)) {}
    int32_t GetKind() const override { return m_kind; }
    QString GetName() const override { return m_name; }
    void Notify() override {}
    void Reset() override {}
    int32_t GetAttributeBlockEnd() const override { return 20000; }
    bool OwnsAttribute(int32_t) const override { return false; }
    bool GetAttributeName(int32_t, QString&) const override { return false; }
    bool GetAttributeDefault(int32_t, double*) const override { return false; }

private:
    int32_t m_kind;
    QString m_name;
};

} // namespace orvia::test
