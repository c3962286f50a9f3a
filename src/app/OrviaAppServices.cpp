// Services of the application object that other parts call: the process-heap
// and resource-count reports for memory diagnosis, the touch screens' lift-off setting, the
// metadata browser library, the general dialogs (text entry, stretch-or-centre popup)
// and the properties window's surface page.

#include "app/OrviaApp.h"

#include "app/DdeDocumentCommands.h"
#include "app/ProcessHandleReport.h"
#include "app/ProcessHeapReport.h"
#include "app/RemoteControlHost.h"
#include "app/RemoteTemplateFieldReport.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/FontDlgBar.h"
#include "ui/MainFrameWnd.h"
#include "ui/TouchRouter.h"
#include "scene/ports/StringEntryDialog.h"
#include "scene/ports/TemplateFieldReport.h"
#include "ui/dialogs/StretchCenterDialog.h"
#include "ui/properties/SurfacePropPage.h"
#include "ui/dialogs/StringEntryDlg.h"
#include "ui/texttools/PelmarInitRichEdit.h"
#include "ui/texttools/TextEditPropPage.h"
#include "touch/TouchMode.h"
#include "ui/properties/PropertyBars.h"

#include <ctime>
#include <filesystem>

namespace {

// The local time as the report's header gives it ("%c").
std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128] = {};
    std::strftime(text, sizeof text, "%c", &local);
    return text;
}

// A report is made afresh, never written over an earlier one (of this or
// another run): the next number from `count` that is free in `folder`.
int32_t NextFreeReport(const std::string& folder, const char* prefix, int32_t& count)
{
    constexpr int32_t kMostReports = 10000;
    int32_t counter = count++;
    while (counter < kMostReports
           && std::filesystem::symlink_status(folder + "/" + prefix + std::to_string(counter) + ".txt").type()
                  != std::filesystem::file_type::not_found)
        counter = count++;
    return counter;
}

} // namespace

std::string COrviaApp::ReportFolder(const char* report) const
{
    std::string error;
    std::string folder = orvia::ServiceOrDefault<orvia::PathService>().RuntimeFolder(&error);
    if (folder.empty()) {
        CLogger::Instance().Log(7, "Main", "No runtime folder for the %s report (%s); using the program folder", report,
                                error.c_str());
        folder = m_programFolder.empty() ? orvia::ServiceOrDefault<orvia::PathService>().ProgramFolder() : m_programFolder;
    }
    return folder;
}

std::string COrviaApp::ReportProcessHeaps()
{
    const std::string folder = ReportFolder("heap");
    return orvia::WriteProcessHeapReport(folder, NextFreeReport(folder, "PROCESS_HEAP_LOG", m_heapReportCount),
                                         orvia::ProcessHeaps(), LocalTimeText());
}

std::string COrviaApp::ReportProcessHandles()
{
    const std::string folder = ReportFolder("handle");
    return orvia::WriteProcessHandleReport(folder, NextFreeReport(folder, "PROCESS_HANDLE_LOG", m_handleReportCount),
                                           orvia::OpenDescriptorCount());
}

void COrviaApp::SetTouchLiftoff(bool on)
{
    if (m_touch)
        m_touch->SetActOnLiftoff(on);
    orvia::touch::TouchMode::SetLiftoffMode(on);
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("Preferences"), QStringLiteral("OnLiftoff"), on ? 1 : 0);
    store.WriteProfileInt(QStringLiteral("Preferences"), QStringLiteral("OnTouchdown"), on ? 0 : 1);
}

void COrviaApp::LoadMetadataBrowser()
{
    const std::string folder =
        m_programFolder.empty() ? orvia::ServiceOrDefault<orvia::PathService>().ProgramFolder() : m_programFolder;
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    m_metadata.Load(path + orvia::CMetadataLibrary::kFileName);
}

void COrviaApp::InstallFontTools(CMainFrameWnd* window)
{
    // The canvas document pushes the caret's style into the font bar.
    auto* bar = window ? dynamic_cast<orvia::ui::CFontDlgBar*>(window->GetFontBar()) : nullptr;
    orvia::InstallService<orvia::IFontTools>(bar);
}

void COrviaApp::InstallGeneralDialogs(QWidget* parent)
{
    if (!parent) {
        orvia::InstallService<orvia::IStringEntryDialog>(nullptr);
        orvia::InstallService<orvia::views::IStretchCenterDialog>(nullptr);
        orvia::InstallService<orvia::views::ITextEditPropertyPage>(nullptr);
        orvia::InstallService<orvia::ui::IDdeCommands>(nullptr);
        orvia::InstallService<orvia::ui::CPelmarInitRichEdit>(nullptr);
        orvia::InstallService<orvia::views::IPropertyBar>(nullptr);
        m_propertyBars.reset();
        m_stringEntry.reset();
        m_stretchCenter.reset();
        m_textEditPage.reset();
        m_ddeCommands.reset();
        m_richEditInit.reset();
        return;
    }
    m_stringEntry = MakeStringEntryService(parent);
    m_stretchCenter = MakeStretchCenterService();
    orvia::InstallService<orvia::IStringEntryDialog>(m_stringEntry.get());
    orvia::InstallService<orvia::views::IStretchCenterDialog>(m_stretchCenter.get());
    // The text fields' shared state first: the page's field is one of them.
    m_richEditInit = std::make_unique<orvia::ui::CPelmarInitRichEdit>();
    orvia::InstallService<orvia::ui::CPelmarInitRichEdit>(m_richEditInit.get());
    // The page waits for the property bar that shows it (not built): it
    // stays hidden and edits the template under edit through its field.
    m_textEditPage = std::make_unique<orvia::ui::CTextEditPropPage>();
    orvia::InstallService<orvia::views::ITextEditPropertyPage>(m_textEditPage.get());
    m_ddeCommands = std::make_unique<CDdeDocumentCommands>(
        [this](const QString& path) { return OpenDocumentFileW(path, false) != OpenResult::Nothing; });
    orvia::InstallService<orvia::ui::IDdeCommands>(m_ddeCommands.get());
    // The canvas views make their bars through it: before the first view.
    m_propertyBars = std::make_unique<orvia::ui::CPropertyBars>(parent, [this] { return m_uiHidden; });
    orvia::InstallService<orvia::views::IPropertyBar>(m_propertyBars.get());
}

void COrviaApp::InstallSurfacePage(CSurfacePropPage* page)
{
    orvia::InstallService<orvia::views::ISurfacePage>(page);
    orvia::InstallService<orvia::ICurrentSurface>(page);
}

void COrviaApp::InstallTemplateFieldReport(orvia::RemoteControlHost* remote)
{
    orvia::InstallService<orvia::ITemplateFieldReport>(nullptr);
    m_fieldReport.reset();
    if (!remote)
        return;
    m_fieldReport = std::make_unique<orvia::CRemoteTemplateFieldReport>(remote->Processor());
    orvia::InstallService<orvia::ITemplateFieldReport>(m_fieldReport.get());
}
