#pragma once

// RegFile: reads and writes the Windows registry editor's text format (.reg).
//
// Reading accepts both headers, "REGEDIT4" and "Windows Registry Editor
// Version 5.00", in UTF-16LE with a byte-order mark (what the registry editor
// writes for version 5.00), in UTF-8 with or without a byte-order mark, and,
// when the bytes are not UTF-8, in Windows-1252 (what it writes for
// REGEDIT4). Syntax:
//
//   ; comment
//   [HKEY_CURRENT_USER\Software\Pelmar\Orvia\Key]      create the key
//   [-HKEY_CURRENT_USER\Software\Pelmar\Orvia\Key]     delete it with its subkeys
//   "name"="text with \\ and \" escapes"               string (REG_SZ)
//   @="text"                                           the key's default value
//   "name"=dword:0000001f                              32-bit number
//   "name"=hex:01,02,ff                                binary; a trailing
//       backslash continues the byte list on the next line
//   "name"=hex(2):...  hex(7):...  hex(b):...          expand string, multi
//       string, 64-bit number; the text types are UTF-16LE bytes in version
//       5.00 files and Windows-1252 bytes in REGEDIT4 files
//   "name"=hex(n):...                                  any other type, kept
//       as raw bytes with its type number
//   "name"=-                                           delete the value
//
// Sections outside the product key are checked for syntax and then ignored
// (counted in the document). An unknown escape in a quoted text keeps its
// backslash. A file is parsed completely before anything is applied, and the
// first error is reported as "line N: reason".
//
// Writing always produces version 5.00 syntax, in UTF-8 without a byte-order
// mark and with CR LF line ends; strings that hold line breaks, NUL or broken
// UTF-16 are written as hex(1) so that they survive exactly.

#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryStore.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvia {

// One change that a .reg file asks for, in file order. Key paths are relative
// to the product key.
struct RegOperation
{
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    QStringList key;
    QString name;
    CRegistryStore::Value value;
};

struct RegDocument
{
    bool ansi = false;                   // "REGEDIT4" header
    std::vector<RegOperation> operations;
    int outsideKeys = 0;                 // sections outside the product key
};

class RegFile
{
public:
    static const char* const kHeader4; // "REGEDIT4"
    static const char* const kHeader5; // "Windows Registry Editor Version 5.00"

    // Parses the bytes of a .reg file; on a syntax error returns nothing and
    // sets `error` to "line N: reason".
    static std::optional<RegDocument> Parse(std::string_view bytes, std::string* error);
    // Carries out the document's operations on a tree whose root is the
    // product key.
    static void Apply(const RegDocument& document, RegKey& root);
    // The .reg text of `key` and its subkeys; `path` is where the key lies
    // below the product key.
    static std::string Write(const RegKey& key, const QStringList& path);
};

} // namespace orvia
