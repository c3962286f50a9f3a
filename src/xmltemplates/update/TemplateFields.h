#pragma once

// CTemplateFields: the text fields of a scene as the template update's
// "Text" page lists and writes them: the row-based fields of 2D text
// windows and the 3D text templates, in the scene's template order for the
// page's collection flags (18: the fields shown in Alt+T). Each field gives
// its text (line breaks as carriage returns), its name, its number and an
// update entry (the window's node and the field number, or the template's
// node) through which its new text is written.

#include <QString>
#include <QStringList>

#include <cstdint>

class CSceneGraph;
class CUpdateNodeList;
class UpdateEntry;

namespace orvia::xmltemplates {

class CTemplateFields
{
public:
    // The collection flags of the text page.
    static constexpr uint32_t kUpdateCollection = 18;

    // Appends the scene's fields to the four lists; the number appended.
    static int List(const CSceneGraph& scene, uint32_t flags, QStringList& texts, QStringList& names,
                    QStringList& numbers, CUpdateNodeList& entries);
    // Writes `text` (carriage returns as line breaks) into the entry's field
    // when it differs; false when the field is gone or refused the text.
    static bool Write(const UpdateEntry& entry, const QString& text);
    // The field's text now; empty when it is gone.
    static QString Read(const UpdateEntry& entry);
};

} // namespace orvia::xmltemplates
