#pragma once

// CDispatchException: the error a dispatch member raises to its caller: a
// 32-bit code and a text ("Macro Error" unless the raiser gives one). The
// method frame passes it on to a running script and otherwise swallows it;
// the dispatch layer hands it to the caller as DISP_E_EXCEPTION with the
// code and the text.

#include "platform/dispatch/HResult.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <string>

namespace orvia {

class CDispatchException : public std::exception
{
public:
    CDispatchException(HRESULT code, QString text);

    HRESULT Code() const { return m_code; }
    const QString& Text() const { return m_text; }
    const char* what() const noexcept override { return m_what.c_str(); }

    static const QString& DefaultText();

private:
    HRESULT m_code;
    QString m_text;
    std::string m_what;
};

// The script error code of a 16-bit macro error: 0xA001 in the high word
// (0xF104 gives eorvErrAbort 0xA001F104).
constexpr HRESULT MacroErrorCode(uint16_t code)
{
    return static_cast<HRESULT>(0xA0010000u | code);
}

// Raises the macro error `code` with `text` (null or empty: "Macro Error").
[[noreturn]] void ThrowMacroError(uint16_t code, const QString& text = QString());

// The script error codes the object model raises.
constexpr HRESULT eorvErrAbort = MacroErrorCode(0xF104);
constexpr HRESULT eorvErrFileNotFound = MacroErrorCode(0xA104);
constexpr HRESULT eorvErrInvalidItem = MacroErrorCode(0xF200);
constexpr HRESULT eorvErrNotEnoughValues = MacroErrorCode(0xF106);
constexpr HRESULT eorvErrInvalidArgument = MacroErrorCode(0xF105);
constexpr HRESULT eorvErrOutOfMemory = MacroErrorCode(0x9101);

} // namespace orvia
