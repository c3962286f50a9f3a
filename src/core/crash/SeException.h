#pragma once

// CSeException: a structured exception as a C++ exception, thrown by the
// translator (TranslateSeException) and caught by the catch-alls of the
// automation methods and worker threads. Like the project's other
// exceptions it is thrown and caught by value (catch (const CSeException&)).
//
// It also carries the report that is shown to the operator (ReportError) and
// the request for a crash report under trigger 0x1 (MiniDump).

#include "core/crash/ExceptionPointers.h"
#include "platform/archive/Exception.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

class CSeException : public CException
{
public:
    // `pointers` is not owned: it is valid only while the fault is handled.
    CSeException(uint32_t code, const orvia::ExceptionPointers* pointers);
    CSeException(const CSeException& other);
    CSeException& operator=(const CSeException&) = delete;

    uint32_t GetCode() const { return m_code; }
    const orvia::ExceptionPointers* GetPointers() const { return m_pointers; }
    // The exception address of the record (0 without one).
    uint64_t GetAddress() const;

    // The name of the code (ExceptionCodeName).
    QString GetErrorMessage() const override;
    using CException::GetErrorMessage;
    // Copies the name of the record's code into `buffer` (at most `size`
    // bytes, always terminated) and answers true; false, and the buffer is
    // left alone, without a record. The help context is not touched.
    bool GetErrorMessage(char* buffer, size_t size, unsigned* helpContext) const;

    // Shows "Orvia Exception Detected\n" and the details (module, code and
    // name, flags, address) through the prompt service, with the prompt's
    // message-box `type`; returns the answer, or 0 when showing failed.
    int32_t ReportError(uint32_t type = 0, uint32_t messageId = 0) const;
    // The detail text that ReportError shows; empty without a record.
    std::string DetailText() const;

    // Asks the crash handler for a report of this exception under trigger
    // 0x1; true when its result is not negative.
    bool MiniDump() const;

private:
    uint32_t m_code;
    const orvia::ExceptionPointers* m_pointers;
};

// The name of a structured-exception code ("ACCESS_VIOLATION"); a code
// outside the table gets "Unknown exception code 0x%08X". Each call returns a
// text of its own.
std::string ExceptionCodeName(uint32_t code);

// Finds the loaded module that holds `address`: its file name goes into
// `moduleName` (at most `size` bytes, always terminated), the number of its
// loadable segment (counted from 1) into *section and the offset inside that
// segment into *offset. False, with nothing filled, when no module holds it.
bool GetLogicalAddress(const void* address, char* moduleName, size_t size, uint32_t* section, uint64_t* offset);

// The default translator: asks for a report (trigger 0x1), logs "%s detected"
// with the code's name (or "Unknown exception detected" without a record) at
// level 15 on "Main", and throws CSeException(code, pointers).
[[noreturn]] void TranslateSeException(uint32_t code, const orvia::ExceptionPointers* pointers);
