#include "ui/effectdialogs/EffectsPropPage.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "effects/ObjectEffect.h"
#include "effects/glow/GLGlowShader.h"
#include "effects/particles/ParticlePresets.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/rays/EdgeRays.h"
#include "effects/rays/SketchEffect.h"
#include "effects/image/ImageEffect.h"
#include "gl/glsl/GLSLProgram.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/prompt/PromptService.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLock.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/edge/EdgeBorder.h"
#include "gl/CS.h"
#include "scene/ports/SceneOutput.h"
#include "ui/effectdialogs/AdvncdTextFXDlg.h"
#include "ui/effectdialogs/EffectCatalogue.h"
#include "ui/effectdialogs/EffectDialogHost.h"
#include "ui/effectdialogs/ImageEffectDlg.h"
#include "ui/effectdialogs/StaticEffectDlg.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace catalogue = orvia::ui::effects_catalogue;

namespace {

// The argument of the page's change notices: the effects of the node.
constexpr uint32_t kEffectsArgument = 25;
// The attribute that carries an image effect's progress.
constexpr int32_t kEffectPercentAttribute = 17;
// The frame rate the image-effect dialogs show lengths in without a
// frame-buffer manager: the main frame's own default, as every effect
// dialog shows them without one.
constexpr float kFallbackFrameRate = 29.97f;
// Image-effect kinds without a settings dialog.
constexpr int32_t kStaticImageEffect = 1;
constexpr int32_t kUnusedImageEffect = 20;

// The types whose top-level objects take a 3D edge border.
bool TakesEdgeBorder(int32_t typeId)
{
    using namespace orvia::ptype;
    switch (typeId) {
    case Character3D:
    case WavefrontObject:
    case StudioObject:
    case Template3D:
    case PluginObject:
    case Image2D:
    case TextWindow:
    case Media:
    case PictureObject:
        return true;
    default:
        return false;
    }
}

// Makes the canvas view's render context current for one operation when
// none is, and releases it again at the end when it made it current here.
class CanvasContextScope
{
public:
    explicit CanvasContextScope(CTimelineDoc* document)
        : m_view(document ? document->GetMfcglView() : nullptr)
    {
        if (m_view && !m_view->IsContextCurrent()) {
            m_madeCurrent = m_view->MakeContextCurrent();
        }
    }
    ~CanvasContextScope()
    {
        if (m_madeCurrent) {
            m_view->ReleaseContext();
        }
    }
    CanvasContextScope(const CanvasContextScope&) = delete;
    CanvasContextScope& operator=(const CanvasContextScope&) = delete;

private:
    orvia::IDocumentView* m_view;
    bool m_madeCurrent = false;
};

// Holds the scene's lock while the effect list changes, so that no render
// pass sees half an edit. The lock is re-entrant on this thread.
std::optional<orvia::SceneLock::Guard> LockScene(CPrimitive* object)
{
    CSceneGraph* scene = object ? object->GetSceneGraph() : nullptr;
    if (!scene) {
        return std::nullopt;
    }
    return std::make_optional<orvia::SceneLock::Guard>(scene->GetSceneLock());
}

int32_t ItemEntry(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// The objects whose characters the advanced text effects animate.
bool HasTextEffectsDialog(const CPrimitive* object)
{
    return object && (object->GetTypeId() == orvia::ptype::TextWindow || object->GetTypeId() == orvia::ptype::Template3D);
}

} // namespace

const char* const CEffectsPropPage::kStopAnimation = "Please stop the animation";
const char* const CEffectsPropPage::kOnlyOneInstance = "Only one instance of this effect may be applied.";
const char* const CEffectsPropPage::kNotCompatible = "This effect is not compatible with %s";
const char* const CEffectsPropPage::kTextWindowOnly = "This effect may only be applied to a 2D text window.";
const char* const CEffectsPropPage::kNoTriangleStrips =
    "The %s effect cannot be used on meshes \noptimized to use triangle strips.";

CEffectsPropPage::CEffectsPropPage(CTimelineDoc* document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setWindowTitle(QStringLiteral("Effects"));
    Build();
    Connect();
    // The group box and "Configure" stay hidden.
    m_group->hide();
    m_configure->hide();
    ShowKeyButtons(false);
    if (m_document) {
        m_document->AddView(this);
    }
    Refresh();
}

CEffectsPropPage::~CEffectsPropPage()
{
    if (m_document) {
        m_document->RemoveView(this);
    }
    CloseObjectDialog();
    CloseImageDialog();
}

void CEffectsPropPage::Build()
{
    auto* layout = new QGridLayout(this);
    m_available = new QListWidget(this);
    m_available->setObjectName(QStringLiteral("4928"));
    m_available->setSortingEnabled(true);
    m_active = new QListWidget(this);
    m_active->setObjectName(QStringLiteral("4925"));
    m_add = new QPushButton(QStringLiteral("Add& >>"), this);
    m_add->setObjectName(QStringLiteral("4926"));
    m_remove = new QPushButton(QStringLiteral("<< &Remove"), this);
    m_remove->setObjectName(QStringLiteral("4927"));
    m_order = new QWidget(this);
    m_order->setObjectName(QStringLiteral("5680"));
    auto* order = new QVBoxLayout(m_order);
    order->setContentsMargins(0, 0, 0, 0);
    m_orderUp = new QToolButton(m_order);
    m_orderUp->setArrowType(Qt::UpArrow);
    m_orderDown = new QToolButton(m_order);
    m_orderDown->setArrowType(Qt::DownArrow);
    order->addWidget(m_orderUp);
    order->addWidget(m_orderDown);

    layout->addWidget(new QLabel(QStringLiteral("Available Effects"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Active Effects"), this), 0, 2);
    layout->addWidget(m_available, 1, 0, 3, 1);
    layout->addWidget(m_add, 1, 1);
    layout->addWidget(m_remove, 2, 1);
    layout->addWidget(m_active, 1, 2, 3, 1);
    layout->addWidget(m_order, 1, 3, 3, 1);

    auto* keys = new QHBoxLayout;
    m_prevLabel = new QLabel(QStringLiteral("Prev. Key  |"), this);
    m_prevLabel->setObjectName(QStringLiteral("5046"));
    m_prev = new QPushButton(QStringLiteral("<"), this);
    m_prev->setObjectName(QStringLiteral("5047"));
    m_next = new QPushButton(QStringLiteral(">"), this);
    m_next->setObjectName(QStringLiteral("5049"));
    m_nextLabel = new QLabel(QStringLiteral("Next Key"), this);
    m_nextLabel->setObjectName(QStringLiteral("5048"));
    keys->addWidget(m_prevLabel);
    keys->addWidget(m_prev);
    keys->addWidget(m_next);
    keys->addWidget(m_nextLabel);
    keys->addStretch(1);
    layout->addLayout(keys, 4, 0, 1, 4);

    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("4945"));
    m_configure = new QPushButton(QStringLiteral("Configure"), this);
    m_configure->setObjectName(QStringLiteral("4946"));
    layout->addWidget(m_group, 5, 0, 1, 4);
    layout->addWidget(m_configure, 6, 0);
    m_textEffects = new QPushButton(QStringLiteral("Text Effects..."), this);
    layout->addWidget(m_textEffects, 6, 1);
    // The Static effect has no hosted dialog: its settings open from here.
    m_staticSettings = new QPushButton(QStringLiteral("Static Settings..."), this);
    layout->addWidget(m_staticSettings, 6, 2);
    // Room for the hosted settings dialog below the key buttons.
    layout->setRowStretch(7, 1);
}

void CEffectsPropPage::Connect()
{
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this] { OnAdd(); });
    connect(m_available, &QListWidget::currentRowChanged, this, [this] {
        if (!m_refreshing) {
            OnSelChangeAvailable();
        }
    });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_active, &QListWidget::itemDoubleClicked, this, [this] { OnRemove(); });
    connect(m_active, &QListWidget::currentRowChanged, this, [this] {
        if (!m_refreshing) {
            OnSelChangeActive();
        }
    });
    connect(m_orderUp, &QToolButton::clicked, this, [this] { OnDeltaPosOrder(1); });
    connect(m_orderDown, &QToolButton::clicked, this, [this] { OnDeltaPosOrder(-1); });
    connect(m_prev, &QPushButton::clicked, this, [this] { OnPrevKey(); });
    connect(m_next, &QPushButton::clicked, this, [this] { OnNextKey(); });
    connect(m_configure, &QPushButton::clicked, this, [this] { OnConfigure(); });
    connect(m_textEffects, &QPushButton::clicked, this, [this] { OnTextEffects(); });
    connect(m_staticSettings, &QPushButton::clicked, this, [this] { OnStaticSettings(); });
}

void CEffectsPropPage::SetSelectedObject(CPrimitive* object)
{
    if (object != m_object) {
        m_object = object;
        m_activePosition = -1;
        m_availablePosition = -1;
        m_selectedEffect = nullptr;
        m_selectedImage = nullptr;
        CloseObjectDialog();
        CloseImageDialog();
    }
    Refresh();
}

void CEffectsPropPage::OnSetActive()
{
    CNode* node = m_document ? m_document->GetSelectedNode() : nullptr;
    SetSelectedObject(node ? node->GetPrimitive() : nullptr);
}

void CEffectsPropPage::OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object)
{
    (void)sender;
    switch (orvia::hint::Code(hint)) {
    case orvia::hint::kSelectNode: {
        auto* node = static_cast<CNode*>(object);
        SetSelectedObject(node ? node->GetPrimitive() : nullptr);
        break;
    }
    case orvia::hint::kStructureChanged:
    case orvia::hint::kNodesLeft:
    case orvia::hint::kSceneChanged:
    case orvia::hint::kUpdatesResumed:
        // The object may have gone: follow the document's selection again.
        OnSetActive();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Refresh

void CEffectsPropPage::Refresh()
{
    m_refreshing = true;
    m_available->clear();
    m_active->clear();
    // A text window's or a 3D template's character animations have a
    // dialog of their own.
    m_textEffects->setVisible(HasTextEffectsDialog(m_object));
    if (!m_object) {
        m_selectedEffect = nullptr;
        m_selectedImage = nullptr;
        m_order->setEnabled(false);
        m_add->setEnabled(false);
        m_remove->setEnabled(false);
        m_refreshing = false;
        ShowEffectDialog(false);
        return;
    }
    m_order->setEnabled(m_object->GetEffectCount() >= 2);
    FillAvailable();
    FillActive();
    RestoreSelection(*m_available, m_availablePosition);
    RestoreSelection(*m_active, m_activePosition);
    m_add->setEnabled(m_availablePosition >= 0);
    m_remove->setEnabled(m_activePosition >= 0);
    m_refreshing = false;

    const bool onEffect = m_activePosition >= 0 && m_activePosition < m_object->GetEffectCount();
    m_selectedEffect = onEffect ? m_object->GetEffectAt(m_activePosition) : nullptr;
    m_selectedImage = m_selectedEffect ? nullptr : ObjectImageEffect();
    ShowEffectDialog(false);
}

void CEffectsPropPage::FillAvailable()
{
    CNode* node = m_object->GetOwnerNode();
    if (!node || !node->IsFrameInRange(m_object->GetCurrentFrame())) {
        return;
    }
    for (const int32_t entry : catalogue::EntriesFor(m_object->GetTypeId(), node->GetChildCount() > 0)) {
        auto* item = new QListWidgetItem(catalogue::EntryName(entry));
        item->setData(Qt::UserRole, entry);
        m_available->addItem(item);
    }
}

void CEffectsPropPage::FillActive()
{
    for (int32_t position = 0; position < m_object->GetEffectCount(); ++position) {
        m_active->addItem(m_object->GetEffectAt(position)->GetName());
    }
    if (orvia::CImageEffect* image = ObjectImageEffect()) {
        m_active->addItem(orvia::CImageEffect::GetKindName(image->GetKind()));
    }
}

void CEffectsPropPage::RestoreSelection(QListWidget& list, int32_t& position)
{
    if (position >= 0 && position < list.count()) {
        list.setCurrentRow(position);
        return;
    }
    position = list.count() > 0 ? 0 : -1;
    list.setCurrentRow(position);
}

orvia::CImageEffect* CEffectsPropPage::ObjectImageEffect() const
{
    // A text window's image effect is its effect image's.
    CPrimitive* holder = IsEffectImageWindow(m_object) ? m_object->GetEffectImage() : m_object;
    return holder ? dynamic_cast<orvia::CImageEffect*>(holder->GetAttachedImageEffect()) : nullptr;
}

bool CEffectsPropPage::IsEffectImageWindow(const CPrimitive* object)
{
    return object && object->GetTypeId() == orvia::ptype::TextWindow;
}

CMfcglView* CEffectsPropPage::CanvasView() const
{
    return m_document ? dynamic_cast<CMfcglView*>(m_document->GetMfcglView()) : nullptr;
}

// ---------------------------------------------------------------------------
// Hosted dialogs

void CEffectsPropPage::ShowEffectDialog(bool force)
{
    ShowKeyButtons(m_selectedEffect || m_selectedImage);
    m_staticSettings->setVisible(m_selectedImage && m_selectedImage->GetKind() == kStaticImageEffect);
    if (m_selectedEffect) {
        if (m_imageDialog) {
            m_imageDialog->hide();
        }
        ShowObjectDialog();
        return;
    }
    if (m_objectDialog) {
        m_objectDialog->hide();
    }
    if (m_selectedImage) {
        ShowImageDialog(force);
        return;
    }
    if (m_imageDialog) {
        m_imageDialog->hide();
    }
}

void CEffectsPropPage::ShowObjectDialog()
{
    const int32_t kind = m_selectedEffect->GetKind();
    if (!m_objectDialog || m_objectDialogKind != kind) {
        CloseObjectDialog();
        m_objectDialog = orvia::ui::CreateEffectDialog(kind, this);
        m_objectDialogKind = kind;
    }
    if (!m_objectDialog) {
        return;
    }
    orvia::ui::SetDialogEffect(*m_objectDialog, m_selectedEffect);
    PlaceDialog(*m_objectDialog);
}

void CEffectsPropPage::ShowImageDialog(bool force)
{
    const int32_t kind = m_selectedImage->GetKind();
    if (kind == kStaticImageEffect || kind == kUnusedImageEffect) {
        CloseImageDialog();
        return;
    }
    if (!m_imageDialog || m_shownImage != m_selectedImage || force) {
        CloseImageDialog();
        auto* dialog = new orvia::ui::CImageEffectDlg(m_selectedImage, true, FrameRate(), {}, this);
        dialog->setWindowFlags(Qt::Widget);
        m_imageDialog = dialog;
        m_shownImage = m_selectedImage;
    }
    PlaceDialog(*m_imageDialog);
}

float CEffectsPropPage::FrameRate() const
{
    if (auto* manager = m_document ? dynamic_cast<orvia::CFrameBufferMgr*>(m_document->GetFrameBufferMgr()) : nullptr;
        manager && manager->GetFrameRate() > 0.0f) {
        return manager->GetFrameRate();
    }
    return kFallbackFrameRate;
}

void CEffectsPropPage::OnStaticSettings()
{
    if (!m_selectedImage || m_selectedImage->GetKind() != kStaticImageEffect) {
        return;
    }
    if (SceneIsRunning()) {
        Tell(QString::fromLatin1(kStopAnimation), orvia::MB_ICONEXCLAMATION);
        return;
    }
    if (orvia::ui::CStaticEffectDlg::Configure(*m_selectedImage, FrameRate(), {}, this)) {
        NotifyChanged();
    }
    Redraw();
}

void CEffectsPropPage::PlaceDialog(QWidget& dialog)
{
    // Below the "<" button, its left edge 55 pixels left of the button's.
    const QRect button = m_prev->geometry();
    dialog.move(std::max(0, button.left() - kDialogLeftOfPrevButton), button.bottom() + 1);
    QWidget* focus = QApplication::focusWidget();
    dialog.setAttribute(Qt::WA_ShowWithoutActivating);
    dialog.show();
    dialog.raise();
    if (focus && !isAncestorOf(focus)) {
        focus->setFocus();
    }
}

void CEffectsPropPage::ShowKeyButtons(bool show)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_prev), static_cast<QWidget*>(m_next),
                            static_cast<QWidget*>(m_prevLabel), static_cast<QWidget*>(m_nextLabel)}) {
        widget->setVisible(show);
    }
}

void CEffectsPropPage::CloseObjectDialog()
{
    delete m_objectDialog.data();
    m_objectDialog = nullptr;
    m_objectDialogKind = 0;
}

void CEffectsPropPage::CloseImageDialog()
{
    delete m_imageDialog.data();
    m_imageDialog = nullptr;
    m_shownImage = nullptr;
}

// ---------------------------------------------------------------------------
// Add

bool CEffectsPropPage::SceneIsRunning() const
{
    const CSceneGraph* scene = m_object ? m_object->GetSceneGraph() : nullptr;
    return scene && scene->IsRunning();
}

void CEffectsPropPage::Tell(const QString& text, uint32_t icon) const
{
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(text, orvia::MB_OK | icon));
}

void CEffectsPropPage::OnAdd()
{
    if (!m_object || !m_document || !m_document->GetMfcglView()) {
        return;
    }
    if (SceneIsRunning()) {
        Tell(QString::fromLatin1(kStopAnimation), orvia::MB_ICONEXCLAMATION);
        return;
    }
    m_add->setEnabled(false);
    const int32_t entry = ItemEntry(m_available->currentItem());
    if (entry < 0) {
        return;
    }
    if (catalogue::IsImageEffectEntry(entry)) {
        AddImageEffect(entry);
    } else if (RefusedByTriangleStrips(entry) || RefusedByShaderProgram(entry)) {
        // told
    } else if (catalogue::IsParticleEntry(entry)) {
        AddParticlePresets(entry);
    } else if (entry == catalogue::kEdgeBorder3D) {
        Add3DEdgeBorder(false);
    } else if (entry == catalogue::kEdgeBorder2D) {
        AddEdgeBorder();
    } else if (entry == catalogue::kSoftMask && m_object->FindEffectByKind(orvia::effects::kSoftMask)) {
        Tell(QString::fromLatin1(kOnlyOneInstance), orvia::MB_ICONEXCLAMATION);
    } else {
        AddObjectEffect(catalogue::ObjectEffectKind(entry));
    }
    Refresh();
}

bool CEffectsPropPage::RefusedByTriangleStrips(int32_t entry) const
{
    if (entry != catalogue::kEdgeRays && entry != catalogue::kSketch) {
        return false;
    }
    if (!catalogue::IsTriangleStripMesh(m_object)) {
        return false;
    }
    Tell(QString::fromLatin1(kNoTriangleStrips).replace(QStringLiteral("%s"), catalogue::EntryName(entry)),
         orvia::MB_ICONEXCLAMATION);
    return true;
}

bool CEffectsPropPage::RefusedByShaderProgram(int32_t entry) const
{
    if (!catalogue::NeedsOwnShaderProgram(entry)) {
        return false;
    }
    const CGLSLProgram* program = m_object->GetShaderProgram();
    if (!program) {
        return false;
    }
    const QString held = QString::fromLatin1(program->GetName());
    if (held == catalogue::EntryName(entry)) {
        Tell(QString::fromLatin1(kOnlyOneInstance), orvia::MB_ICONEXCLAMATION);
    } else {
        Tell(QString::fromLatin1(kNotCompatible).replace(QStringLiteral("%s"), held), orvia::MB_ICONEXCLAMATION);
    }
    return true;
}

void CEffectsPropPage::AddImageEffect(int32_t entry)
{
    CPrimitive* owner = m_object->IsMeshOr3DText() ? m_object : m_object->GetTextureOwner();
    // A text window's effect goes to the image over it that shows it.
    if (IsEffectImageWindow(m_object)) {
        CMfcglView* view = CanvasView();
        owner = view ? view->GetTextWindowEffectImage() : nullptr;
    }
    auto* image = dynamic_cast<C2DObjectPrimitive*>(owner);
    if (!image) {
        return;
    }
    std::unique_ptr<orvia::CImageEffect> made = orvia::CImageEffect::CreateEffect(catalogue::ImageEffectKind(entry));
    if (!made) {
        return;
    }
    CanvasContextScope context(m_document);
    orvia::CImageEffect* effect = made.get();
    {
        const auto locked = LockScene(m_object);
        CloseImageDialog();
        image->SetImageEffect(nullptr);
        image->SetImageEffect(std::move(made));
    }
    effect->ApplyKeys(m_object->GetCurrentFrame());
    m_activePosition = m_object->GetEffectCount();
    NotifyChanged();
    Redraw();
}

void CEffectsPropPage::AddObjectEffect(int32_t kind)
{
    CanvasContextScope context(m_document);
    // Edge rays are made ready; every other kind initialises.
    const bool initialize = kind != orvia::effects::kEdgeRays;
    if (InsertEffect(*m_object, m_object->CreateObjectEffect(kind), initialize)) {
        // The key-framed kinds key all their parameters at the current frame.
        if (auto* glow = dynamic_cast<CGLGlowShader*>(m_selectedEffect)) {
            glow->SetKey(CGLGlowShader::kAllGroups);
        } else if (auto* rays = dynamic_cast<CEdgeRays*>(m_selectedEffect)) {
            rays->SetKey(CEdgeRays::kAllGroups);
        } else if (auto* sketch = dynamic_cast<CSketchEffect*>(m_selectedEffect)) {
            sketch->SetKey(CSketchEffect::kAllGroups);
        }
        NotifyChanged();
        Redraw();
    }
}

void CEffectsPropPage::AddParticlePresets(int32_t entry)
{
    // Particle systems are made ready from the preset's settings, not
    // initialised, and key all their parameters at the current frame.
    CanvasContextScope context(m_document);
    bool added = false;
    for (const int32_t preset : catalogue::ParticlePresets(entry)) {
        const orvia::effects::ParticleSettings settings = orvia::effects::FillParticlePreset(preset);
        if (InsertEffect(*m_object, new CParticleSystem(m_object, &settings), false)) {
            if (auto* particles = dynamic_cast<CParticleSystem*>(m_selectedEffect)) {
                particles->SetKey(orvia::effects::kParticleAll);
            }
            added = true;
        }
    }
    if (added) {
        NotifyChanged();
        Redraw();
    }
}

void CEffectsPropPage::AddEdgeBorder()
{
    if (m_object->GetTypeId() != orvia::ptype::TextWindow) {
        Tell(QString::fromLatin1(kTextWindowOnly), orvia::MB_ICONEXCLAMATION);
        return;
    }
    AddObjectEffect(orvia::effects::kTextWindowGlow);
}

bool CEffectsPropPage::InsertEffect(CPrimitive& target, orvia::IObjectEffect* made, bool initialize)
{
    std::unique_ptr<orvia::IObjectEffect> effect(made);
    if (!effect || (initialize && !effect->Initialize())) {
        // An effect that cannot initialise is dropped; the page stays as it was.
        return false;
    }
    const auto locked = LockScene(&target);
    const int32_t position = target.InsertObjectEffect(std::move(effect), m_activePosition);
    if (position < 0) {
        return false;
    }
    if (&target == m_object) {
        m_activePosition = position;
        m_selectedEffect = target.GetEffectAt(position);
    }
    return true;
}

void CEffectsPropPage::Add3DEdgeBorder(bool skipBordered)
{
    CSceneGraph* scene = m_object ? m_object->GetSceneGraph() : nullptr;
    if (!scene) {
        return;
    }
    CanvasContextScope context(m_document);
    const int32_t insertAfter = m_activePosition;
    for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || !TakesEdgeBorder(primitive->GetTypeId())) {
            continue;
        }
        if (skipBordered && primitive->GetTypeId() == orvia::ptype::Template3D &&
            primitive->FindEffectByKind(orvia::effects::kEdgeBorder3D)) {
            continue;
        }
        // The settings of the border at the insertion position, else of the last other one.
        const C3DEdgeBorder* model = nullptr;
        if (insertAfter >= 0 && insertAfter < primitive->GetEffectCount()) {
            model = dynamic_cast<const C3DEdgeBorder*>(primitive->GetEffectAt(insertAfter));
        }
        for (int32_t position = primitive->GetEffectCount() - 1; !model && position >= 0; --position) {
            model = dynamic_cast<const C3DEdgeBorder*>(primitive->GetEffectAt(position));
        }
        const int32_t saved = m_activePosition;
        m_activePosition = insertAfter;
        const bool inserted =
            InsertEffect(*primitive, primitive->CreateObjectEffect(orvia::effects::kEdgeBorder3D), true);
        if (primitive != m_object) {
            m_activePosition = saved;
        }
        if (inserted) {
            const int32_t position = insertAfter < primitive->GetEffectCount() - 1 && insertAfter >= 0
                ? insertAfter + 1
                : primitive->GetEffectCount() - 1;
            if (auto* border = dynamic_cast<C3DEdgeBorder*>(primitive->GetEffectAt(position)); border && border != model) {
                // Keyed at its defaults in every transformation (enabled in the active one), then the model's settings.
                border->CreateDefaultKeys(true);
                if (model) {
                    border->CopyFrom(*model, true);
                }
            }
        }
    }
    NotifyChanged();
    if (isVisible()) {
        Refresh();
    }
    Redraw();
}

// ---------------------------------------------------------------------------
// Remove and order

void CEffectsPropPage::OnRemove()
{
    if (!m_object || SceneIsRunning()) {
        return;
    }
    CanvasContextScope context(m_document);
    if (m_selectedEffect) {
        AnnounceAttributes(*m_selectedEffect, orvia::hint::kKeyTrackDeleted);
        const bool ownedAttributes = m_selectedEffect->GetAttributeBlockEnd() > 0 &&
            dynamic_cast<CObjectEffect*>(m_selectedEffect) &&
            dynamic_cast<CObjectEffect*>(m_selectedEffect)->GetAttributeCount() > 0;
        const bool border = m_selectedEffect->GetKind() == orvia::effects::kEdgeBorder3D;
        const int32_t removedAt = m_activePosition;
        CloseObjectDialog();
        {
            const auto locked = LockScene(m_object);
            m_activePosition = m_object->RemoveEffectAt(removedAt);
        }
        m_selectedEffect = nullptr;
        if (m_activePosition < 0 && m_object->GetEffectCount() > 0) {
            m_activePosition = 0;
        }
        NotifyChanged();
        if (m_object->GetEffectCount() > 0 && (ownedAttributes || border)) {
            for (int32_t position = 0; position < m_object->GetEffectCount(); ++position) {
                AnnounceAttributes(*m_object->GetEffectAt(position), orvia::hint::kAttributeChanged);
            }
        }
        if (border) {
            RemoveEdgeBorderElsewhere(removedAt);
        }
        Refresh();
        m_add->setEnabled(m_availablePosition >= 0);
        Redraw();
        return;
    }
    if (CMfcglView* view = CanvasView(); view && IsEffectImageWindow(m_object) && m_selectedImage) {
        CloseImageDialog();
        {
            const auto locked = LockScene(m_object);
            view->RemoveTextWindowEffect();
        }
        m_selectedImage = nullptr;
        m_activePosition = m_object->GetEffectCount() > 0 ? 0 : -1;
        NotifyChanged();
        Refresh();
        Redraw();
        return;
    }
    if (auto* image = dynamic_cast<C2DObjectPrimitive*>(m_object->GetTextureOwner());
        image && m_selectedImage && image->GetImageEffect() == m_selectedImage) {
        CloseImageDialog();
        {
            const auto locked = LockScene(m_object);
            image->SetImageEffect(nullptr);
        }
        m_selectedImage = nullptr;
        m_activePosition = m_object->GetEffectCount() > 0 ? 0 : -1;
        NotifyChanged();
        Refresh();
        Redraw();
    }
}

void CEffectsPropPage::RemoveEdgeBorderElsewhere(int32_t position)
{
    CSceneGraph* scene = m_object->GetSceneGraph();
    if (!scene) {
        return;
    }
    for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || primitive == m_object || position >= primitive->GetEffectCount()) {
            continue;
        }
        orvia::IObjectEffect* effect = primitive->GetEffectAt(position);
        if (effect && effect->GetKind() == orvia::effects::kEdgeBorder3D) {
            const auto locked = LockScene(primitive);
            primitive->RemoveEffectAt(position);
        }
    }
}

void CEffectsPropPage::AnnounceAttributes(const orvia::IObjectEffect& effect, uint32_t code)
{
    const auto* base = dynamic_cast<const CObjectEffect*>(&effect);
    CNode* node = m_object ? m_object->GetOwnerNode() : nullptr;
    if (!m_document || !base || !node) {
        return;
    }
    for (int32_t id = base->GetFirstAttribute(); id >= 0 && id < base->GetEndAttribute(); ++id) {
        m_document->UpdateAllViews(this, orvia::hint::Pack(code, static_cast<uint32_t>(id)), node);
    }
}

void CEffectsPropPage::OnDeltaPosOrder(int delta)
{
    if (!m_object || !m_document || m_activePosition < 0 || m_activePosition >= m_object->GetEffectCount()) {
        return;
    }
    const int32_t wanted = std::clamp(m_activePosition - delta, 0, m_object->GetEffectCount() - 1);
    if (wanted == m_activePosition) {
        return;
    }
    int32_t moved = m_activePosition;
    {
        const auto locked = LockScene(m_object);
        moved = m_object->MoveEffect(m_activePosition, wanted < m_activePosition);
    }
    if (moved != m_activePosition && moved >= 0) {
        m_activePosition = moved;
        Refresh();
        NotifyChanged();
    }
}

// ---------------------------------------------------------------------------
// Key stepping, selection, configure

void CEffectsPropPage::OnPrevKey()
{
    StepToKey(false);
}

void CEffectsPropPage::OnNextKey()
{
    StepToKey(true);
}

void CEffectsPropPage::StepToKey(bool next)
{
    if (!m_object || !m_document) {
        return;
    }
    int32_t frame = -1;
    if (m_selectedEffect) {
        const int32_t kind = m_selectedEffect->GetKind();
        if (kind != orvia::effects::kGlow && kind != orvia::effects::kParticleSystem) {
            return;
        }
        frame = next ? m_selectedEffect->GetNextKeyFrame() : m_selectedEffect->GetPrevKeyFrame();
    } else if (m_selectedImage) {
        CNode* node = m_object->GetOwnerNode();
        CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
        if (!transformation) {
            return;
        }
        const int32_t start = node->GetStartFrame();
        const int32_t relative = m_object->GetCurrentFrame() - start;
        // The previous key is the one at or before the frame.
        const int32_t found = next ? transformation->GetNextKeyFrame(kEffectPercentAttribute, relative)
                                   : transformation->GetPrevKeyFrame(kEffectPercentAttribute, relative + 1);
        frame = found < 0 ? -1 : found + start;
    }
    if (frame >= 0) {
        m_document->GoToCanvasFrame(frame);
    }
}

void CEffectsPropPage::OnTextEffects()
{
    if (!HasTextEffectsDialog(m_object)) {
        return;
    }
    int32_t canvasWidth = 0;
    CSceneGraph* scene = m_object->GetSceneGraph();
    orvia::ISceneOutput* output = m_object->GetFrameBuffer();
    CS standard;
    if (scene && output && output->GetCanvasStandard(*scene, &standard)) {
        canvasWidth = standard.width;
    }
    delete m_textEffectsDialog.data();
    m_textEffectsDialog = new CAdvncdTextFXDlg(m_object, canvasWidth, this);
    m_textEffectsDialog->SetFrameRate(FrameRate());
    m_textEffectsDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_textEffectsDialog->show();
}

void CEffectsPropPage::OnSelChangeActive()
{
    m_activePosition = m_active->currentRow();
    Refresh();
}

void CEffectsPropPage::OnSelChangeAvailable()
{
    m_availablePosition = m_available->currentRow();
    Refresh();
}

void CEffectsPropPage::OnConfigure()
{
    if (!m_selectedImage) {
        return;
    }
    const QString name = orvia::CImageEffect::GetKindName(m_selectedImage->GetKind());
    const int32_t entry = catalogue::FindEntry(name);
    if (entry < 0) {
        return;
    }
    m_refreshing = true;
    auto* item = new QListWidgetItem(name);
    item->setData(Qt::UserRole, entry);
    m_available->addItem(item);
    m_available->setCurrentItem(item);
    m_refreshing = false;
    OnAdd();
    m_availablePosition = -1;
    Refresh();
}

// ---------------------------------------------------------------------------
// Notices

void CEffectsPropPage::NotifyChanged()
{
    CNode* node = m_object ? m_object->GetOwnerNode() : nullptr;
    if (m_document && node) {
        m_document->UpdateAllViews(this, orvia::hint::Pack(orvia::hint::kAttributeChanged, kEffectsArgument), node);
    }
}

void CEffectsPropPage::Redraw()
{
    orvia::IDocumentView* view = m_document ? m_document->GetMfcglView() : nullptr;
    if (auto* widget = dynamic_cast<QWidget*>(view)) {
        widget->update();
    }
}
