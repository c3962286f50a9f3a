#include "xmltemplates/update/TemplateUpdateAllObjsView.h"

#include "document/TimelineDoc.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "xmltemplates/update/ImageUpdateDiag.h"
#include "xmltemplates/update/MovieUpdateDiag.h"
#include "xmltemplates/update/ObjectUpdateDiag.h"
#include "xmltemplates/update/TabDialogCtrl.h"
#include "xmltemplates/update/TemplateUpdateDiag.h"

#include <QCheckBox>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>

#include <algorithm>

namespace orvia::xmltemplates {

namespace {

// The buttons by the ids the pages look for (Apply is "7").
constexpr const char* kUpdateViewApplyName = "7";
constexpr const char* kUpdateViewOkName = "1";
constexpr const char* kUpdateViewCancelName = "2";
// The tab strip's place and the buttons' height.
constexpr int kUpdateViewTabsLeft = 17;
constexpr int kUpdateViewTabsTop = 37;
constexpr int kUpdateViewButtonRoom = 100;
constexpr int kUpdateViewButtonsFromBottom = 46;
constexpr int kUpdateViewButtonHeight = 22;

} // namespace

CTemplateUpdateAllObjsView::CTemplateUpdateAllObjsView(CTimelineDoc& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_tabs(new CTabDialogCtrl(this)),
      m_apply(new QPushButton(QStringLiteral("&Apply"), this)), m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_macro(new QCheckBox(QString::fromLatin1(kMacroSetting), this))
{
    setWindowTitle(QString::fromLatin1(kTitle));
    m_tabs->setObjectName(QStringLiteral("5388"));
    m_apply->setObjectName(QString::fromLatin1(kUpdateViewApplyName));
    m_ok->setObjectName(QString::fromLatin1(kUpdateViewOkName));
    m_cancel->setObjectName(QString::fromLatin1(kUpdateViewCancelName));
    m_macro->setChecked(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QString::fromLatin1(kTitle),
                                                                 QString::fromLatin1(kMacroSetting), 0) != 0);
    QObject::connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
    QObject::connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    m_document.AddView(this);
}

CTemplateUpdateAllObjsView::~CTemplateUpdateAllObjsView()
{
    m_document.RemoveView(this);
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QString::fromLatin1(kTitle), QString::fromLatin1(kMacroSetting),
                                               m_macro->isChecked() ? 1 : 0);
}

void CTemplateUpdateAllObjsView::OnInitialUpdate()
{
    if (m_tabs->GetPageCount() > 0)
        return;
    struct Tab
    {
        const char* text;
        CUpdateAdjustingDiag* page;
    };
    const Tab tabs[] = {{"Text", new CTemplateUpdateDiag(&m_document)},
                        {"Images", new CImageUpdateDiag(&m_document)},
                        {"Media", new CMovieUpdateDiag(&m_document)},
                        {"3D Objects", new C3DObjUpdateDiag(&m_document)}};
    for (const Tab& tab : tabs) {
        if (!m_tabs->AddTab(m_tabs->GetPageCount(), QString::fromLatin1(tab.text), tab.page)) {
            // A page that cannot be added is left out.
            delete tab.page;
            continue;
        }
        tab.page->SetOwnerView(this);
        tab.page->SetWindowSteps([this] { Apply(); }, [this] { OnCancel(); });
    }
    m_tabs->CreatePages(0);
    ShowTabImages();
    setWindowIcon(QIcon(QStringLiteral(":/orvia/images/%1.png").arg(kWindowIcon)));
    LayoutControls(width(), height());
}

// Tab i shows image i of the strip of 26 x 16 tab images.
void CTemplateUpdateAllObjsView::ShowTabImages()
{
    const QPixmap strip(QStringLiteral(":/orvia/images/%1.png").arg(kTabImages));
    if (strip.isNull())
        return;
    QTabBar& bar = m_tabs->TabBar();
    bar.setIconSize(QSize(kTabImageWidth, kTabImageHeight));
    for (int index = 0; index < bar.count(); ++index) {
        const QPixmap image = strip.copy(index * kTabImageWidth, 0, kTabImageWidth, kTabImageHeight);
        bar.setTabIcon(index, QIcon(image));
    }
}

CUpdateAdjustingDiag* CTemplateUpdateAllObjsView::Page(int index) const
{
    return static_cast<CUpdateAdjustingDiag*>(m_tabs->GetPage(index));
}

void CTemplateUpdateAllObjsView::OnSetFocus()
{
    auto* page = static_cast<CUpdateAdjustingDiag*>(m_tabs->GetCurrentPage());
    if (!page)
        return;
    page->CollectEntries();
    while (page && page->GetLast() < 0 && m_tabs->GetCurrentIndex() + 1 < m_tabs->GetPageCount()) {
        m_tabs->SetActivePage(m_tabs->GetCurrentIndex() + 1);
        page = static_cast<CUpdateAdjustingDiag*>(m_tabs->GetCurrentPage());
        if (page)
            page->CollectEntries();
    }
    if (page)
        page->FocusRow(0);
}

void CTemplateUpdateAllObjsView::Apply()
{
    for (int i = 0; i < m_tabs->GetPageCount(); ++i) {
        if (CUpdateAdjustingDiag* page = Page(i))
            page->ApplyUpdates();
    }
    const bool runMacro = m_macro->isChecked();
    if (runMacro)
        CLogger::Instance().Log(3, "Main", "Template Update: the scene's embedded macro runs after the update");
    m_document.RunEmbeddedMacro(runMacro);
}

void CTemplateUpdateAllObjsView::OnOK()
{
    Apply();
    OnCancel();
}

void CTemplateUpdateAllObjsView::OnCancel()
{
    if (m_close)
        m_close();
}

bool CTemplateUpdateAllObjsView::IsCurrentPageBusy() const
{
    const auto* page = static_cast<const CUpdateAdjustingDiag*>(m_tabs->GetCurrentPage());
    return page && page->IsBusy();
}

bool CTemplateUpdateAllObjsView::NextPageOnCtrlTab(const QKeyEvent& key)
{
    if (!isVisible() || key.type() != QEvent::KeyPress || key.key() != Qt::Key_Tab
        || !(key.modifiers() & Qt::ControlModifier) || m_tabs->GetPageCount() == 0)
        return false;
    m_tabs->SetActivePage((m_tabs->GetCurrentIndex() + 1) % m_tabs->GetPageCount());
    return true;
}

void CTemplateUpdateAllObjsView::OnUpdate(orvia::IDocumentView*, uint32_t, void*) {}

void CTemplateUpdateAllObjsView::ResumeAfterCanvasClosed()
{
    LayoutControls(width(), height());
    setFocus(Qt::OtherFocusReason);
    OnSetFocus();
}

void CTemplateUpdateAllObjsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls(event->size().width(), event->size().height());
}

// The tabs fill the window above the buttons, which share its width.
void CTemplateUpdateAllObjsView::LayoutControls(int cx, int cy)
{
    m_tabs->setGeometry(kUpdateViewTabsLeft, kUpdateViewTabsTop, std::max(cx - kUpdateViewTabsLeft, 0),
                        std::max(cy - kUpdateViewButtonRoom, 0));
    const int buttonWidth = std::max(m_apply->sizeHint().width(), m_cancel->sizeHint().width());
    const int margin = std::max((cx / 3 - buttonWidth) / 2, 0);
    const int y = cy - kUpdateViewButtonsFromBottom;
    m_apply->setGeometry(margin, y, buttonWidth, kUpdateViewButtonHeight);
    m_ok->setGeometry(buttonWidth + 3 * margin, y, buttonWidth, kUpdateViewButtonHeight);
    m_cancel->setGeometry(2 * buttonWidth + 5 * margin, y, buttonWidth, kUpdateViewButtonHeight);
    const QSize box = m_macro->sizeHint();
    m_macro->setGeometry(margin, cy - box.height(), box.width(), box.height());
}

} // namespace orvia::xmltemplates
