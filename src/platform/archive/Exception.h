#pragma once

// CException: base of the errors that the file and archive layers raise.
//
// Value semantics: these exceptions are thrown as objects and caught by const
// reference, never thrown as pointers, so there is nothing to delete:
//
//     try { doc.Serialize(ar); }
//     catch (const CArchiveException& e) { log(e.m_cause); }
//     catch (const CFileException& e) { log(e.m_cause, e.m_lOsError); }
//
// Every CException is also a std::exception whose what() is the UTF-8 form of
// GetErrorMessage() as it stood when the exception was made.

#include <QString>

#include <exception>
#include <string>

class CException : public std::exception
{
public:
    ~CException() override = default;

    // A readable description of the error for logs and prompts.
    virtual QString GetErrorMessage() const = 0;
    const char* what() const noexcept override { return m_what.c_str(); }

protected:
    CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;

    // Derived constructors call this once their fields are set.
    void SetWhat(const QString& message);

private:
    std::string m_what;
};
