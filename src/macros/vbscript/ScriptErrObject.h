#pragma once

// CScriptErrObject: the script's Err object: the number, description and
// source of the error the last statement under On Error Resume Next met
// (Number is its default member), Clear, and Raise, which raises an error
// of the script's own.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>

namespace orvia::vbscript {

class CScriptErrObject : public CDispatchObject
{
public:
    CScriptErrObject() = default;

    const CDispatchMap& DispatchMap() const override;
    const char* ClassName() const override { return "CScriptErr"; }

    void Set(int32_t number, const QString& description, const QString& source);
    void Clear();

    int32_t Number() const { return m_number; }
    const QString& Description() const { return m_description; }
    const QString& Source() const { return m_source; }

    // Raise(number [, source [, description]]): stores them and throws the
    // error (a number from 0 to 65535 is a language error number).
    [[noreturn]] void Raise(const Variant& number, const Variant& source, const Variant& description);

    // The HRESULT of error number `number` as Raise gives it.
    static HRESULT CodeOfNumber(int32_t number);

private:
    int32_t m_number = 0;
    QString m_description;
    QString m_source;
};

} // namespace orvia::vbscript
