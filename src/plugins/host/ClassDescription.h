#pragma once

// ReadClassDescription: the classes a plug-in library describes in place of
// a type library (the text of its export "OrviaClassDescription"). One entry
// a line, blank lines and lines starting with "#" ignored:
//
//   coclass {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
//   interface <name> dispatch|other
//   function <name>
//
// An interface belongs to the coclass above it, a function to the interface
// above it. A class qualifies once for each of its dispatch interfaces that
// has at least one function and among them every required name
// ("OnInitialize"); its CLSID is listed once per qualifying interface.
// Text from the plug-in is outside input: any malformed line, a text longer
// than the limits below or an entry out of place fails the whole read with
// a message naming the line, and nothing is listed.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvia::plugins {

struct ClassDescriptionLimits
{
    static constexpr qsizetype kMaxBytes = 256 * 1024;
    static constexpr qsizetype kMaxLineBytes = 1024;
    static constexpr int kMaxClasses = 256;
    static constexpr int kMaxFunctions = 4096;
};

// The method every plug-in class must carry.
inline constexpr const char* kRequiredMethod = "OnInitialize";

// True with the qualifying CLSIDs (braced, as written, upper case) in
// *classes; false with *error set.
bool ReadClassDescription(const QByteArray& text, QStringList* classes, QString* error);

// The functions of the dispatch interfaces of class `clsid` (each name once,
// in the order written) in *functions: what a client may call on an
// instance of it. True also when the class is not described (no functions);
// false with *error set when the description cannot be read.
bool ReadClassFunctions(const QByteArray& text, const QString& clsid, QStringList* functions, QString* error);

// A braced registry-format GUID text.
bool IsBracedGuid(const QString& text);

} // namespace orvia::plugins
