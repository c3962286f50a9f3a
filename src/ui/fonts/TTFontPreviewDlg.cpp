#include "ui/fonts/TTFontPreviewDlg.h"

#include "ui/controls/SpinEditBase.h"
#include "ui/fonts/CanvasFontHints.h"
#include "ui/fonts/TTFontPreviewWnd.h"
#include "ui/properties/DlgControls.h"
#include "ui/properties/FontStylePage.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/fonts/FontFaceList.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace orvia::ui {

namespace {

constexpr int kPreviewGridId = 2829;
constexpr int kPreviewFontListId = 2830;
constexpr int kPreviewScrollBarId = 2831;
constexpr int kPreviewAddId = 2832;
constexpr int kPreviewMinId = 2833;
constexpr int kPreviewMaxId = 2834;
constexpr int kPreviewApplyId = 2841;
constexpr int kPreviewKeyboardCodeId = 2842;
constexpr int kPreviewUnicodeId = 4554;
// The grid shows ten columns of eight rows.
constexpr int kPreviewGridColumns = 10;
constexpr int kPreviewGridRows = 8;
constexpr double kPreviewSpinLargeStep = 5;
constexpr uint32_t kPreviewFontCode = 9;
constexpr uint32_t kPreviewFaceKind = 1;
// A face name fits the font record's 32 bytes with its end.
constexpr int kPreviewFaceBytes = 31;
constexpr int32_t kPreviewDlgLastByte = 255;
constexpr int32_t kPreviewDlgByteMask = 0xFF;

} // namespace

CTTFontPreviewDlg::CTTFontPreviewDlg(CFontStylePage* owner, const QString& face, int32_t firstCode, int32_t lastCode,
                                     QWidget* parent, const QStringList& faces)
    : QDialog(parent ? parent : owner), m_owner(owner), m_faceName(face), m_firstCode(firstCode),
      m_lastCode(lastCode)
{
    setWindowTitle(QStringLiteral("Truetype Font Preview"));
    setProperty(kControlIdProperty, kDialogId);
    BuildControls();
    m_minSpin->SetParameters(kMinimumCode, kMaximumCode, m_firstCode, 1, kPreviewSpinLargeStep);
    m_maxSpin->SetParameters(kMinimumCode, kMaximumCode, m_lastCode, 1, kPreviewSpinLargeStep);
    m_grid->Attach(this, m_faceName);
    FillFontList(faces.isEmpty() ? orvia::FontFaceNames() : faces);
    connect(m_minSpin, &QDoubleSpinBox::valueChanged, this, [this](double value) { OnMinCharChanged(value); });
    connect(m_maxSpin, &QDoubleSpinBox::valueChanged, this, [this](double value) { OnMaxCharChanged(value); });
}

CTTFontPreviewDlg::~CTTFontPreviewDlg() = default;

void CTTFontPreviewDlg::BuildControls()
{
    auto* layout = new QGridLayout(this);
    auto* fonts = new QLabel(QStringLiteral("&Font"), this);
    m_fontList = new QListWidget(this);
    SetDlgControlId(m_fontList, kPreviewFontListId);
    m_fontList->setSortingEnabled(true);
    m_fontList->installEventFilter(this);
    fonts->setBuddy(m_fontList);
    layout->addWidget(fonts, 0, 0);
    layout->addWidget(m_fontList, 1, 0, 4, 1);

    auto* sample = new QLabel(QStringLiteral("&Sample"), this);
    m_grid = new CTTFontPreviewWnd(this);
    SetDlgControlId(m_grid, kPreviewGridId);
    m_grid->setFixedSize(kPreviewGridColumns * CTTFontPreviewWnd::kCellSize + 1,
                         kPreviewGridRows * CTTFontPreviewWnd::kCellSize + 1);
    sample->setBuddy(m_grid);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    SetDlgControlId(m_scrollBar, kPreviewScrollBarId);
    layout->addWidget(sample, 0, 1);
    layout->addWidget(m_grid, 1, 1, 4, 1);
    layout->addWidget(m_scrollBar, 1, 2, 4, 1);

    auto* codes = new QGridLayout();
    m_unicodeBox = new QCheckBox(QStringLiteral("&Unicode"), this);
    SetDlgControlId(m_unicodeBox, kPreviewUnicodeId);
    m_unicodeBox->setChecked(m_unicode);
    m_minSpin = new CSpinEdit(this);
    SetDlgControlId(m_minSpin, kPreviewMinId);
    m_maxSpin = new CSpinEdit(this);
    SetDlgControlId(m_maxSpin, kPreviewMaxId);
    m_keyboardCode = new QLabel(this);
    SetDlgControlId(m_keyboardCode, kPreviewKeyboardCodeId);
    codes->addWidget(m_unicodeBox, 0, 0, 1, 2);
    codes->addWidget(new QLabel(QStringLiteral("&Min Char ID"), this), 1, 0);
    codes->addWidget(m_minSpin, 1, 1);
    codes->addWidget(new QLabel(QStringLiteral("Ma&x Char ID"), this), 2, 0);
    codes->addWidget(m_maxSpin, 2, 1);
    codes->addWidget(new QLabel(QStringLiteral("Keyboard Code:"), this), 3, 0);
    codes->addWidget(m_keyboardCode, 3, 1);
    layout->addLayout(codes, 1, 3);

    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    SetDlgControlId(add, kPreviewAddId);
    auto* apply = new QPushButton(QStringLiteral("A&pply"), this);
    SetDlgControlId(apply, kPreviewApplyId);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(add, QDialogButtonBox::ActionRole);
    buttons->addButton(apply, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons, 5, 0, 1, 4);

    connect(m_fontList, &QListWidget::currentTextChanged, this, [this](const QString&) { OnFontChosen(); });
    connect(m_scrollBar, &QScrollBar::valueChanged, this,
            [this](int value) { m_grid->Scroll(CTTFontPreviewWnd::kThumb, value); });
    connect(m_unicodeBox, &QCheckBox::toggled, this, [this](bool on) {
        m_unicode = on;
        m_grid->update();
    });
    connect(add, &QPushButton::clicked, this, [this] { InsertChar(); });
    connect(apply, &QPushButton::clicked, this, [this] { ApplyFont(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CTTFontPreviewDlg::FillFontList(const QStringList& faces)
{
    const QSignalBlocker quiet(m_fontList);
    m_fontList->clear();
    m_fontList->addItems(faces);
    const QList<QListWidgetItem*> found = m_fontList->findItems(m_faceName, Qt::MatchFixedString);
    if (!found.isEmpty())
        m_fontList->setCurrentItem(found.front());
}

void CTTFontPreviewDlg::OnFontChosen()
{
    const QListWidgetItem* item = m_fontList->currentItem();
    if (!item)
        return;
    m_faceName = item->text();
    m_grid->SetFace(m_faceName);
}

bool CTTFontPreviewDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A typed key in the font list goes to the first face beginning with it
    // (case counts).
    if (watched == m_fontList && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            for (int row = 0; row < m_fontList->count(); ++row) {
                if (m_fontList->item(row)->text().startsWith(typed.at(0), Qt::CaseSensitive)) {
                    m_fontList->setCurrentRow(row);
                    break;
                }
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CTTFontPreviewDlg::HoldsFocus(const QWidget* spin)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == spin || spin->isAncestorOf(focus));
}

void CTTFontPreviewDlg::OnMinCharChanged(double value)
{
    m_firstCode = static_cast<int32_t>(value);
    if (m_firstCode >= m_lastCode && !HoldsFocus(m_maxSpin)) {
        // The maximum moves to keep a span; its own change follows.
        m_maxSpin->SetValue(std::min(m_firstCode + kRangeSpan, kMaximumCode));
        m_lastCode = static_cast<int32_t>(m_maxSpin->value());
    }
    if (m_firstCode < m_lastCode) {
        m_grid->SetFirstCode(m_firstCode);
        m_grid->SetLastCode(m_lastCode);
        m_grid->Layout();
    }
}

void CTTFontPreviewDlg::OnMaxCharChanged(double value)
{
    m_lastCode = static_cast<int32_t>(value);
    if (m_firstCode >= m_lastCode && !HoldsFocus(m_minSpin)) {
        m_minSpin->SetValue(std::max(m_lastCode - kRangeSpan, kMinimumCode));
        m_firstCode = static_cast<int32_t>(m_minSpin->value());
    }
    if (m_firstCode < m_lastCode) {
        m_grid->SetFirstCode(m_firstCode);
        m_grid->SetLastCode(m_lastCode);
        m_grid->Layout();
    }
}

void CTTFontPreviewDlg::InsertChar()
{
    const int32_t code = m_grid->CurrentCode();
    if (code < 0 || code > m_lastCode)
        return;
    CTimelineDoc* document = Service<CTimelineDoc>();
    auto* view = document ? dynamic_cast<QWidget*>(document->GetMfcglView()) : nullptr;
    if (!view)
        return;
    if (const QListWidgetItem* item = m_fontList->currentItem(); item && m_owner)
        m_owner->SetFaceName(item->text());
    // One character, typed as the input method types a composed one: a
    // code above 255 as its UTF-16 unit with "&Unicode" on, else (as the
    // grid shows it) its low byte.
    const int32_t typed = m_unicode || code <= kPreviewDlgLastByte ? code : (code & kPreviewDlgByteMask);
    QInputMethodEvent event;
    event.setCommitString(QString(QChar(static_cast<char16_t>(typed))));
    QCoreApplication::sendEvent(view, &event);
}

void CTTFontPreviewDlg::ApplyFont()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (!document)
        return;
    ClearCanvasBitmapFont(*document);
    m_faceBytes = m_faceName.toLocal8Bit().left(kPreviewFaceBytes);
    document->UpdateAllViews(nullptr, hint::Pack(kPreviewFontCode, kPreviewFaceKind), m_faceBytes.data());
    AnnounceCanvasSpaceWidth(*document);
    if (auto* view = dynamic_cast<QWidget*>(document->GetMfcglView()))
        view->update();
}

int32_t CTTFontPreviewDlg::CanvasCaretCode()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    const auto* view = document ? dynamic_cast<const CMfcglView*>(document->GetMfcglView()) : nullptr;
    auto* window = view ? dynamic_cast<CWindow2D*>(view->GetActiveTextWindow(false)) : nullptr;
    return window ? static_cast<int32_t>(window->LegacyWindow().DLObject().CodeAtCaret()) : 0;
}

void CTTFontPreviewDlg::ShowKeyboardCode(const QString& text)
{
    m_keyboardCode->setText(text);
}

QString CTTFontPreviewDlg::KeyboardCode() const
{
    return m_keyboardCode->text();
}

void CTTFontPreviewDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // At the top right of the main window, its size kept.
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main && main != this)
        move(main->mapToGlobal(QPoint(main->width() - width(), 0)).x(), main->mapToGlobal(QPoint(0, 0)).y());
}

} // namespace orvia::ui
