#pragma once

// A browser document over the desktop database "Browser" of the test's own
// odbc.ini, with a number of messages stored first.

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetdb/MessageDatabase.h"
#include "assetdb/OdbcDataSources.h"
#include "platform/prompt/PromptCollector.h"
#include "support/WidgetApplication.h"
#include "support/assetdb/BrowserDbEnvironment.h"

#include <QRecursiveMutex>

#include <gtest/gtest.h>

#include <memory>

namespace orvia::test {

class CBrowserDocFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        ASSERT_TRUE(assetdb::RegisterDefaultDataSource(m_env.Folder()));
    }

    void StoreMessages(int count)
    {
        assetdb::CBrowserMessageDatabase messages;
        ASSERT_TRUE(messages.Reconnect(m_source));
        for (int i = 0; i < count; ++i) {
            assetdb::MessageRecord record;
            record.messageNumber = i + 1;
            record.title = QStringLiteral("Message %1").arg(i + 1, 3, 10, QLatin1Char('0'));
            record.pathAndFile = QStringLiteral("/messages/%1.orv").arg(i + 1, 8, 10, QLatin1Char('0'));
            ASSERT_TRUE(messages.AddMessage(&record));
        }
    }

    std::unique_ptr<assetbrowser::CBrowserDoc> OpenDocument(const QString& windowKey = QString())
    {
        auto document = std::make_unique<assetbrowser::CBrowserDoc>(m_lock);
        if (!document->OnNewDocument({m_source, m_source, m_source, 0}, windowKey))
            return nullptr;
        return document;
    }

    CBrowserDbEnvironment m_env;
    QRecursiveMutex m_lock;
    const QString m_source = QStringLiteral("Browser");
};

} // namespace orvia::test
