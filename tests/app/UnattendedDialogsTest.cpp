// The dialogs of a program hidden for its automation client: a modal one
// ends at once as its Cancel would, and is logged; a dialog shown without a
// modal wait, or while the program's window is seen, stays.

#include "app/UnattendedDialogs.h"

#include "support/LogCapture.h"
#include "support/WidgetApplication.h"

#include <QDialog>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class UnattendedDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication().installEventFilter(&m_filter);
    }
    void TearDown() override { orvia::test::WidgetApplication().removeEventFilter(&m_filter); }

    bool m_unseen = true;
    orvia::CUnattendedDialogs m_filter{[this] { return m_unseen; }};
};

TEST_F(UnattendedDialogsTest, AModalDialogIsCancelledOnceItsWaitBegins)
{
    orvia::test::LogCapture log;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Hardware Configuration"));
    // Should the filter miss it, the wait ends here all the same (accepted).
    QTimer::singleShot(10000, &dialog, &QDialog::accept);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(m_filter.CancelledCount(), 1);
    EXPECT_EQ(log.Count("Main", "Dialog \"Hardware Configuration\" cancelled: the program runs hidden for automation"),
              1u);

    // A file dialog picks nothing (should the filter miss it, it is
    // closed here all the same, and not counted).
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* files = qobject_cast<QDialog*>(widget); files && files->isVisible())
                files->reject();
    });
    guard.start(10000);
    // It has no parent, so it is the last window to close: the
    // application's loop goes on all the same.
    QString picked = QStringLiteral("not asked");
    bool ranOn = false;
    QTimer::singleShot(0, [&] {
        picked = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open"));
        QTimer::singleShot(50, [&] {
            ranOn = true;
            QCoreApplication::quit();
        });
    });
    QTimer::singleShot(20000, &QCoreApplication::quit);
    orvia::test::WidgetApplication().exec();
    EXPECT_EQ(picked, QString());
    EXPECT_EQ(m_filter.CancelledCount(), 2);
    EXPECT_TRUE(ranOn) << "the dialog's close ended the loop";
}

// A dialog without a modal wait, and any dialog while the program's window
// is seen (the editing system's advanced mode), stays for its operator.
TEST_F(UnattendedDialogsTest, DialogsStayWhereSomeoneSeesThem)
{
    QDialog plain;
    plain.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(plain.isVisible());
    plain.hide();

    m_unseen = false;
    QDialog modal;
    QTimer::singleShot(200, &modal, &QDialog::accept);
    EXPECT_EQ(modal.exec(), QDialog::Accepted) << "answered by its operator";
    EXPECT_EQ(m_filter.CancelledCount(), 0);
}

} // namespace
