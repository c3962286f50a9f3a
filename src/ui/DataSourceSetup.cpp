#include "ui/DataSourceSetup.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/threads/UiThread.h"
#include "ui/DataSourceDialog.h"

#include <utility>

namespace orvia::ui {

CDataSourceSetup::CDataSourceSetup(QWidget* parent, Runner runner) : m_parent(parent), m_runner(std::move(runner))
{
    if (!m_runner) {
        m_runner = [](CDataSourceDialog& dialog) {
            const PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
            if (prompts.IsHeadless() || prompts.IsSuppressed() || !UiThread::IsUiThread()) {
                CLogger::Instance().Log(3, "DataObject", "Data Source dialog not shown: no operator to answer it");
                return static_cast<int>(QDialog::Rejected);
            }
            return dialog.exec();
        };
    }
}

bool CDataSourceSetup::ChooseDataSource(DataSourceConfig* config)
{
    if (!config)
        return false;
    CDataSourceDialog dialog(m_parent);
    dialog.Show(*config);
    if (m_runner(dialog) != QDialog::Accepted || !dialog.IsComplete())
        return false;
    *config = dialog.Choice();
    return true;
}

} // namespace orvia::ui
