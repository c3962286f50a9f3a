// The main frame's small services: the graphics-import dialog's remembered
// options, the preview mode, the import pixel aspect and standards
// conversion, and the export and import of the settings as .reg files.

#include "mainframe/MainFrame.h"

#include "core/preferences/Preferences.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/threads/UiThread.h"
#include "scene/node/Node.h"

namespace orvia {

namespace {

constexpr size_t kPlainImport = 0;
constexpr size_t kTemplateBarImport = 1;

} // namespace

int32_t CMainFrame::GetImportCenter() const
{
    return m_importOptions[m_templateBarShown ? kTemplateBarImport : kPlainImport].center;
}

int32_t CMainFrame::GetImportSizeToFit() const
{
    return m_importOptions[m_templateBarShown ? kTemplateBarImport : kPlainImport].sizeToFit;
}

int32_t CMainFrame::GetImportOption3() const
{
    return m_importOptions[m_templateBarShown ? kTemplateBarImport : kPlainImport].option3;
}

int32_t CMainFrame::GetImportApplyToBackground() const
{
    return m_importOptions[m_templateBarShown ? kTemplateBarImport : kPlainImport].applyToBackground;
}

void CMainFrame::SetImportCenter(int32_t value)
{
    m_importOptions[m_templateBarShown ? kTemplateBarImport : kPlainImport].center = value;
}

void CMainFrame::SetImportSizeToFit(int32_t value)
{
    m_importOptions[m_templateBarShown ? kTemplateBarImport : kPlainImport].sizeToFit = value;
}

void CMainFrame::SetImportOption3(int32_t value)
{
    m_importOptions[m_templateBarShown ? kTemplateBarImport : kPlainImport].option3 = value;
}

void CMainFrame::SetImportApplyToBackground(int32_t value)
{
    m_importOptions[m_templateBarShown ? kTemplateBarImport : kPlainImport].applyToBackground = value;
}

void CMainFrame::SetPreviewMode(int32_t value)
{
    m_preferences->Set(PrefInt::PreviewMode, value);
    // Preview off: the current buffer no longer shows a preview frame.
    if (value == 0) {
        if (CFrameBuffer* buffer = CurrentFrameBuffer())
            buffer->SetPreview(false);
    }
}

int32_t CMainFrame::GetGraphicsImportPixelAspect() const
{
    const CFrameBuffer* buffer = CurrentFrameBuffer();
    const int32_t own = buffer ? buffer->GetImportPixelAspect() : -1;
    return own >= 0 ? own : m_preferences->Get(PrefInt::PixelAspectForGraphicsImport);
}

int32_t CMainFrame::GetAutoStandardsConversion() const
{
    const CFrameBuffer* buffer = CurrentFrameBuffer();
    const int32_t own = buffer ? buffer->GetImportStandardsConversion() : -1;
    return own >= 0 ? own : m_preferences->Get(PrefInt::AutoStandardsConversion);
}

bool CMainFrame::ExportRegistryKey(const QString& subkey, const QString& file)
{
    std::string error;
    if (m_store.ExportKey(subkey, file.toStdString(), &error))
        return true;
    CLogger::Instance().Log(3, "Main", "Cannot export settings key \"%s\": %s", subkey.toUtf8().constData(),
                            error.c_str());
    return false;
}

bool CMainFrame::ImportRegistryFile(const QString& file)
{
    std::string error;
    if (m_store.ImportReg(file.toStdString(), &error))
        return true;
    CLogger::Instance().Log(3, "Main", "Cannot import settings file \"%s\": %s", file.toUtf8().constData(),
                            error.c_str());
    return false;
}

} // namespace orvia
