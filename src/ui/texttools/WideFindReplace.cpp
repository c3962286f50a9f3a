// CWideFindReplace: find and replace over the text objects of a scene.

#include "ui/texttools/WideFindReplace.h"

#include "core/strings/StringConversions.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoEditText.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/rtf/KeyboardLanguage.h"
#include "text/window/Window2D.h"
#include "ui/texttools/PelmarInitRichEdit.h"
#include "ui/texttools/TextEditPropPage.h"
#include "ui/texttools/WideRichEdit.h"
#include "views/MfcglView.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace {

// The keyboard language whose fields take the template's typeface.
constexpr uint16_t kFindReplaceEnglish = 9;
constexpr uint16_t kFindReplaceLanguageMask = 0x3FF;

// Holds a reference on the node kept in `slot`.
void FindReplaceKeep(CNode*& slot, CNode* node)
{
    if (slot == node)
        return;
    if (node)
        node->AddRef();
    if (slot)
        slot->Release();
    slot = node;
}

C3DTemplate* FindReplaceTemplateOf(CNode* node)
{
    return node ? dynamic_cast<C3DTemplate*>(node->GetPrimitive()) : nullptr;
}

CWindow2D* FindReplaceWindowOf(CNode* node)
{
    return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
}

} // namespace

namespace orvia::ui {

CWideFindReplace::CWideFindReplace(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find / Replace"));
    setModal(false);
    auto* form = new QFormLayout;
    m_findField = CPelmarInitRichEdit::MakeField(this, kFindFieldId, false);
    m_replaceField = CPelmarInitRichEdit::MakeField(this, kReplaceFieldId, false);
    form->addRow(QStringLiteral("Fi&nd what:"), m_findField);
    form->addRow(QStringLiteral("Re&place with:"), m_replaceField);
    m_wholeWordBox = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_matchCaseBox = new QCheckBox(QStringLiteral("Match &case"), this);

    auto* buttons = new QVBoxLayout;
    auto* findNext = new QPushButton(QStringLiteral("&Find Next"), this);
    findNext->setDefault(true);
    m_replaceAllButton = new QPushButton(QStringLiteral("Replace &All"), this);
    auto* replace = new QPushButton(QStringLiteral("&Replace"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* button : {findNext, m_replaceAllButton, replace, cancel})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(m_wholeWordBox);
    left->addWidget(m_matchCaseBox);
    left->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);

    connect(findNext, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_replaceAllButton, &QPushButton::clicked, this, [this] { OnReplaceAll(); });
    connect(replace, &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(m_wholeWordBox, &QCheckBox::toggled, this, [this](bool on) { m_wholeWord = on; });
    connect(m_matchCaseBox, &QCheckBox::toggled, this, [this](bool on) { m_matchCase = on; });
    m_findField->installEventFilter(this);
    m_replaceField->installEventFilter(this);
    orvia::InstallService<orvia::IFindReplace>(this);
}

bool CWideFindReplace::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_findField)
            OnFindSetFocus(*m_findField);
        else if (watched == m_replaceField)
            OnFindSetFocus(*m_replaceField);
    }
    return QDialog::eventFilter(watched, event);
}

void CWideFindReplace::OnFindSetFocus(CWideRichEdit& field)
{
    if ((orvia::CurrentKeyboardLanguage() & kFindReplaceLanguageMask) != kFindReplaceEnglish
        || !CPelmar2dCGWnd::m_bUsingExternalIME.load())
        return;
    CTextEditPropPage* page = CTextEditPropPage::GetActive();
    orvia::CharFormat2A format;
    if (!page || !page->GetCharFormat(&format, true))
        return;
    format.dwMask = orvia::kCfmFace;
    field.SetDefaultCharFormat(format);
    field.SetSelectionCharFormat(format);
}

CWideFindReplace::~CWideFindReplace()
{
    if (orvia::Service<orvia::IFindReplace>() == this)
        orvia::InstallService<orvia::IFindReplace>(nullptr);
    FindReplaceKeep(m_current, nullptr);
    FindReplaceKeep(m_start, nullptr);
}

void CWideFindReplace::accept()
{
    OnFindNext();
}

void CWideFindReplace::reject()
{
    // Modeless: Cancel closes and the dialog goes.
    hide();
    deleteLater();
}

void CWideFindReplace::ResetSearch()
{
    FindReplaceKeep(m_current, nullptr);
    FindReplaceKeep(m_start, nullptr);
    m_position = 0;
}

QString CWideFindReplace::GetFindText() const
{
    return m_findField->GetWindowTextW();
}

QString CWideFindReplace::GetReplaceText() const
{
    return m_replaceField->GetWindowTextW();
}

uint32_t CWideFindReplace::SearchFlags() const
{
    uint32_t flags = CTextEditPropPage::kFindDown;
    if (m_matchCase)
        flags |= CTextEditPropPage::kFindMatchCase;
    if (m_wholeWord)
        flags |= CTextEditPropPage::kFindWholeWord;
    return flags;
}

void CWideFindReplace::Tell(const QString& text)
{
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(text, orvia::MB_OK));
}

bool CWideFindReplace::Validate(bool checkFind, bool checkReplace) const
{
    if (!checkFind && !checkReplace)
        return true;
    const QString find = GetFindText();
    if (find.isEmpty()) {
        Tell(QString::fromLatin1(kFindEmpty));
        return false;
    }
    if (checkReplace && m_matchCase && GetReplaceText() == find) {
        Tell(QString::fromLatin1(kTextsMatch));
        return false;
    }
    return true;
}

bool CWideFindReplace::ViewAndScene(CTextEditPropPage** page, CMfcglView** view) const
{
    *page = CTextEditPropPage::GetActive();
    *view = *page ? (*page)->GetView() : nullptr;
    return *view && (*view)->GetCurrentScene();
}

CNode* CWideFindReplace::StartWalk(bool fromScratch)
{
    CTextEditPropPage* page = nullptr;
    CMfcglView* view = nullptr;
    if (!ViewAndScene(&page, &view))
        return nullptr;
    CSceneGraph* scene = view->GetCurrentScene();
    if (fromScratch) {
        FindReplaceKeep(m_current, nullptr);
    } else if (m_current) {
        if (scene->ContainsNode(m_current))
            return m_current; // the next search goes on from the selection in it
        FindReplaceKeep(m_current, nullptr);
    }
    if (!fromScratch) {
        CPrimitive* edited = view->GetActiveTemplate();
        if (!edited)
            edited = view->GetActiveTextWindow(false);
        // Only a text object the walk would reach (not a clock or timer).
        CPrimitive* text = scene->GetNextTextPrimitive(nullptr, true);
        while (text && edited && text != edited)
            text = scene->GetNextTextPrimitive(text, true);
        CNode* node = text ? text->GetOwnerNode() : nullptr;
        FindReplaceKeep(m_current, node && scene->ContainsNode(node) ? node : nullptr);
    }
    if (!m_current) {
        CPrimitive* first = scene->GetNextTextPrimitive(nullptr, true);
        FindReplaceKeep(m_current, first ? first->GetOwnerNode() : nullptr);
    }
    m_position = 0;
    PrepareNode(m_current);
    FindReplaceKeep(m_start, m_current);
    return m_current;
}

CNode* CWideFindReplace::NextNode()
{
    CTextEditPropPage* page = nullptr;
    CMfcglView* view = nullptr;
    if (!ViewAndScene(&page, &view))
        return nullptr;
    CSceneGraph* scene = view->GetCurrentScene();
    if (m_start && !scene->ContainsNode(m_start))
        FindReplaceKeep(m_start, nullptr);
    if (m_current && !scene->ContainsNode(m_current))
        FindReplaceKeep(m_current, nullptr);
    if (!m_current)
        return nullptr;
    CPrimitive* next = scene->GetNextTextPrimitive(m_current->GetPrimitive(), true);
    CNode* node = next ? next->GetOwnerNode() : nullptr;
    if (!node && m_start) {
        // Once round: the scene's first text object.
        CPrimitive* first = scene->GetNextTextPrimitive(nullptr, true);
        node = first ? first->GetOwnerNode() : nullptr;
    }
    if (!node || node == m_start) {
        FindReplaceKeep(m_current, nullptr);
        FindReplaceKeep(m_start, nullptr);
        return nullptr;
    }
    FindReplaceKeep(m_current, node);
    m_position = 0;
    PrepareNode(m_current);
    return m_current;
}

void CWideFindReplace::PrepareNode(CNode* node)
{
    CTextEditPropPage* page = nullptr;
    CMfcglView* view = nullptr;
    if (!node || !ViewAndScene(&page, &view))
        return;
    if (CTimelineDoc* document = view->GetDocument())
        document->SelectNode(node, true, false, false);
    if (C3DTemplate* active = FindReplaceTemplateOf(node)) {
        page->LoadTemplate(*active, true);
        page->SetSel(0, 0);
    } else if (CWindow2D* window = FindReplaceWindowOf(node)) {
        window->LegacyWindow().DLObject().ClearSelection();
        m_position = 0;
        page->ResetField(false);
    }
}

int32_t CWideFindReplace::FindInNode(bool offerWrap)
{
    CTextEditPropPage* page = nullptr;
    CMfcglView* view = nullptr;
    if (!ViewAndScene(&page, &view) || !m_current || !m_current->GetPrimitive())
        return 1;
    const QString find = GetFindText();
    if (FindReplaceTemplateOf(m_current)) {
        const bool offer = offerWrap && m_current == m_start;
        return page->FindText(find, SearchFlags(), offer) == orvia::S_OK ? 0 : 1;
    }
    CWindow2D* window = FindReplaceWindowOf(m_current);
    if (!window)
        return 1;
    // The 2D engine takes narrow text.
    const std::string narrow = ::WideToAnsi(find);
    const int32_t hit =
        window->LegacyWindow().DLObject().FindString(narrow.c_str(), m_matchCase, m_wholeWord, &m_position);
    if (hit == 0)
        return 1;
    view->update();
    return 0;
}

int32_t CWideFindReplace::ReplaceInNode()
{
    CTextEditPropPage* page = nullptr;
    CMfcglView* view = nullptr;
    if (!ViewAndScene(&page, &view))
        return -1;
    if (!m_current)
        return 0;
    if (!m_current->GetPrimitive())
        return FindInNode(true);
    const QString find = GetFindText();
    const QString replace = GetReplaceText();
    if (FindReplaceTemplateOf(m_current)) {
        const QString selected = page->GetSelText();
        const bool same = m_matchCase ? selected == find : selected.compare(find, Qt::CaseInsensitive) == 0;
        if (same && !selected.isEmpty())
            page->ReplaceSel(replace, true);
        return FindInNode(true);
    }
    CWindow2D* window = FindReplaceWindowOf(m_current);
    if (!window)
        return 1;
    const std::string narrowFind = ::WideToAnsi(find);
    const std::string narrowReplace = ::WideToAnsi(replace);
    CPelmar2dCGWnd& engine = window->LegacyWindow();
    const int32_t code = engine.DLObject().ReplaceString(narrowFind.c_str(), narrowReplace.c_str(), m_matchCase,
                                                         m_wholeWord, &m_position);
    if (code != CPelmar2dCGDLObject::kNothingReplaced) {
        engine.DrawResult(0);
        window->MarkContentChanged();
        view->update();
        view->RecordTextUndo(window, CUndoEditText::kEditReplace);
    }
    return code == CPelmar2dCGDLObject::kNothingReplaced || code == CPelmar2dCGDLObject::kReplacedNoMore ? 1 : 0;
}

int32_t CWideFindReplace::ReplaceAllInNode()
{
    CTextEditPropPage* page = nullptr;
    CMfcglView* view = nullptr;
    if (!ViewAndScene(&page, &view) || !m_current)
        return 0;
    const QString find = GetFindText();
    const QString replace = GetReplaceText();
    int32_t count = 0;
    if (FindReplaceTemplateOf(m_current)) {
        int32_t savedStart = 0;
        int32_t savedEnd = 0;
        page->GetSel(&savedStart, &savedEnd);
        page->SetSel(0, 0);
        int32_t last = -1;
        while (page->FindText(find, SearchFlags(), false) == orvia::S_OK) {
            int32_t start = 0;
            int32_t end = 0;
            page->GetSel(&start, &end);
            // Without match case, an occurrence that already is the
            // replace text stays as it is.
            if (!m_matchCase && page->GetSelText() == replace)
                continue;
            page->ReplaceSel(replace, true);
            last = start;
            ++count;
        }
        if (count > 0)
            page->SetSel(last, last + static_cast<int32_t>(replace.size()));
        else
            page->SetSel(savedStart, savedEnd);
        return count;
    }
    CWindow2D* window = FindReplaceWindowOf(m_current);
    if (!window)
        return 0;
    const std::string narrowFind = ::WideToAnsi(find);
    const std::string narrowReplace = ::WideToAnsi(replace);
    count = window->LegacyWindow().DLObject().ReplaceAll(narrowFind.c_str(), narrowReplace.c_str(), m_matchCase,
                                                          m_wholeWord);
    if (count != 0) {
        window->MarkContentChanged();
        view->RecordTextUndo(window, CUndoEditText::kEditReplaceAll);
    }
    view->update();
    return count;
}

void CWideFindReplace::ContinueFind()
{
    for (;;) {
        if (!NextNode()) {
            Tell(QString::fromLatin1(kFinished));
            return;
        }
        if (FindInNode(true) == 0)
            return;
    }
}

void CWideFindReplace::OnFindNext()
{
    if (!Validate(true, false))
        return;
    if (!StartWalk(false)) {
        Tell(QString::fromLatin1(kNoTextNodes));
        return;
    }
    if (FindInNode(true) == 0)
        return;
    ContinueFind();
}

void CWideFindReplace::OnReplace()
{
    if (!Validate(true, true))
        return;
    if (!StartWalk(false)) {
        Tell(QString::fromLatin1(kNoTextNodes));
        return;
    }
    if (ReplaceInNode() <= 0)
        return;
    ContinueFind();
}

void CWideFindReplace::OnReplaceAll()
{
    if (!Validate(true, true))
        return;
    if (!StartWalk(true)) {
        Tell(QString::fromLatin1(kNoTextNodesAll));
        return;
    }
    int32_t count = ReplaceAllInNode();
    while (NextNode())
        count += ReplaceAllInNode();
    QString text = QStringLiteral("Orvia has completed its search of the text and has made %1 replacement").arg(count);
    if (count != 1)
        text += QLatin1Char('s');
    text += QLatin1Char('.');
    Tell(text);
}

} // namespace orvia::ui
