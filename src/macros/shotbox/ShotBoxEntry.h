#pragma once

// CShotBoxEntry: one macro of the shot box: the procedure's name in its
// macro document (empty for a macro never saved) and the name shown, its
// description, code, hot key with the identifier it is registered under,
// icon colour, document (null for a new macro) and the clock stamp of its
// last change not yet written into the document (0: unaltered). Made and
// destroyed only by the shot box.

#include <QString>

#include <cstdint>

namespace orvia::macros {

class CScriptEditorDoc;

class CShotBoxEntry
{
public:
    CShotBoxEntry(CScriptEditorDoc* document, const QString& name, int32_t hotKeyId);

    bool IsNew() const { return document == nullptr; }
    bool IsAltered() const { return altered != 0; }

    QString savedName;
    QString name;
    QString description;
    QString code;
    uint32_t hotKey = 0;
    int32_t hotKeyId = 0;
    bool registered = false;
    int32_t icon = -1;
    CScriptEditorDoc* document;
    uint64_t altered = 0;
};

} // namespace orvia::macros
