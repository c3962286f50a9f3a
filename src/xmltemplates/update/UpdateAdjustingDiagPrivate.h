#pragma once

// The controls and layout metrics of a template update page
// (CUpdateAdjustingDiag); only the page's own files include this.

#include "xmltemplates/update/UpdateAdjustingDiag.h"

#include <QFont>

#include <array>

class QGroupBox;

namespace orvia::xmltemplates {

struct CUpdateAdjustingDiag::Controls
{
    struct Row
    {
        QLabel* name = nullptr;
        QLabel* number = nullptr;
        orvia::ui::CWideRichEdit* value = nullptr;
        QPushButton* browse = nullptr;
    };
    std::array<Row, kRows> rows{};
    QGroupBox* group = nullptr;
    QScrollBar* scroll = nullptr;
    QSpinBox* fontHeight = nullptr;
    QFont rowFont;
    // Layout metrics in pixels, -1 until measured.
    int top = -1;
    int editHeight = -1;
    int labelHeight = -1;
    int editLeft = -1;
    int scrollWidth = -1;
    int pageWidth = -1;
    int pageHeight = -1;
    bool measured = false;
};

} // namespace orvia::xmltemplates
