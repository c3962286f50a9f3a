#pragma once

// The macro documents' calls into the catalogue of macros (CMacroLibrary)
// that the shot box keeps. Each answers kMacroNoEngine without the script
// engine, kMacroDisabled while macros are switched off and kMacroNoShotBox
// without a shot box, in that order, before it calls the catalogue.

#include <cstdint>

namespace orvia::macros {

class CScriptEditorDoc;

// Registers and parses a document (CMacroLibrary::AddDocument).
int32_t RegisterMacroDocument(CScriptEditorDoc* document);
// Forgets a closed document (CMacroLibrary::RemoveDocument).
int32_t UnregisterMacroDocument(CScriptEditorDoc* document);
// False in every failure case.
bool IsMacroDocumentListed(const CScriptEditorDoc* document);
// Has the shot box write its pending edits of the document into the text,
// at once or from the event loop (`post`).
int32_t WriteBackMacroEdits(CScriptEditorDoc* document, bool post);
// Has the catalogue re-read the documents that changed
// (CMacroLibrary::RefreshIfChanged), at once or from the event loop.
int32_t RefreshMacroCatalogue(bool post);

} // namespace orvia::macros
