#include "xmltemplates/update/UpdateAdjustingDiag.h"

#include "document/TimelineDoc.h"
#include "objects2d/data/UpdateEntry.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"
#include "ui/texttools/WideRichEdit.h"
#include "views/MfcglView.h"
#include "xmltemplates/update/UpdateAdjustingDiagPrivate.h"
#include "xmltemplates/update/UpdatePaging.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>

#include <exception>

namespace orvia::xmltemplates {

namespace {

// The value boxes and browse buttons by row, as the window's controls count them.
constexpr int kUpdatePageFirstValueId = 2061;

} // namespace

CUpdateAdjustingDiag::CUpdateAdjustingDiag(const QString& name, CTimelineDoc* document)
    : CTabDialog(kTemplateId), m_strName(name), m_document(document), m_controls(std::make_unique<Controls>()),
      m_paging(std::make_unique<CUpdatePaging>())
{
    setObjectName(name);
    // The page takes the focus only when its tab is picked (and hands it to
    // a row): a click beside the rows must not collect them again.
    setFocusPolicy(Qt::NoFocus);
    m_paging->Reset(0);
}

CUpdateAdjustingDiag::~CUpdateAdjustingDiag()
{
    if (m_controls->measured)
        StoreSettings();
}

void CUpdateAdjustingDiag::SetWindowSteps(std::function<void()> applyAll, std::function<void()> close)
{
    m_applyAll = std::move(applyAll);
    m_close = std::move(close);
}

void CUpdateAdjustingDiag::OnInitDialog()
{
    Controls& c = *m_controls;
    c.group = new QGroupBox(this);
    c.scroll = new QScrollBar(Qt::Vertical, this);
    c.scroll->setObjectName(QStringLiteral("1291"));
    c.fontHeight = new QSpinBox(this);
    c.fontHeight->setObjectName(QStringLiteral("4916"));
    for (int row = 0; row < kRows; ++row) {
        Controls::Row& r = c.rows[static_cast<size_t>(row)];
        r.name = new QLabel(QStringLiteral("name%1").arg(row + 1), this);
        r.number = new QLabel(QString::number(row + 1), this);
        r.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r.value = new orvia::ui::CWideRichEdit(this, false);
        r.value->setObjectName(QString::number(kUpdatePageFirstValueId + row));
        r.value->setTabChangesFocus(true);
        r.value->installEventFilter(this);
        r.browse = new QPushButton(QStringLiteral("..."), this);
        r.browse->setFocusPolicy(Qt::NoFocus);
        QObject::connect(r.value, &QTextEdit::textChanged, this, [this, row] { OnEditChange(row); });
        QObject::connect(r.browse, &QPushButton::clicked, this, [this, row] { OnBrowse(row); });
    }
    QObject::connect(c.scroll, &QAbstractSlider::actionTriggered, this, [this](int action) { OnScrollAction(action); });
    MeasureLayout();
    QObject::connect(c.fontHeight, &QSpinBox::valueChanged, this, [this](int) { OnFontHeightChanged(); });
    for (Controls::Row& r : c.rows)
        r.browse->setVisible(m_bHasBrowse);
    ShowRows(false);
}

orvia::ui::CWideRichEdit* CUpdateAdjustingDiag::ValueBox(int row) const
{
    return row >= 0 && row < kRows ? m_controls->rows[static_cast<size_t>(row)].value : nullptr;
}

QLabel* CUpdateAdjustingDiag::NameLabel(int row) const
{
    return row >= 0 && row < kRows ? m_controls->rows[static_cast<size_t>(row)].name : nullptr;
}

QLabel* CUpdateAdjustingDiag::NumberLabel(int row) const
{
    return row >= 0 && row < kRows ? m_controls->rows[static_cast<size_t>(row)].number : nullptr;
}

QPushButton* CUpdateAdjustingDiag::BrowseButton(int row) const
{
    return row >= 0 && row < kRows ? m_controls->rows[static_cast<size_t>(row)].browse : nullptr;
}

QScrollBar* CUpdateAdjustingDiag::ScrollBar() const
{
    return m_controls->scroll;
}

int CUpdateAdjustingDiag::RowToIndex(int row1) const
{
    return m_paging->RowToIndex(row1);
}

int CUpdateAdjustingDiag::GetLast() const
{
    return m_paging->Last();
}

int CUpdateAdjustingDiag::GetCount() const
{
    return m_paging->Count();
}

void CUpdateAdjustingDiag::ClearEntries()
{
    m_collectedValues.clear();
    m_editedValues.clear();
    m_names.clear();
    m_numbers.clear();
    m_entries.RemoveAllEntries();
    m_nCollected = 0;
}

void CUpdateAdjustingDiag::AppendEntry(const QString& value, const QString& name, const QString& number,
                                       UpdateEntry* entry)
{
    m_collectedValues.append(value);
    m_names.append(name);
    m_numbers.append(number);
    m_entries.AddTail(entry);
    ++m_nCollected;
}

void CUpdateAdjustingDiag::CollectEntries()
{
    ShowEntries();
}

// The collected values become the edited ones (line breaks as code 4) and
// the rows show the first page.
void CUpdateAdjustingDiag::ShowEntries()
{
    m_bDirty = false;
    m_editedValues.clear();
    for (const QString& value : m_collectedValues)
        m_editedValues.append(CUpdatePaging::ToBoxText(value));
    const bool countChanged = m_nShownCount != m_nCollected;
    m_nShownCount = m_nCollected;
    m_paging->Reset(m_nCollected);
    // Rows edited before this collection show their templates' own text again.
    for (const UpdateEntry* entry : m_entries) {
        if (C3DTemplate* textTemplate = TemplateOfEntry(entry))
            textTemplate->SetPendingPara(nullptr);
    }
    if (CMfcglView* view = CanvasView())
        m_nTranslateMode = view->GetTranslateMode();
    ShowRows(false);
    if (countChanged)
        ShowFirstPage();
}

void CUpdateAdjustingDiag::ShowRows(bool edited)
{
    if (!m_controls->scroll)
        return;
    for (int row = 0; row < kRows; ++row) {
        const CUpdatePaging::Row& shown = m_paging->Rows()[static_cast<size_t>(row)];
        if (shown.ReadOnly()) {
            NameLabel(row)->clear();
            NumberLabel(row)->clear();
            SetBoxText(row, QString());
            EnableRow(row, false);
            continue;
        }
        EnableRow(row, true);
        FillRow(row, shown.index, edited);
    }
    QScrollBar* scroll = m_controls->scroll;
    const QSignalBlocker quiet(scroll);
    scroll->setRange(0, m_paging->ScrollLimit());
    scroll->setPageStep(1);
    scroll->setSliderPosition(m_paging->ScrollPosition());
    scroll->setEnabled(m_paging->UpArrowEnabled() || m_paging->DownArrowEnabled());
}

void CUpdateAdjustingDiag::FillRow(int row, int index, bool edited)
{
    if (index >= 0 && index < m_names.size())
        NameLabel(row)->setText(m_names[index]);
    if (index >= 0 && index < m_numbers.size())
        NumberLabel(row)->setText(m_numbers[index]);
    const QStringList& values = edited ? m_editedValues : m_collectedValues;
    if (index >= 0 && index < values.size())
        ShowValue(row, index, edited ? values[index] : CUpdatePaging::ToBoxText(values[index]), edited);
}

void CUpdateAdjustingDiag::EnableRow(int row, bool enable)
{
    ValueBox(row)->setReadOnly(!enable);
    if (m_bHasBrowse)
        BrowseButton(row)->setEnabled(enable);
}

void CUpdateAdjustingDiag::SetBoxText(int row, const QString& text)
{
    orvia::ui::CWideRichEdit* box = ValueBox(row);
    const bool filling = m_filling;
    m_filling = true;
    box->SetWindowTextW(text);
    box->document()->setModified(false);
    m_filling = filling;
}

void CUpdateAdjustingDiag::FillBox(int row, const std::function<void(orvia::ui::CWideRichEdit&)>& fill)
{
    orvia::ui::CWideRichEdit* box = ValueBox(row);
    if (!box)
        return;
    const bool filling = m_filling;
    m_filling = true;
    fill(*box);
    box->document()->setModified(false);
    m_filling = filling;
}

void CUpdateAdjustingDiag::ApplyRowFontToBox(int row)
{
    const Controls& c = *m_controls;
    FillBox(row, [&c](orvia::ui::CWideRichEdit& box) {
        QTextCharFormat rowFace;
        rowFace.setFontFamilies({c.rowFont.family()});
        rowFace.setProperty(QTextFormat::FontPixelSize, c.rowFont.pixelSize());
        QTextCursor whole(box.document());
        whole.select(QTextCursor::Document);
        whole.mergeCharFormat(rowFace);
        box.document()->setDefaultFont(c.rowFont);
        if (c.editHeight > 0)
            box.setFixedHeight(c.editHeight);
    });
}

C3DTemplate* CUpdateAdjustingDiag::TemplateOfEntry(const UpdateEntry* entry)
{
    CNode* node = entry ? entry->GetNode() : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive || primitive->GetTypeId() != orvia::ptype::Template3D)
        return nullptr;
    return dynamic_cast<C3DTemplate*>(primitive);
}

void CUpdateAdjustingDiag::ShowValue(int row, int index, const QString& value, bool edited)
{
    (void)index;
    (void)edited;
    SetBoxText(row, value);
}

void CUpdateAdjustingDiag::StoreValue(int row, int index, const QString& value)
{
    if (index >= 0 && index < m_editedValues.size())
        m_editedValues[index] = value;
    if (orvia::ui::CWideRichEdit* box = ValueBox(row))
        box->document()->setModified(false);
}

void CUpdateAdjustingDiag::OnEditChange(int row)
{
    orvia::ui::CWideRichEdit* box = ValueBox(row);
    if (m_filling || m_editedValues.isEmpty() || !box || !box->document()->isModified())
        return;
    const QString text = box->GetWindowTextW();
    m_bDirty = true;
    const int index = RowToIndex(row + 1);
    if (index >= 0)
        StoreValue(row, index, text);
}

void CUpdateAdjustingDiag::Browse(int row)
{
    OnEditChange(row);
}

void CUpdateAdjustingDiag::OnBrowse(int row)
{
    RunBusy("Browse", [&] { Browse(row); });
}

bool CUpdateAdjustingDiag::RunBusy(const char* what, const std::function<void()>& step)
{
    ++m_nBusy;
    bool ok = true;
    try {
        step();
    } catch (const std::exception& error) {
        CLogger::Instance().Log(15, "Main", "Template Update: %s of \"%s\" failed: %s", what,
                                m_strName.toUtf8().constData(), error.what());
        ok = false;
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "Template Update: %s of \"%s\" failed", what,
                                m_strName.toUtf8().constData());
        ok = false;
    }
    --m_nBusy;
    return ok;
}

void CUpdateAdjustingDiag::ApplyUpdates()
{
    if (m_document)
        m_document->UpdateAllViews(nullptr, 0, nullptr);
}

// A failed apply keeps the window open with the edits, and says why.
void CUpdateAdjustingDiag::OnOK()
{
    ++m_nBusy;
    QString failure;
    try {
        if (m_applyAll)
            m_applyAll();
        else
            ApplyUpdates();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    --m_nBusy;
    if (!failure.isEmpty()) {
        CLogger::Instance().Log(15, "Main", "Template Update: applying failed: %s", failure.toUtf8().constData());
        orvia::PromptRequest request;
        request.text = QStringLiteral("The template update could not be applied:\n%1").arg(failure);
        request.icon = orvia::PromptIcon::Error;
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        return;
    }
    OnCancel();
}

void CUpdateAdjustingDiag::OnCancel()
{
    if (m_close)
        m_close();
}

// The current output's canvas item (the scene its embedded macro runs on),
// else the canvas's current scene.
CSceneGraph* CUpdateAdjustingDiag::GetUpdateScene() const
{
    return m_document ? m_document->GetMacroSceneEntry() : nullptr;
}

CMfcglView* CUpdateAdjustingDiag::CanvasView() const
{
    return m_document ? m_document->FindView<CMfcglView>() : nullptr;
}

void CUpdateAdjustingDiag::FocusRow(int row)
{
    orvia::ui::CWideRichEdit* box = ValueBox(row);
    if (!box)
        return;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

// The page gains the focus (its tab picked, the window activated): the
// rows are collected again unless an apply or a browse runs.
void CUpdateAdjustingDiag::focusInEvent(QFocusEvent* event)
{
    CTabDialog::focusInEvent(event);
    if (IsBusy())
        return;
    CollectEntries();
    FocusRow(0);
}

// ---- paging ----

void CUpdateAdjustingDiag::AfterStep()
{
    ShowRows(true);
    if (const int row = m_paging->TakeFocusRow(); row > 0)
        FocusRow(row - 1);
}

void CUpdateAdjustingDiag::LineDown()
{
    m_paging->LineDown();
    AfterStep();
}

void CUpdateAdjustingDiag::LineUp()
{
    m_paging->LineUp();
    AfterStep();
}

void CUpdateAdjustingDiag::PageDown(int position)
{
    m_paging->PageDown(position);
    AfterStep();
}

void CUpdateAdjustingDiag::PageUp(int position)
{
    m_paging->PageUp(position);
    AfterStep();
}

void CUpdateAdjustingDiag::ShowFirstPage()
{
    m_paging->ShowFirstPage();
    AfterStep();
}

void CUpdateAdjustingDiag::ShowLastPage()
{
    m_paging->ShowLastPage();
    AfterStep();
}

void CUpdateAdjustingDiag::OnScrollAction(int action)
{
    const int position = m_paging->ScrollPosition();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: LineDown(); break;
    case QAbstractSlider::SliderSingleStepSub: LineUp(); break;
    case QAbstractSlider::SliderPageStepAdd: PageDown(position + 5); break;
    case QAbstractSlider::SliderPageStepSub: PageUp(position - 5); break;
    case QAbstractSlider::SliderToMinimum: ShowFirstPage(); break;
    case QAbstractSlider::SliderToMaximum: ShowLastPage(); break;
    case QAbstractSlider::SliderMove:
        if (m_controls->scroll->sliderPosition() < position)
            LineUp();
        else if (m_controls->scroll->sliderPosition() > position)
            LineDown();
        break;
    default: break;
    }
    m_controls->scroll->setSliderPosition(m_paging->ScrollPosition());
}

int CUpdateAdjustingDiag::RowOf(const QObject* box) const
{
    for (int row = 0; row < kRows; ++row) {
        if (m_controls->rows[static_cast<size_t>(row)].value == box)
            return row;
    }
    return -1;
}

} // namespace orvia::xmltemplates
