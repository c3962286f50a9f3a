#include "ui/RowTabDialogs.h"

#include "ui/2DRowDialog.h"
#include "ui/2DTabDialog.h"

namespace orvia {

namespace {

// Runs the dialog modally, or lets the answer stand for the operator: it
// sees the dialog as it opens, and its true is an OK.
template <typename Dialog>
bool RunRowTabDialog(Dialog& dialog, const std::function<bool(Dialog&)>& answer)
{
    if (!answer)
        return dialog.exec() == QDialog::Accepted;
    if (!answer(dialog)) {
        dialog.reject();
        return false;
    }
    dialog.accept();
    return true;
}

} // namespace

CRowTabDialogs::CRowTabDialogs(QWidget* parent) : m_parent(parent) {}

CRowTabDialogs::~CRowTabDialogs()
{
    delete m_pRowDialog.data();
    delete m_pTabDialog.data();
}

bool CRowTabDialogs::EditRow(CMyElementRow& row)
{
    if (!m_pRowDialog)
        m_pRowDialog = new C2DRowDialog(m_parent);
    m_pRowDialog->SetRow(&row);
    m_pRowDialog->LoadFromRow();
    const bool confirmed = RunRowTabDialog(*m_pRowDialog, m_rowAnswer);
    m_pRowDialog->SetRow(nullptr);
    return confirmed;
}

bool CRowTabDialogs::EditRowTab(CRowTab& tab)
{
    if (!m_pTabDialog)
        m_pTabDialog = new C2DTabDialog(m_parent);
    m_pTabDialog->SetTab(&tab);
    m_pTabDialog->LoadFromTab();
    const bool confirmed = RunRowTabDialog(*m_pTabDialog, m_tabAnswer);
    m_pTabDialog->SetTab(nullptr);
    return confirmed;
}

} // namespace orvia
