#include "ui/FontDlgBar.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "document/ports/MacroEngine.h"
#include "mainframe/MainFrame.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/MethodFrame.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/effectparams/PaletteRegistry.h"
#include "text/fonts/FontFaceList.h"
#include "ui/MainFrameWnd.h"
#include "ui/SwatchCbox.h"
#include "ui/fonts/CanvasFontHints.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include "ui/fonts/TTFontPreviewDlg.h"

#include <cctype>
#include <cstdlib>

namespace orvia::ui {

namespace {

// The hint the canvas document's views get when the palettes were recalled.
constexpr uint32_t kPalettesChangedHint = 9;
// The justification's colour-code kind.
constexpr uint32_t kJustificationKind = 3;
// The rebuild of both swatches (RefreshSwatchItem's item above 18).
constexpr int32_t kFontBarRebuildItem = 19;
constexpr int32_t kFontBarBoldWeight = 700;

bool FontBarMacroIsExecuting()
{
    const IMacroEngine* engine = Service<IMacroEngine>();
    return engine && engine->IsMacroExecuting();
}

// The bar's style and justification buttons, in the order of m_buttons.
struct FontBarButton
{
    int id;
    const char* text;
    const char* tip;
};
constexpr FontBarButton kFontBarButtons[] = {
    {CFontDlgBar::kIdBold, "Bld", "Bold"},
    {CFontDlgBar::kIdItalic, "Itl", "Italics"},
    {CFontDlgBar::kIdUnderline, "Und", "Underline"},
    {static_cast<int>(cmd::ID_LEFT_JUSTIFY), "Lft", "Left Justify"},
    {static_cast<int>(cmd::ID_CENTER_JUSTIFY), "Ctr", "Center Justify"},
    {static_cast<int>(cmd::ID_RIGHT_JUSTIFY), "Rgt", "Right Justify"},
    {static_cast<int>(cmd::ID_VERTICAL_CENTER), "VCt", "Vertical centering"},
};
constexpr size_t kFontBarStyleButtons = 3;

// The font bar's automation object; it reaches the bar only while the bar lives.
class CFontBarAutomation final : public CDispatchObject
{
public:
    explicit CFontBarAutomation(CFontDlgBar* bar) : m_bar(bar) {}

    const CDispatchMap& DispatchMap() const override
    {
        static const CDispatchMap map = [] {
            CDispatchMap made;
            made.Add({QStringLiteral("Face"), DispatchMemberKind::PropertyGet, {}, VT_DISPATCH,
                      [](CDispatchObject& self, DispatchCall&) {
                          return DispatchValue(static_cast<CFontBarAutomation&>(self).Swatch("GetFace", CFontDlgBar::kFaceComponent));
                      },
                      nullptr});
            made.Add({QStringLiteral("Edge"), DispatchMemberKind::PropertyGet, {}, VT_DISPATCH,
                      [](CDispatchObject& self, DispatchCall&) {
                          return DispatchValue(static_cast<CFontBarAutomation&>(self).Swatch("GetEdge", CFontDlgBar::kEdgeComponent));
                      },
                      nullptr});
            made.Add({QStringLiteral("SavePalette"), DispatchMemberKind::Method, {VT_BSTR}, VT_BOOL,
                      [](CDispatchObject& self, DispatchCall& call) {
                          return Variant::FromBool(static_cast<CFontBarAutomation&>(self).SavePalette(call.Text(0)));
                      },
                      nullptr});
            made.Add({QStringLiteral("RecallPalette"), DispatchMemberKind::Method, {VT_BSTR}, VT_BOOL,
                      [](CDispatchObject& self, DispatchCall& call) {
                          return Variant::FromBool(static_cast<CFontBarAutomation&>(self).RecallPalette(call.Text(0)));
                      },
                      nullptr});
            made.Add({QStringLiteral("UpdateCombo"), DispatchMemberKind::Method, {VT_I4, VT_I4}, VT_EMPTY,
                      [](CDispatchObject& self, DispatchCall& call) {
                          static_cast<CFontBarAutomation&>(self).UpdateCombo(call.Long(0), call.Long(1));
                          return Variant();
                      },
                      nullptr});
            return made;
        }();
        return map;
    }
    const char* ClassName() const override { return "CFontDlgBar"; }

private:
    template <class Body>
    auto Run(const char* name, const QString& entry, Body&& body)
    {
        return RunInMethodFrame(MethodFrame{name, entry, &FontBarMacroIsExecuting}, std::forward<Body>(body));
    }
    QString Entry(const char* member, const QString& rest = QString()) const
    {
        return QStringLiteral("CFontDlgBar::%1(this:%2%3)")
            .arg(QLatin1String(member), QString::asprintf("%p", static_cast<const void*>(this)), rest);
    }

    CDispatchObject* Swatch(const char* member, int32_t component)
    {
        return Run("CFontDlgBar::GetSwatch", Entry(member), [&]() -> CDispatchObject* {
            if (!m_bar)
                return nullptr;
            CSwatchCbox* swatch = component == CFontDlgBar::kFaceComponent ? m_bar->FaceSwatch() : m_bar->EdgeSwatch();
            return swatch ? swatch->Automation() : nullptr;
        });
    }
    bool SavePalette(const QString& file)
    {
        return Run("CFontDlgBar::SavePalette", Entry("SavePalette", QStringLiteral(",zFile=\"%1\"").arg(file)),
                   [&] { return m_bar && m_bar->SavePalette(file); });
    }
    bool RecallPalette(const QString& file)
    {
        return Run("CFontDlgBar::RecallPalette", Entry("RecallPalette", QStringLiteral(",zFile=\"%1\"").arg(file)),
                   [&] { return m_bar && m_bar->RecallPalette(file); });
    }
    void UpdateCombo(int32_t component, int32_t entry)
    {
        Run("CFontDlgBar::UpdateSolidColor",
            Entry("UpdateSolidColor", QStringLiteral(",component=%1,paletteEntry=%2").arg(component).arg(entry)), [&] {
                if (m_bar)
                    m_bar->RefreshSwatchItem(component, entry, true, true);
            });
    }

    QPointer<CFontDlgBar> m_bar;
};

} // namespace

CFontDlgBar::CFontDlgBar(QWidget* owner, CMainFrame* frame)
    : QToolBar(QStringLiteral("Font Selection"), owner), m_owner(owner), m_frame(frame)
{
    setObjectName(QStringLiteral("Font Tools"));
    setWindowTitle(QStringLiteral("Font Selection"));
    BuildControls();
    RefreshFonts();
    // The stored palettes come first: the swatches show them.
    if (m_frame)
        CPaletteRegistry(m_frame->GetSettingsStore()).ProcessAllPalettes(m_frame->GetPalettes(), true);
    RefreshSwatchItem(kFaceComponent, kFontBarRebuildItem, true, true);
    SelectCurrentColours();
    FillSizes();
    UpdateData(false);
    m_lastView = nullptr;
    m_operatorPicked = false;
    m_automation = new CFontBarAutomation(this);
}

CFontDlgBar::~CFontDlgBar()
{
    if (m_frame)
        CPaletteRegistry(m_frame->GetSettingsStore()).ProcessAllPalettes(m_frame->GetPalettes(), false);
    m_automation->Release();
}

void CFontDlgBar::BuildControls()
{
    ROVUColorGradient* palettes = m_frame ? &m_frame->GetPalettes() : nullptr;
    m_face = new CSwatchCbox(palettes, kFaceComponent, this);
    m_face->setObjectName(QStringLiteral("Face color"));
    m_face->setToolTip(QStringLiteral("Face color"));
    m_face->setStatusTip(QStringLiteral("Pull down to select a face color"));
    addWidget(m_face);
    m_edge = new CSwatchCbox(palettes, kEdgeComponent, this);
    m_edge->setObjectName(QStringLiteral("Edge color"));
    m_edge->setToolTip(QStringLiteral("Edge color"));
    m_edge->setStatusTip(QStringLiteral("Pull down to select the edge/side color"));
    addWidget(m_edge);
    connect(m_face, &QComboBox::activated, this, [this](int item) { OnFacePicked(item); });
    connect(m_edge, &QComboBox::activated, this, [this](int item) { OnEdgePicked(item); });

    m_fontBox = new QComboBox(this);
    m_fontBox->setObjectName(QStringLiteral("Font Box"));
    m_fontBox->setEditable(true);
    m_fontBox->setInsertPolicy(QComboBox::NoInsert);
    m_fontBox->setToolTip(QStringLiteral("Font facename"));
    m_fontBox->setStatusTip(QStringLiteral("Pull down to select the font facename"));
    addWidget(m_fontBox);
    connect(m_fontBox, &QComboBox::activated, this, [this](int item) { OnFaceChosen(m_fontBox->itemText(item)); });

    m_sizeBox = new QComboBox(this);
    m_sizeBox->setObjectName(QStringLiteral("Size Box"));
    m_sizeBox->setEditable(true);
    m_sizeBox->setInsertPolicy(QComboBox::NoInsert);
    m_sizeBox->setToolTip(QStringLiteral("Font size"));
    m_sizeBox->setStatusTip(QStringLiteral("Pull down to select the font size"));
    addWidget(m_sizeBox);
    connect(m_sizeBox, &QComboBox::activated, this, [this](int item) { OnSizeChosen(m_sizeBox->itemText(item)); });

    for (size_t at = 0; at < m_buttons.size(); ++at) {
        const FontBarButton& made = kFontBarButtons[at];
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(made.text));
        button->setText(QLatin1String(made.text));
        button->setToolTip(QLatin1String(made.tip));
        const int id = made.id;
        if (at < kFontBarStyleButtons) {
            button->setCheckable(true);
            connect(button, &QToolButton::clicked, this, [this, id] { OnStyleToggled(id); });
        } else {
            connect(button, &QToolButton::clicked, this, [this, id] { OnJustify(static_cast<uint32_t>(id)); });
        }
        addWidget(button);
        m_buttons[at] = button;
    }
    // The character map of the face shown: a picked character is typed into
    // the canvas text, a face chosen with OK goes to the text as the font box's would.
    m_charMap = new QToolButton(this);
    m_charMap->setObjectName(QStringLiteral("Character Map"));
    m_charMap->setText(QStringLiteral("Chr"));
    m_charMap->setToolTip(QStringLiteral("Character map"));
    m_charMap->setStatusTip(QStringLiteral("Show every character of the font to type one into the text"));
    addWidget(m_charMap);
    connect(m_charMap, &QToolButton::clicked, this, [this] { OpenCharacterMap(); });
    // The keyboard filter sees every control and its edit field.
    for (QWidget* control : std::initializer_list<QWidget*>{m_face, m_edge, m_fontBox, m_sizeBox, m_fontBox->lineEdit(),
                                                            m_sizeBox->lineEdit()})
        control->installEventFilter(this);
    for (QAbstractButton* button : m_buttons)
        button->installEventFilter(this);
}

CTTFontPreviewDlg* CFontDlgBar::OpenCharacterMap()
{
    if (m_characterMap)
        return m_characterMap;
    auto* dialog = new CTTFontPreviewDlg(nullptr, m_format.faceName, kCharacterMapFirst, kCharacterMapLast, window(),
                                         FontNames());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_characterMap = dialog;
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (!dialog->FaceName().isEmpty() && dialog->FaceName() != m_format.faceName)
            OnFaceChosen(dialog->FaceName());
    });
    dialog->open();
    return dialog;
}

QAbstractButton* CFontDlgBar::Button(int id) const
{
    for (size_t at = 0; at < m_buttons.size(); ++at) {
        if (kFontBarButtons[at].id == id)
            return m_buttons[at];
    }
    return nullptr;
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
    // The vertical fonts (names beginning with an at sign) are left out.
    for (const QString& family : orvia::FontFaceNames()) {
        if (!family.startsWith(QLatin1Char('@')))
            m_fontBox->addItem(family);
    }
    const int kept = m_fontBox->findText(shown, Qt::MatchExactly);
    if (kept >= 0)
        m_fontBox->setCurrentIndex(kept);
    else
        m_fontBox->setEditText(shown);
}

void CFontDlgBar::FillSizes()
{
    const QSignalBlocker quiet(m_sizeBox);
    m_sizeBox->clear();
    for (int32_t size = kFirstSize; size <= kLastSize; size += kSizeStep) {
        const QString text = QString::number(size);
        if (size == m_format.size) {
            const int old = m_sizeBox->findText(text, Qt::MatchExactly);
            if (old >= 0)
                m_sizeBox->removeItem(old);
        }
        m_sizeBox->addItem(text);
    }
}

void CFontDlgBar::UpdateData(bool save)
{
    if (save) {
        m_format.faceName = m_fontBox->currentText();
        return;
    }
    LoadSwatches();
    {
        const QSignalBlocker quiet(m_sizeBox);
        const QString size = QString::number(m_format.size);
        int item = m_sizeBox->findText(size, Qt::MatchExactly);
        if (item < 0) {
            m_sizeBox->addItem(size);
            item = m_sizeBox->count() - 1;
        }
        m_sizeBox->setCurrentIndex(item);
    }
    m_buttons[0]->setChecked(m_format.bold);
    m_buttons[1]->setChecked(m_format.italic);
    m_buttons[2]->setChecked(m_format.underline);
    const QSignalBlocker quiet(m_fontBox);
    const int face = m_fontBox->findText(m_format.faceName, Qt::MatchExactly);
    m_fontBox->setCurrentIndex(face);
    // A face that is not installed stays in the edit field.
    if (face < 0)
        m_fontBox->setEditText(m_format.faceName);
}

void CFontDlgBar::ClearDocumentBitmapFont()
{
    if (CTimelineDoc* document = Service<CTimelineDoc>())
        ClearCanvasBitmapFont(*document);
}

void CFontDlgBar::FocusCanvasView()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    auto* view = document ? dynamic_cast<QWidget*>(document->GetMfcglView()) : nullptr;
    if (view)
        view->setFocus(Qt::OtherFocusReason);
}

void CFontDlgBar::Apply(bool isFont, int32_t kind, void* value)
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (!document)
        return;
    ClearDocumentBitmapFont();
    document->UpdateAllViews(nullptr, hint::Pack(isFont ? kFontCode : kColourCode, static_cast<uint32_t>(kind)), value);
    // The width the document stored is compared, so that every font tool
    // announces a new width once.
    if (isFont)
        AnnounceCanvasSpaceWidth(*document);
    FocusCanvasView();
}

void CFontDlgBar::SetJustification(uint32_t command)
{
    if (command < kIdLeftJustify || command > kIdVerticalCenter)
        return;
    m_format.justification = static_cast<int16_t>(command - kIdLeftJustify);
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (!document)
        return;
    ClearDocumentBitmapFont();
    document->UpdateAllViews(nullptr, hint::Pack(kColourCode, kJustificationKind),
                             reinterpret_cast<void*>(static_cast<intptr_t>(m_format.justification)));
    FocusCanvasView();
}

void CFontDlgBar::OnFaceChosen(const QString& face)
{
    m_format.faceName = face;
    // The face goes out as the font record's name: 31 bytes at most.
    m_faceBytes = face.toLocal8Bit().left(kFaceNameSize - 1);
    Apply(true, kFontFace, m_faceBytes.data());
}

void CFontDlgBar::OnSizeChosen(const QString& text)
{
    m_format.size = std::atoi(text.toLocal8Bit().constData());
    Apply(true, kFontSize, reinterpret_cast<void*>(static_cast<intptr_t>(m_format.size)));
}

void CFontDlgBar::OnSizeEdited()
{
    m_sizeTyped = false;
    OnSizeChosen(m_sizeBox->currentText());
}

void CFontDlgBar::OnStyleToggled(int id)
{
    bool* flag = id == kIdBold ? &m_format.bold : id == kIdItalic ? &m_format.italic : &m_format.underline;
    const int32_t kind = id == kIdBold ? kFontBold : id == kIdItalic ? kFontItalic : kFontUnderline;
    *flag = !*flag;
    if (QAbstractButton* button = Button(id))
        button->setChecked(*flag);
    Apply(true, kind, reinterpret_cast<void*>(static_cast<intptr_t>(*flag ? 1 : 0)));
}

void CFontDlgBar::OnJustify(uint32_t command)
{
    // The main window routes the command to the canvas view.
    if (auto* window = dynamic_cast<CMainFrameWnd*>(m_owner))
        window->OnCommand(command);
}

void CFontDlgBar::ShowTextStyle(const LOGFONTA& font, const EFFPAR& effects, int32_t styleNumber)
{
    (void)styleNumber;
    m_format.faceName = engine2d::FaceNameOf(font);
    if (font.lfHeight != 0)
        m_format.size = std::abs(font.lfHeight);
    m_format.bold = font.lfWeight >= kFontBarBoldWeight;
    m_format.italic = font.lfItalic != 0;
    m_format.underline = font.lfUnderline == 1;
    m_format.faceColour = effects.faceColor & 0xFFFFFFu;
    m_format.edgeColour = effects.edgeColor[1] & 0xFFFFFFu;
    ShowStyleRamps(effects);
    UpdateData(false);
}

void CFontDlgBar::ShowStyleColours(const EFFPAR& effects)
{
    m_format.faceColour = effects.faceColor & 0xFFFFFFu;
    m_format.edgeColour = effects.edgeColor[1] & 0xFFFFFFu;
    ShowStyleRamps(effects);
    UpdateData(false);
}

void CFontDlgBar::ShowFaceName(const LOGFONTA& font)
{
    m_format.faceName = engine2d::FaceNameOf(font);
    UpdateData(false);
}

bool CFontDlgBar::FilterKey(QObject* watched, int key, const QString& text)
{
    const bool escape = key == Qt::Key_Escape;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool backspace = key == Qt::Key_Backspace;
    const bool character = !text.isEmpty() && !text.at(0).isNull() && (text.at(0).isPrint() || enter || backspace);
    // Keys without a character (arrows, Delete) reach the controls.
    if (!escape && !character && !enter && !backspace)
        return false;
    const bool inSize = watched == m_sizeBox || watched == m_sizeBox->lineEdit();
    const bool inFace = watched == m_fontBox || watched == m_fontBox->lineEdit();
    const bool inSwatch = watched == m_face || watched == m_edge;
    // Escape goes on to the input method in the edit controls.
    if (escape)
        return !(inSize || inFace || inSwatch);
    if (enter || backspace) {
        if (inSize)
            m_sizeTyped = true;
        return !(inSize || inFace);
    }
    const char first = text.at(0).toLatin1();
    if (inSize) {
        const bool digit = std::isdigit(static_cast<unsigned char>(first)) != 0;
        if (digit)
            m_sizeTyped = true;
        return !digit;
    }
    if (inFace)
        return std::isalpha(static_cast<unsigned char>(first)) == 0;
    return true;
}

bool CFontDlgBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return FilterKey(watched, key->key(), key->text());
    }
    // Leaving the size box after typing applies the typed size.
    if (event->type() == QEvent::FocusOut && m_sizeTyped &&
        (watched == m_sizeBox || watched == m_sizeBox->lineEdit()))
        OnSizeEdited();
    return QToolBar::eventFilter(watched, event);
}

bool CFontDlgBar::SavePalette(const QString& file)
{
    if (!m_frame)
        return false;
    CPaletteRegistry(m_frame->GetSettingsStore()).ProcessAllPalettes(m_frame->GetPalettes(), false);
    return m_frame->ExportRegistryKey(QStringLiteral("Palettes"), file);
}

bool CFontDlgBar::RecallPalette(const QString& file)
{
    if (!m_frame)
        return false;
    CPaletteRegistry registry(m_frame->GetSettingsStore());
    if (!registry.ImportPaletteFile(file) || !registry.ProcessAllPalettes(m_frame->GetPalettes(), true))
        return false;
    RefreshSwatchItem(kFaceComponent, kFontBarRebuildItem, true, true);
    if (CTimelineDoc* document = Service<CTimelineDoc>())
        document->UpdateAllViews(nullptr, kPalettesChangedHint, nullptr);
    return true;
}

CDispatchObject* CFontDlgBar::Automation()
{
    m_automation->AddRef();
    return m_automation;
}

} // namespace orvia::ui
