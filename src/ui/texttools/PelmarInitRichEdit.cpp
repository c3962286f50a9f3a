// CPelmarInitRichEdit: the shared state of the wide rich-edit fields.

#include "ui/texttools/PelmarInitRichEdit.h"

#include "ui/texttools/WideRichEdit.h"

namespace orvia::ui {

CPelmarInitRichEdit::CPelmarInitRichEdit() : m_registered(true) {}

CPelmarInitRichEdit::~CPelmarInitRichEdit() = default;

CWideRichEdit* CPelmarInitRichEdit::MakeField(QWidget* parent, int32_t controlId, bool multiLine)
{
    auto* field = new CWideRichEdit(parent, multiLine);
    field->setObjectName(QString::fromLatin1(kClassName));
    if (controlId != 0)
        field->setProperty("controlId", controlId);
    field->UpdateLanguageOptions();
    return field;
}

} // namespace orvia::ui
