#pragma once

// CDbLinkDialogRunner: the program's ui::IDbLinkDialog: every "DB Link"
// button runs CDBLinkDialog modally over its dialog (the 2D text template
// bar's in apply mode). Tests give their own run of the dialog.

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
    bool RunApplying(QWidget* parent, ui::DbLinkValues& values, const ui::DbLinkApplyMode& mode) override;

private:
    Runner m_runner;
};

} // namespace orvia::assetbrowser
