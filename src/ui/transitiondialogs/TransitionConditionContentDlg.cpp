#include "ui/transitiondialogs/TransitionConditionContentDlg.h"

#include "media/movie/MoviePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "text/engine2d/EngineGlobals.h"
#include "text/richtext/CharFormat.h"
#include "text/richtext/RichTextPara.h"
#include "text/rtf/KeyboardLanguage.h"
#include "transitions/ConditionFields.h"
#include "transitions/ConditionNodes.h"
#include "transitions/TransitionConditionContent.h"
#include "ui/texttools/WideRichEdit.h"
#include "ui/transitiondialogs/RuleCandidateLists.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>

#include <list>
#include <string>

namespace {

using orvia::conditions::ConditionField;

enum ContentControl : int32_t
{
    kContentRadio = 5530,
    kFilepathRadio = 5531,
    kChangedRadio = 5532,
    kNotChangedRadio = 5542,
    kContentNames = 5525,
    kContentCandidates = 5527,
    kContentCompare = 5535,
    kContentNamesLabel = 5533,
    kContentBoxLabel = 5524,
    kContentListLabel = 5534,
    kContentAnything = 5536,
    kContentNothing = 5537,
    kContentInternal = 5538,
    kContentExternal = 5539,
    kContentBoxId = 5529,
    kContentHost = 4299,
    kContentHostLabel = 4300,
    kContentScenesGroup = 5540,
    kContentCompareGroup = 5541,
};

// Primitive types the candidate list knows.
constexpr int32_t kContentType3DObject = 2;
constexpr int32_t kContentType3DObjectB = 3;
constexpr int32_t kContentTypeImage = 4;
constexpr int32_t kContentTypeTextWindow = 11;
constexpr int32_t kContentTypeTemplate3D = 24;
constexpr int32_t kContentTypeMedia = 27;
constexpr int32_t kContentTypePictureOnMesh = 42;

constexpr orvia::ui::CTransitionConditionDlg::ControlTip kContentTips[] = {
    {kContentRadio, "Condition will check for specified content"},
    {kFilepathRadio, "Condition will check for specified filepath"},
    {kChangedRadio, "Condition will check if the named candidates content has changed"},
    {kContentNames, "Names of the candidates to check. For Content/Filepath leave blank to check all"},
    {kContentCandidates, "A list of candidates for the specified operation. Double-clicking will paste the "
                         "candidate's content into the content field."},
    {kContentCompare, "A list of matching operators"},
    {kContentAnything, "The condition will check to see that the content/filepath has text in it"},
    {kContentNothing, "The condition will check to see that the content/filepath does not have text in it"},
    {kContentInternal, "The condition evaluates on the internal scene. For events/template update this is always itself"},
    {kContentExternal, "The condition evaluates on the external scene. For events/template update this is always the "
                       "other scenes on output"},
    {kContentBoxId, "The content/filepath to match with"},
    // The Not Changed button shares its ID with the count panel's name-match edit.
    {kNotChangedRadio, "Match to text to specify which templates/group of templates to count by node name"},
};

int32_t TypeOfNode(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    return primitive ? primitive->GetTypeId() : -1;
}

bool IsAssetType(int32_t type)
{
    return type == kContentTypeImage || type == kContentTypeMedia || type == kContentType3DObject
           || type == kContentType3DObjectB || type == kContentTypePictureOnMesh;
}

// The file a candidate node names: a picture, a clip, a model.
QString AssetFileOf(CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    switch (TypeOfNode(node)) {
    case kContentTypeImage:
        if (auto* image = dynamic_cast<C2DObjectPrimitive*>(primitive)) {
            return image->GetPathAndFile();
        }
        return QString();
    case kContentTypeMedia:
        if (auto* movie = dynamic_cast<orvia::CMoviePrimitive*>(primitive)) {
            return movie->GetMovieFileName(false);
        }
        return QString();
    case kContentType3DObject:
    case kContentType3DObjectB: {
        std::list<std::string> files;
        primitive->GetFileNames(files);
        return files.empty() ? QString() : QString::fromLocal8Bit(files.front().c_str());
    }
    default: return QString();
    }
}

} // namespace

namespace orvia::ui {

CTransitionConditionContentDlg::CTransitionConditionContentDlg(QWidget* editor)
    : CTransitionConditionDlg(kResourceId, editor)
{
    auto* grid = new QGridLayout(this);
    m_types = new QButtonGroup(this);
    const struct
    {
        int32_t id;
        const char* text;
        int32_t type;
    } radios[] = {{kContentRadio, "Content", 0}, {kFilepathRadio, "Filepath", 1}, {kChangedRadio, "Changed", 2},
                  {kNotChangedRadio, "Not Changed", 3}};
    for (const auto& radio : radios) {
        auto* button = new QRadioButton(QString::fromUtf8(radio.text), this);
        Name(button, radio.id);
        m_types->addButton(button, radio.type);
        grid->addWidget(button, 0, radio.type);
        connect(button, &QRadioButton::clicked, this, [this, button, type = radio.type] {
            if (button->isChecked()) {
                OnContentTypeClicked(type);
            }
        });
    }
    m_namesLabel = new QLabel(QStringLiteral("Template Name"), this);
    Name(m_namesLabel, kContentNamesLabel);
    m_namesLabel->setAlignment(Qt::AlignCenter);
    m_names = new QPlainTextEdit(this);
    Name(m_names, kContentNames);
    m_listLabel = new QLabel(QStringLiteral("Template List"), this);
    Name(m_listLabel, kContentListLabel);
    m_listLabel->setAlignment(Qt::AlignCenter);
    m_candidates = new QListWidget(this);
    Name(m_candidates, kContentCandidates);
    m_candidates->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(m_namesLabel, 1, 0, 1, 2);
    grid->addWidget(m_listLabel, 1, 2, 1, 2);
    grid->addWidget(m_names, 2, 0, 1, 2);
    grid->addWidget(m_candidates, 2, 2, 1, 2);

    m_contentLabel = new QLabel(QStringLiteral("Content"), this);
    Name(m_contentLabel, kContentBoxLabel);
    m_contentBox = new CWideRichEdit(this);
    Name(m_contentBox, kContentBoxId);
    m_contentBox->setAcceptRichText(false);
    grid->addWidget(m_contentLabel, 3, 0, 1, 4);
    grid->addWidget(m_contentBox, 4, 0, 1, 4);

    m_scenesGroup = new QGroupBox(QStringLiteral("Scenes to Check"), this);
    Name(m_scenesGroup, kContentScenesGroup);
    auto* scenes = new QVBoxLayout(m_scenesGroup);
    m_internal = new QCheckBox(QStringLiteral("Internal"), m_scenesGroup);
    Name(m_internal, kContentInternal);
    m_external = new QCheckBox(QStringLiteral("External"), m_scenesGroup);
    Name(m_external, kContentExternal);
    scenes->addWidget(m_internal);
    scenes->addWidget(m_external);
    m_compareGroup = new QGroupBox(QStringLiteral("Text Compare Function"), this);
    Name(m_compareGroup, kContentCompareGroup);
    auto* compare = new QVBoxLayout(m_compareGroup);
    m_anything = new QCheckBox(QStringLiteral("Anything"), m_compareGroup);
    Name(m_anything, kContentAnything);
    m_nothing = new QCheckBox(QStringLiteral("Nothing"), m_compareGroup);
    Name(m_nothing, kContentNothing);
    m_compare = new QComboBox(m_compareGroup);
    Name(m_compare, kContentCompare);
    compare->addWidget(m_anything);
    compare->addWidget(m_nothing);
    compare->addWidget(m_compare);
    grid->addWidget(m_scenesGroup, 5, 0, 1, 2);
    grid->addWidget(m_compareGroup, 5, 2, 1, 2);

    m_hostLabel = new QLabel(QStringLiteral("Host"), this);
    Name(m_hostLabel, kContentHostLabel);
    m_host = new QLineEdit(this);
    Name(m_host, kContentHost);
    grid->addWidget(m_hostLabel, 6, 0);
    grid->addWidget(m_host, 6, 1, 1, 3);

    for (QCheckBox* box : {m_anything, m_nothing, m_internal, m_external}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            StorePage();
            Refresh();
        });
    }
    connect(m_compare, &QComboBox::currentIndexChanged, this, [this] {
        StorePage();
        Refresh();
    });
    connect(m_candidates, &QListWidget::itemSelectionChanged, this, [this] { OnCandidatesSelected(); });
    connect(m_candidates, &QListWidget::itemDoubleClicked, this, [this] { PasteCandidate(); });
    connect(m_contentBox, &QTextEdit::textChanged, m_contentBox, [this] { m_contentBox->UpdateLanguageOptions(); });
    CommitOnFocusLoss(m_names);
    CommitOnFocusLoss(m_contentBox);
    CommitOnFocusLoss(m_host);
    WatchKeys();
    CreatePageToolTips();
}

const CTransitionConditionDlg::ControlTip* CTransitionConditionContentDlg::Tips(int32_t* count) const
{
    *count = static_cast<int32_t>(std::size(kContentTips));
    return kContentTips;
}

CTransitionConditionContent* CTransitionConditionContentDlg::Content() const
{
    CTransitionCondition* condition = Condition();
    return condition && condition->GetKind() == CTransitionCondition::kKindContent
               ? static_cast<CTransitionConditionContent*>(condition)
               : nullptr;
}

void CTransitionConditionContentDlg::FillComboBoxes()
{
    const QSignalBlocker quiet(m_compare);
    m_compare->clear();
    for (int32_t kind = 0; kind < orvia::conditions::kMatchKindCount; ++kind) {
        m_compare->addItem(QString::fromUtf8(orvia::conditions::GetMatchKindName(kind)));
    }
}

void CTransitionConditionContentDlg::Refresh()
{
    CTransitionConditionDlg::Refresh();
    FillCandidates();
}

void CTransitionConditionContentDlg::LoadPage()
{
    CTransitionConditionContent* content = Content();
    if (!content) {
        return;
    }
    SelectComboIndex(m_compare, content->GetCompareFunctionType());
    m_contentType = content->GetContentType();
    if (QAbstractButton* button = m_types->button(m_contentType)) {
        const QSignalBlocker quiet(button);
        button->setChecked(true);
    }
    const auto enabled = [&](ConditionField field) { return orvia::conditions::IsFieldEnabled(*content, field); };
    Control(kChangedRadio)->setEnabled(enabled(ConditionField::Changed));
    Control(kNotChangedRadio)->setEnabled(enabled(ConditionField::NotChanged));
    {
        const QSignalBlocker quiet(m_names);
        m_names->setPlainText(QString::fromLocal8Bit(content->GetNames().c_str()));
    }
    SetContentBoxText(content->GetContent(), nullptr, nullptr, nullptr);
    switch (m_contentType) {
    case CTransitionConditionContent::kContent:
        m_namesLabel->setText(QStringLiteral("Template Names"));
        m_listLabel->setText(QStringLiteral("Template List"));
        break;
    case CTransitionConditionContent::kFilepath:
        m_namesLabel->setText(QStringLiteral("Asset Names"));
        m_listLabel->setText(QStringLiteral("Asset List"));
        break;
    case CTransitionConditionContent::kChanged:
    case CTransitionConditionContent::kNotChanged:
        m_namesLabel->setText(QStringLiteral("Names"));
        m_listLabel->setText(QStringLiteral("Candidate List"));
        break;
    default: break;
    }
    SetCheck(m_anything, content->GetMatchAnything());
    SetCheck(m_nothing, content->GetMatchNothing());
    SetCheck(m_internal, content->GetCheckScenesInternal());
    SetCheck(m_external, content->GetCheckScenesExternal());

    const bool showInternal = enabled(ConditionField::ContentInternal);
    const bool showExternal = enabled(ConditionField::ContentExternal);
    const bool showCompare = enabled(ConditionField::CompareCombo);
    const bool showAnything = enabled(ConditionField::Anything);
    const bool showNothing = enabled(ConditionField::Nothing);
    const bool showBox = enabled(ConditionField::ContentBox);
    SetShown(m_internal, showInternal);
    SetShown(m_external, showExternal);
    SetShown(m_scenesGroup, showInternal || showExternal);
    SetShown(m_compare, showCompare);
    SetShown(m_anything, showAnything);
    SetShown(m_nothing, showNothing);
    SetShown(m_contentBox, showBox);
    SetShown(m_contentLabel, showBox);
    SetShown(m_compareGroup, showCompare || showAnything || showNothing);
    m_anything->setEnabled(showAnything);
    m_nothing->setEnabled(showNothing);
    m_contentBox->setEnabled(showBox);
    // Disabled while Anything or Nothing is checked.
    m_compare->setEnabled(showBox);
    m_internal->setEnabled(showInternal);

    {
        const QSignalBlocker quiet(m_host);
        m_host->setText(QString::fromLocal8Bit(content->GetHostName().c_str()));
    }
    const bool showHost = enabled(ConditionField::Host);
    SetShown(m_host, showHost);
    SetShown(m_hostLabel, showHost);
}

void CTransitionConditionContentDlg::StorePage()
{
    CTransitionConditionContent* content = Content();
    if (!content) {
        return;
    }
    content->SetContentType(m_contentType);
    content->ApplyNetworkLimits();
    content->SetNames(m_names->toPlainText().trimmed().toLocal8Bit().toStdString());
    const QString boxText = m_contentBox ? m_contentBox->GetWindowTextW().left(kContentLimit) : QString();
    content->SetContent(boxText.trimmed());
    content->SetCompareFunctionType(m_compare->currentIndex());
    content->SetMatchAnything(m_anything->isChecked());
    content->SetMatchNothing(m_nothing->isChecked());
    content->SetCheckScenesInternal(m_internal->isChecked());
    content->SetCheckScenesExternal(m_external->isChecked());
    content->SetHostName(m_host->text().toLocal8Bit().toStdString());
}

void CTransitionConditionContentDlg::FillCandidates()
{
    CSceneGraph* scene = rules::CanvasScene();
    if (!scene) {
        return;
    }
    const QSignalBlocker quiet(m_candidates);
    m_candidates->clear();
    const bool assets = m_contentType != CTransitionConditionContent::kContent;
    const bool templates = m_contentType != CTransitionConditionContent::kFilepath;
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr)) {
        const int32_t type = TypeOfNode(*node);
        if (assets && IsAssetType(type)) {
            rules::AddNodeItem(*m_candidates, node->GetNodeName(), node);
        } else if (templates && type == kContentTypeTemplate3D) {
            rules::AddNodeItem(*m_candidates, node->GetNodeName(), node);
        } else if (templates && type == kContentTypeTextWindow) {
            if (CWindow2D* window = orvia::conditions::TextWindowOf(*node)) {
                orvia::conditions::ForEachTemplateField(
                    *window, [&](int32_t, const CLegacyRowBased& field, const QString&) {
                        rules::AddNodeItem(*m_candidates, rules::FieldItemText(field.Name(), node->GetNodeName()),
                                           node);
                    });
            }
        }
    }
    if (const CTransitionConditionContent* content = Content()) {
        rules::SelectAllMatchingListItems(QString::fromLocal8Bit(content->GetNames().c_str()), *m_candidates);
    }
}

void CTransitionConditionContentDlg::OnContentTypeClicked(int32_t type)
{
    m_contentType = type;
    StorePage();
    Refresh();
}

void CTransitionConditionContentDlg::OnCandidatesSelected()
{
    {
        const QSignalBlocker quiet(m_names);
        m_names->setPlainText(
            rules::JoinSelectedItems(*m_candidates, [](const QListWidgetItem& item) { return item.text(); }));
    }
    StorePage();
}

void CTransitionConditionContentDlg::PasteCandidate()
{
    QListWidgetItem* item = m_candidates->currentItem();
    CNode* node = item ? rules::NodeOfItem(*item) : nullptr;
    if (!node) {
        return;
    }
    const int32_t type = TypeOfNode(*node);
    if (type == kContentTypeTemplate3D) {
        SetContentBoxText(QString(), nullptr, nullptr, node);
        StorePage();
        return;
    }
    QString text;
    if (type == kContentTypeTextWindow) {
        QString name = item->text();
        const QString nodePart = QStringLiteral(" {") + node->GetNodeName() + QStringLiteral("}");
        if (const qsizetype at = name.indexOf(nodePart); at >= 0) {
            name.remove(at, nodePart.size());
        }
        name = name.trimmed();
        if (CWindow2D* window = orvia::conditions::TextWindowOf(*node)) {
            bool found = false;
            orvia::conditions::ForEachTemplateField(*window, [&](int32_t, const CLegacyRowBased& field, const QString&) {
                if (!found && field.Name() == name) {
                    found = true;
                    text = field.GetUnicodeText(true, '\r');
                }
            });
        }
    } else {
        text = AssetFileOf(*node);
    }
    SetContentBoxText(text, nullptr, nullptr, nullptr);
    StorePage();
}

void CTransitionConditionContentDlg::SetContentBoxText(const QString& text, const orvia::CharFormat2A* format,
                                                       const uint16_t* language, CNode* templateNode)
{
    if (!m_contentBox) {
        return;
    }
    const QSignalBlocker quiet(m_contentBox);
    if (templateNode) {
        C3DTemplate* textTemplate = orvia::conditions::Template3DOf(*templateNode);
        if (!textTemplate) {
            return;
        }
        m_contentBox->UpdateLanguageOptions();
        textTemplate->LockPara();
        if (const CRichTextPara* para = textTemplate->GetPara()) {
            para->FillRichEdit(m_contentBox, CRichTextPara::kFillReplaceAll | CRichTextPara::kFillParagraphFormat);
        }
        textTemplate->UnlockPara();
        return;
    }
    const uint16_t keyboard = orvia::CurrentKeyboardLanguage();
    orvia::CharFormat2A applied = format ? *format : m_contentBox->GetSelectionCharFormat();
    const uint16_t used = language ? *language : (m_typingLanguage != 0 ? m_typingLanguage : keyboard);
    m_contentBox->clear();
    m_contentBox->UpdateLanguageOptions();
    orvia::ActivateLanguageKeyboard(used);
    applied.lcid = used;
    m_contentBox->SetDefaultCharFormat(applied);
    m_contentBox->SetWindowTextW(text.left(kContentLimit));
    m_contentBox->selectAll();
    m_contentBox->SetSelectionCharFormat(applied);
    m_contentBox->SetDefaultCharFormat(applied);
    QTextCursor cursor(m_contentBox->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block = cursor.blockFormat();
    block.setLayoutDirection(LanguageLTR(used) ? Qt::LeftToRight : Qt::RightToLeft);
    cursor.mergeBlockFormat(block);
    m_typingLanguage = used;
    orvia::ActivateLanguageKeyboard(keyboard);
}

bool CTransitionConditionContentDlg::event(QEvent* event)
{
    if (event->type() == QEvent::KeyboardLayoutChange && m_contentBox) {
        QEvent change(QEvent::KeyboardLayoutChange);
        QCoreApplication::sendEvent(m_contentBox, &change);
        return true;
    }
    return CTransitionConditionDlg::event(event);
}

} // namespace orvia::ui
