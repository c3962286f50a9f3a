// The tall-movie warning as the operator sees it: the text, the "Don't show
// again" box whose state is the answer, and a "Tutorials" button only for an
// https address, which opens it.

#include "ui/TallMovieWarningDialog.h"

#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::ui::CTallMovieWarningDialog;

TEST(TallMovieWarningDialog, TheBoxIsTheAnswerAndOnlyAnHttpsLinkGetsAButton)
{
    orvia::test::WidgetApplication();
    std::vector<QUrl> opened;
    struct Case
    {
        const char* link;
        bool tick;
        bool button;
    } cases[] = {
        {"https://tutorials.example/movies", true, true},
        {"https://tutorials.example/movies", false, true},
        {"http://tutorials.example/movies", true, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        QString shown;
        bool hadButton = false;
        CTallMovieWarningDialog warning(
            [&](CTallMovieWarningDialog::Dialog& dialog) {
                const QLabel* label = dialog.findChild<QLabel*>();
                shown = label ? label->text() : QString();
                EXPECT_EQ(dialog.DontShowAgain()->text(), QStringLiteral("&Don't show again"));
                EXPECT_FALSE(dialog.DontShowAgain()->isChecked()) << "unticked at first";
                hadButton = dialog.TutorialButton() != nullptr;
                if (hadButton)
                    dialog.TutorialButton()->click();
                dialog.DontShowAgain()->setChecked(c.tick);
                return static_cast<int>(QDialog::Accepted);
            },
            [&](const QUrl& link) { opened.push_back(link); });
        const size_t before = opened.size();
        EXPECT_EQ(warning.ShowTallMovieWarning(QStringLiteral("Movie height exceeds 576 lines."),
                                               QString::fromLatin1(c.link)),
                  c.tick)
            << c.link;
        EXPECT_EQ(shown, QStringLiteral("Movie height exceeds 576 lines."));
        EXPECT_EQ(hadButton, c.button) << c.link;
        EXPECT_EQ(opened.size(), before + (c.button ? 1 : 0)) << c.link;
        if (c.button) {
            EXPECT_EQ(opened.back(), QUrl(QString::fromLatin1(c.link)));
        }
    }
}

} // namespace
