#pragma once

// CCustomFontEditor: one custom font editor the main frame opened (the
// editor is a program of its own; mainframe/ports/FontEditorServer.h).
// Made with what to open: an empty source opens an empty editor; with a
// record number of 0 or more the source is an ODBC data source of the
// asset browser, whose database file the editor opens the record of; with
// a record number below 0 the source is a font file.
//
// When no editor can be made the operator is told "Could not instantiate
// the CFE server.\nRe-install Orvia."; an error of the editor is shown as
// "CFE Error: <its text>". The editor keeps its session either way.

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia {

class IFontEditorSession;

class CCustomFontEditor
{
public:
    // `unused`: a third value the callers pass and the editor does not read.
    CCustomFontEditor(const QString& source, int32_t record, int32_t unused = 0);
    virtual ~CCustomFontEditor();

    CCustomFontEditor(const CCustomFontEditor&) = delete;
    CCustomFontEditor& operator=(const CCustomFontEditor&) = delete;

    // Whether the editor reports its open state (1); false without a
    // session or when the question fails.
    bool IsOpen() const;
    bool HasServer() const { return m_session != nullptr; }

private:
    void Open(const QString& source, int32_t record);

    std::unique_ptr<IFontEditorSession> m_session;
};

} // namespace orvia
