// The object-texture name picker: a name picked from the list, a typed
// name that is not listed (the initial choice stays), an emptied text (the
// choice goes), the 100-character limit, the caption, and a double click
// in the list as OK.

#include "ui/SceneListDlg.h"

#include "support/WidgetApplication.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace scene_list_dlg_test {

using orvia::ui::CSceneListDlg;

class SceneListPicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_dialog = std::make_unique<CSceneListDlg>();
        m_dialog->SetNames({QStringLiteral("Logo"), QStringLiteral("Clock"), QStringLiteral("Strap")});
        m_dialog->SetChoice(QStringLiteral("Clock"));
    }
    void TypeAndAccept(const QString& text)
    {
        m_dialog->List().setEditText(text);
        m_dialog->accept();
    }
    std::unique_ptr<CSceneListDlg> m_dialog;
};

TEST_F(SceneListPicker, TheInitialChoiceIsShownAndAPickedNameBecomesTheChoice)
{
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Select An Object Texture"));
    EXPECT_EQ(m_dialog->List().currentText(), QStringLiteral("Clock"));
    m_dialog->List().setCurrentIndex(2);
    m_dialog->accept();
    EXPECT_EQ(m_dialog->Choice(), QStringLiteral("Strap"));
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
}

TEST_F(SceneListPicker, TypedTextsDecideByWhetherTheyNameAnEntry)
{
    struct Case
    {
        const char* typed;
        const char* choice;
    };
    const Case cases[] = {
        {"Nowhere", "Clock"}, // not listed: the initial choice stays
        {"Logo", "Logo"},     // typed in full: that entry
        {"", ""},             // emptied: no choice
    };
    for (const Case& c : cases) {
        m_dialog->SetChoice(QStringLiteral("Clock"));
        TypeAndAccept(QString::fromLatin1(c.typed));
        EXPECT_EQ(m_dialog->Choice(), QString::fromLatin1(c.choice)) << c.typed;
    }
}

TEST_F(SceneListPicker, AtMostAHundredCharactersAreTyped)
{
    m_dialog->show();
    m_dialog->List().lineEdit()->clear();
    m_dialog->List().lineEdit()->insert(QString(150, QLatin1Char('n')));
    EXPECT_EQ(m_dialog->List().currentText().size(), CSceneListDlg::kNameLimit);
    m_dialog->SetChoice(QString(150, QLatin1Char('m')));
    EXPECT_EQ(m_dialog->Choice().size(), CSceneListDlg::kNameLimit);
}

TEST_F(SceneListPicker, ACaptionAndAPositionAreTaken)
{
    CSceneListDlg dialog(QStringLiteral("Back Object"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Back Object"));
    dialog.SetPosition(QRect(40, 50, 10, 10));
    dialog.show();
    EXPECT_EQ(dialog.pos(), QPoint(40, 50));
}

TEST_F(SceneListPicker, ADoubleClickInTheListIsOk)
{
    m_dialog->show();
    m_dialog->List().showPopup();
    QAbstractItemView* view = m_dialog->List().view();
    view->setCurrentIndex(view->model()->index(0, 0));
    m_dialog->List().setCurrentIndex(0);
    const QPointF at = view->visualRect(view->currentIndex()).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &click);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->Choice(), QStringLiteral("Logo"));
}

} // namespace scene_list_dlg_test
