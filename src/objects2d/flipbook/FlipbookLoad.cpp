// CFlipbookPrimitive: loading image sequences and file lists.

#include "objects2d/flipbook/FlipbookPrimitive.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/BorrowedViewContext.h"
#include "objects2d/flipbook/FlipbookProgress.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "render/TextureFlags.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder of a path with its separator ("/seq/" of "/seq/clip_008.tga").
QString FolderOf(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString FileNameOf(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

} // namespace

QString CFlipbookPrimitive::SequenceFileName(const QString& prefix, const QString& extension, int32_t number,
                                             int32_t width)
{
    return prefix + QStringLiteral("%1").arg(number, std::clamp(width, 0, 32), 10, QLatin1Char('0')) + QLatin1Char('.')
        + extension;
}

void CFlipbookPrimitive::SetFramePath(const QString& prefix, const QString& extension, int32_t number, int32_t width)
{
    m_strCurrentFile = SequenceFileName(prefix, extension, number, width);
}

C2DObjectPrimitive* CFlipbookPrimitive::AddFrame()
{
    if (m_strCurrentFile.isEmpty())
        return nullptr;
    auto image = std::make_unique<C2DObjectPrimitive>();
    Adopt(*image);
    image->SetEmbedded(m_nEmbed == 1);
    image->SetCompressed(m_bCompress);
    image->SetRenderTarget(GetRenderTarget());
    image->SetMaskInside(IsMaskInverted());
    image->SetMaskInverted(IsMaskInverted());
    image->SetSoftMask(IsSoftMask());
    image->SetSecondMask(IsSoftMask());
    image->SetAlphaTrimObject(IsAlphaTrimOn());
    image->SetAlphaTrimOn(IsAlphaTrimOn());
    uint32_t flags = 0x80;
    if (m_bNonPowerOfTwo) {
        image->m_bNonPow2 = true;
        flags |= orvia::kTexExactSize;
    }
    if (!image->LoadImage(m_strCurrentFile, flags))
        return nullptr;
    C2DObjectPrimitive* added = image.get();
    m_images[m_nNextKey++] = std::move(image);
    return added;
}

void CFlipbookPrimitive::AppendFrameFile(QString* list, const C2DObjectPrimitive& image, bool setFolder)
{
    const QString path = image.GetPath().isEmpty() ? m_strCurrentFile : image.GetPath();
    *list += FileNameOf(path) + QLatin1Char('\t');
    if (setFolder)
        SetStringPropertyValue(kPathProperty, FolderOf(path));
}

bool CFlipbookPrimitive::LoadSequence(const QString& prefix, const QString& extension, int32_t first, int32_t last,
                                      int32_t width)
{
    ReleaseImages();
    m_nNextKey = 0;
    QString list;
    orvia::CFlipbookProgress progress(static_cast<int64_t>(last) - first);
    for (int32_t number = first; number <= last; ++number) {
        SetFramePath(prefix, extension, number, width);
        C2DObjectPrimitive* image = AddFrame();
        if (!image) {
            ReleaseImages();
            orvia::PromptRequest request = orvia::PromptRequest::FromType(
                QString::asprintf("Flipbook Load failed at frame %d\n", number) + m_strCurrentFile,
                orvia::MB_ICONEXCLAMATION | orvia::MB_TOPMOST, orvia::IDOK);
            orvia::ServiceOrDefault<orvia::PromptService>().Ask(request);
            m_strCurrentFile.clear();
            return false;
        }
        AppendFrameFile(&list, *image, number == first);
        progress.Step(static_cast<int64_t>(number) - first);
    }
    SetStringPropertyValue(kFilesProperty, list);
    m_nFrameCount = m_nNextKey;
    UpdateEndPaths();
    return true;
}

void CFlipbookPrimitive::LoadFromFileList()
{
    if (!m_images.empty()) {
        Refresh();
        return;
    }
    bool hasPath = false;
    bool hasFiles = false;
    const QString folder = StringProperty(kPathProperty, &hasPath);
    QString list = StringProperty(kFilesProperty, &hasFiles);
    if (!hasPath || !hasFiles)
        return;
    m_nNextKey = 0;
    while (list.contains(QLatin1Char('\t'))) {
        const qsizetype tab = list.indexOf(QLatin1Char('\t'));
        const QString name = list.left(tab);
        if (name.isEmpty() || name.size() > kMaxFileName)
            break;
        const bool separated = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
        m_strCurrentFile = separated || folder.isEmpty() ? folder + name : folder + QLatin1Char('/') + name;
        list.remove(0, tab + 1);
        if (!AddFrame()) {
            ReleaseImages();
            return;
        }
    }
    m_nFrameCount = m_nNextKey;
    UpdateEndPaths();
}

bool CFlipbookPrimitive::ReloadFromDisk()
{
    if (IsEmbedImageData() || m_images.empty())
        return false;
    orvia::CFlipbookProgress progress(static_cast<int64_t>(m_images.size()), QStringLiteral("Loading flipbook from disk..."));
    int64_t done = 0;
    for (auto& [key, image] : m_images) {
        image->m_bNoLoadFlag80 = false;
        image->RefreshImage(true);
        progress.Step(++done);
    }
    return true;
}

void CFlipbookPrimitive::Refresh()
{
    CPrimitive::Refresh();
    const QString folder = GetFlipbookPath();
    if (folder.isEmpty() || m_images.empty())
        return;
    const QString firstFolder = FolderOf(m_images.begin()->second->GetPath());
    if (firstFolder == folder)
        return;
    // The images moved with their first one: they are found in its folder,
    // and their textures are uploaded again from there.
    for (auto& [key, image] : m_images)
        image->m_strPathA = (firstFolder + FileNameOf(image->GetPath())).toStdString();
    orvia::BorrowedViewContext context(GetSceneGraph());
    for (auto& [key, image] : m_images) {
        image->RefreshTexture(false);
        image->UpdateGeometry();
    }
}

QString CFlipbookPrimitive::GetFlipbookPath()
{
    bool present = false;
    return StringProperty(kPathProperty, &present);
}

void CFlipbookPrimitive::UpdateEndPaths()
{
    m_strFirstPath = m_images.empty() ? QString() : m_images.begin()->second->GetPath();
    m_strLastPath = m_images.empty() ? QString() : m_images.rbegin()->second->GetPath();
}

QString CFlipbookPrimitive::StringProperty(const char* name, bool* present)
{
    orvia::Variant value;
    QString text;
    *present = GetInternalProperty(QString::fromLatin1(name), &value, 0) && value.ChangeTypeToString(&text) == 0;
    return text;
}

void CFlipbookPrimitive::SetStringPropertyValue(const char* name, const QString& value)
{
    SetInternalProperty(QString::fromLatin1(name), orvia::Variant::FromString(value), 0);
}
