#pragma once

// CTemplateUpdateDiag: the "Text" page of the template update window: the
// text fields of the scene as the canvas view lists them (collection 18:
// the fields shown in Alt+T, on the output's current canvas item), retyped
// six at a time and written back by the canvas view on Apply.
//
// A row of a 3D text template shows the template's own text with its
// character formats, in the row font's face and height, and switches the
// input to the text's language. What the operator types there is kept in
// the template as its pending row paragraph, which the row shows when it
// is paged back to, until the template's own text is shown again.

#include "text/richtext/CharFormat.h"
#include "xmltemplates/update/UpdateAdjustingDiag.h"

#include <array>

#include <cstdint>

namespace orvia::xmltemplates {

class CTemplateUpdateDiag : public CUpdateAdjustingDiag
{
public:
    // The collection flags of the page: 3D templates shown in Alt+T, of the
    // output's current canvas item.
    static constexpr uint32_t kUpdateCollection = 18;

    explicit CTemplateUpdateDiag(CTimelineDoc* document);

    void CollectEntries() override;
    void ApplyUpdates() override;
    // The number of rows the last apply could not write.
    int RefusedCount() const { return m_refused; }

    void ShowValue(int row, int index, const QString& value, bool edited) override;
    void StoreValue(int row, int index, const QString& value) override;
    void OnRowFocus(int row) override;

protected:
    // The 3D template a row shows (null for any other row).
    C3DTemplate* TemplateOfRow(int row, int index) const;

private:
    void ShowTemplateRow(int row, C3DTemplate& textTemplate, const QString& value, bool edited);
    void PrepareRowInput(int row, const C3DTemplate& textTemplate);
    void ApplyParagraphFormat(int row);

    int m_refused = 0;
    // Per row: the character format of the 3D template it shows, without
    // its background colour.
    std::array<orvia::CharFormat2A, kRows> m_rowFormats{};
    // The boxes' paragraph format (alignment, direction), read from the
    // first row's box at the first show.
    bool m_paraFormatRead = false;
    uint16_t m_paraAlignment = 0;
    bool m_paraRightToLeft = false;
};

} // namespace orvia::xmltemplates
