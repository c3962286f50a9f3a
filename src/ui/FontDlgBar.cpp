#include "ui/FontDlgBar.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QSignalBlocker>

namespace orvia::ui {

CFontDlgBar::CFontDlgBar(QWidget* owner) : QToolBar(QStringLiteral("Font Selection"), owner)
{
    setObjectName(QStringLiteral("Font Tools"));
    m_fontBox = new QComboBox(this);
    m_fontBox->setObjectName(QStringLiteral("Font Box"));
    m_fontBox->setToolTip(QStringLiteral("Font"));
    addWidget(m_fontBox);
    RefreshFonts();
}

QStringList CFontDlgBar::FontNames() const
{
    QStringList names;
    names.reserve(m_fontBox->count());
    for (int item = 0; item < m_fontBox->count(); ++item)
        names.push_back(m_fontBox->itemText(item));
    return names;
}

void CFontDlgBar::RefreshFonts()
{
    const QString shown = m_fontBox->currentText();
    const QSignalBlocker quiet(m_fontBox);
    m_fontBox->clear();
    m_fontBox->addItems(QFontDatabase::families());
    const int kept = m_fontBox->findText(shown);
    if (kept >= 0)
        m_fontBox->setCurrentIndex(kept);
}

} // namespace orvia::ui
