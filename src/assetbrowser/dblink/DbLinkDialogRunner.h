#pragma once

// CDbLinkDialogRunner: the program's ui::IDbLinkDialog: every "DB Link"
// button runs CDBLinkDialog modally over its dialog. Tests give their own
// run of the dialog.

#include "ui/ports/DbLinkDialog.h"

#include <functional>

namespace orvia::assetbrowser {

class CDBLinkDialog;

class CDbLinkDialogRunner : public ui::IDbLinkDialog
{
public:
    using Runner = std::function<int(CDBLinkDialog&)>;

    explicit CDbLinkDialogRunner(Runner runner = {});

    bool Run(QWidget* parent, ui::DbLinkValues& values) override;

private:
    Runner m_runner;
};

} // namespace orvia::assetbrowser
