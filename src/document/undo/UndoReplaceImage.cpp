#include "document/undo/UndoReplaceImage.h"

#include "objects2d/2DObjectPrimitive.h"
#include "platform/prompt/PromptService.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <string>

namespace {

void ShowReplaceFailure(const QString& text, const QString& title)
{
    orvia::PromptRequest request;
    request.text = text;
    request.caption = title;
    request.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

} // namespace

CUndoReplaceImage::CUndoReplaceImage(CNode* node, const QString& oldPath, const QString& newPath, bool imageFileMode)
    : CUndoEvent(node), m_oldPath(oldPath), m_newPath(newPath), m_imageFileMode(imageFileMode)
{
    if (!imageFileMode && node)
        m_oldPath = QString::fromStdString(node->GetName());
    UpdateName();
}

CUndoReplaceImage::~CUndoReplaceImage() = default;

void CUndoReplaceImage::SetKeptPrimitive(std::unique_ptr<CPrimitive> primitive)
{
    m_kept = std::move(primitive);
}

bool CUndoReplaceImage::Apply(const QString& path, const QString& title)
{
    CNode* node = GetNode();
    if (m_kept && node) {
        CPrimitive* entering = m_kept.get();
        if (m_carriesImageEffect)
            HandOverImageEffect(node->GetPrimitive(), entering);
        CPrimitive* previous = node->SetPrimitive(m_kept.release());
        m_kept.reset(previous);
        return true;
    }
    auto* image = node && m_imageFileMode ? dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive()) : nullptr;
    if (!image)
        return true;
    try {
        QString file = path;
        // A failing load has shown its own error.
        if (image->LoadImageFile(file, 0) < 0)
            return false;
    } catch (const std::string& text) {
        ShowReplaceFailure(QString::fromStdString(text), title);
        return false;
    } catch (const QString& text) {
        ShowReplaceFailure(text, title);
        return false;
    }
    return true;
}

bool HandOverImageEffect(CPrimitive* from, CPrimitive* to)
{
    auto* source = dynamic_cast<C2DObjectPrimitive*>(from);
    auto* target = dynamic_cast<C2DObjectPrimitive*>(to);
    if (!source || !target || source == target || !source->GetImageEffect() || target->GetImageEffect())
        return false;
    target->SetImageEffect(source->TakeImageEffect());
    return true;
}

void CUndoReplaceImage::UpdateName()
{
    SetName(QStringLiteral("Replace image \"") + m_oldPath + QStringLiteral("\" with \"") + m_newPath +
            QLatin1Char('"'));
}
