#include "controls/lists/ComboList.h"
#include "toolkit/ActionRunner.h"
#include "toolkit/PropertyBag.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class RecordingRunner : public ActionRunner {
  public:
    void runAction(const QString& action) override { actions.push_back(action); }
    std::vector<QString> actions;
};

class ComboListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_list.setActionRunner(&m_runner);
        m_list.events().Click = [this] { ++m_clicks; };
        m_list.Move(0, 0, 3000, 1500);
    }
    QString write(const QByteArray& bytes) {
        const QString path = m_folder.filePath("list.cmb");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_folder;
    RecordingRunner m_runner;
    ComboList m_list;
    int m_clicks = 0;
};

TEST_F(ComboListTest, FileItemsQuotedUnquotedAndWithoutSeparator) {
    struct Case {
        const char* name;
        QByteArray file;
        QStringList texts;
        QStringList scripts;
    };
    const Case cases[] = {
        {"quoted",
         "\"One, two##qk##go***Sepa***1\",\"Three##qk##a***code***b\"\r\n",
         {"One, two", "Three"},
         {"go***Sepa***1", "a***code***b"}},
        {"unquoted", "Alpha##qk##x\r\nBeta##qk##y\r\n", {"Alpha", "Beta"}, {"x", "y"}},
        {"no separator", "Alpha##qk##x\r\nBroken\r\nGamma##qk##z\r\n", {"Alpha", "Broken"}, {"x"}},
        {"missing file", QByteArray(), {}, {}},
    };
    for (const Case& c : cases) {
        const QString path = c.file.isNull() ? m_folder.filePath("none.cmb") : write(c.file);
        m_list.gocombo(path);
        QStringList texts;
        for (int i = 0; i < m_list.entryCount(); ++i)
            texts << m_list.entryText(i);
        EXPECT_EQ(texts, c.texts) << c.name;
        EXPECT_EQ(m_list.scripts().items(), c.scripts) << c.name;
        EXPECT_EQ(m_list.currentEntry(), -1) << c.name;
    }
    EXPECT_TRUE(m_runner.actions.empty());
}

TEST_F(ComboListTest, NavigationRunsTheNewEntrysScriptPieceByPiece) {
    m_list.gocombo(write("A##qk##a1***code***a2\r\nB##qk##b***code***\r\nC##qk##\r\n"));
    m_list.BackItem(); // no current entry: nothing
    EXPECT_TRUE(m_runner.actions.empty());
    m_list.NextItem(); // no current entry: the first
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"a1", "a2"}));
    m_list.NextItem();
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"a1", "a2", "b", ""}));
    m_runner.actions.clear();
    m_list.LastItem(); // empty script: Click only
    m_list.NextItem(); // at the last entry: nothing
    EXPECT_TRUE(m_runner.actions.empty());
    EXPECT_EQ(m_clicks, 3);
    m_list.FristItem();
    m_list.FristItem();
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"a1", "a2", "a1", "a2"}));
}

TEST_F(ComboListTest, TypingRunsNothingButPickAndEnterDo) {
    m_list.gocombo(write("A##qk##a\r\nB##qk##b\r\n"));
    m_list.setTextn("B");
    QLineEdit* edit = m_list.comboBox()->lineEdit();
    edit->setText("A");
    EXPECT_TRUE(m_runner.actions.empty());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"a"}));
    emit m_list.comboBox()->activated(1);
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"a", "b"}));
}

TEST_F(ComboListTest, BagDropsSelectionColours) {
    m_list.setsbcolor(0x123456);
    m_list.setliston(true);
    PropertyBag bag;
    m_list.writeProperties(bag);
    ComboList copy;
    copy.readProperties(bag);
    EXPECT_EQ(copy.sbcolor(), 0xF2A871);
    EXPECT_TRUE(copy.liston());
}

} // namespace
} // namespace korvane
