// The still stores' host list: rows read back from the settings, deleted
// rows renumbered by OK, at most 100 rows kept, and Cancel writes nothing.

#include "ui/clipdevices/StillStoreHostsDlg.h"

#include "platform/registry/RegistryStore.h"

#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("Quantel");

QString Numbered(const char* name, int row)
{
    return QString::fromLatin1(name) + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

class StillStoreHosts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        store.DeleteKey(kSection);
    }
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
};

TEST_F(StillStoreHosts, DeletingRowThreeOfFiveLeavesRowsZeroToThree)
{
    for (int row = 0; row < 5; ++row) {
        store.WriteProfileString(kSection, Numbered("Hostname", row), QStringLiteral("host%1").arg(row));
        store.WriteProfileString(kSection, Numbered("IPAddress", row), QStringLiteral("10.0.0.%1").arg(row));
    }
    CStillStoreHostsDlg dialog;
    ASSERT_EQ(dialog.Hosts()->rowCount(), 5);
    dialog.Hosts()->setCurrentCell(3, 0);
    dialog.OnDelete();
    dialog.OnOK();
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(store.GetProfileString(kSection, Numbered("Hostname", row)).isEmpty()) << row;
    EXPECT_EQ(store.GetProfileString(kSection, Numbered("Hostname", 3)), QStringLiteral("host4"));
    EXPECT_FALSE(store.GetValue(kSection, Numbered("Hostname", 4)).has_value());
}

TEST_F(StillStoreHosts, AddedRowsAreKeptUpToAHundredAndEmptyNamesAreSkippedOnReading)
{
    CStillStoreHostsDlg dialog;
    dialog.HostName()->setText(QString());
    dialog.Address()->setText(QStringLiteral("10.1.1.1"));
    dialog.OnAdd();
    for (int i = 0; i < 105; ++i) {
        dialog.HostName()->setText(QStringLiteral("h%1").arg(i));
        dialog.OnAdd();
    }
    dialog.HostName()->setText(QStringLiteral("default"));
    dialog.Browser()->setChecked(true);
    dialog.OnOK();
    EXPECT_EQ(store.GetProfileString(kSection, Numbered("Hostname", 99)), QStringLiteral("h98"));
    EXPECT_EQ(store.GetProfileString(kSection, QStringLiteral("Hostname")), QStringLiteral("default"));
    EXPECT_EQ(store.GetProfileInt(kSection, QStringLiteral("EnableBrowser"), 0), 1);
    CStillStoreHostsDlg again;
    EXPECT_EQ(again.Hosts()->rowCount(), 99) << "the row without a name is not read";
    again.OnRowClicked(0);
    EXPECT_EQ(again.HostName()->text(), QStringLiteral("h0"));
}

TEST_F(StillStoreHosts, CancelWritesNothing)
{
    CStillStoreHostsDlg dialog;
    dialog.HostName()->setText(QStringLiteral("x"));
    dialog.OnAdd();
    dialog.reject();
    EXPECT_FALSE(store.KeyExists(kSection) && store.GetValue(kSection, Numbered("Hostname", 0)).has_value());
}

} // namespace
