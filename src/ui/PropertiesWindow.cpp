#include "ui/PropertiesWindow.h"

#include "ui/AutoSpacingPropPage.h"
#include "ui/LightsPage.h"
#include "ui/StylePropSheet.h"
#include "ui/events/LoopPropPage.h"

#include <QVBoxLayout>

CPropertiesWindow::CPropertiesWindow(CTimelineDoc* document, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Properties"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new CStylePropSheet(this);
    layout->addWidget(m_sheet);
    m_lights = new CLightsPage(document);
    m_sheet->AddPage(m_lights, QStringLiteral("Lighting"));
    m_autoSpacing = new CAutoSpacingPropPage();
    m_sheet->AddPage(m_autoSpacing, QStringLiteral("Auto Spacing"));
    m_events = new CLoopPropPage(document);
    m_sheet->AddPage(m_events, QStringLiteral("Events"));
}
