/*
 * Sends mouse events straight to a LinkLabel and checks its look, sounds, jumps and events. The
 * fixture installs recording services in place of the platform's, so openings and sounds end up in
 * lists, and it points the application folder at a temporary one where the hover sound is looked
 * up. BeforeJump and Click are logged in one list, which shows their order. Both global settings
 * are put back in TearDown, or later tests would run with them.
 */
#include "controls/text/LinkLabel.h"
#include "core/PathResolver.h"
#include "support/RecordingServices.h"
#include "toolkit/PropertyBag.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Records the texts handed to the desktop's opener.
class OpeningServices : public test::RecordingServices {
  public:
    // Reports success without opening anything, so the label takes the jump as done.
    bool openUrl(const QUrl& url) override {
        opened.push_back(url.toString());
        return true;
    }
    std::vector<QString> opened;
};

class LinkLabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_oldFolder = PathResolver::applicationFolder();
        PathResolver::setApplicationFolder(m_folder.path());
        // install hands back the services that were in place, which TearDown needs to restore
        // them.
        m_previous = PlatformServices::install(&m_services);
        m_label.events().Click = [this] { m_events.push_back("Click"); };
        m_label.BeforeJump = [this](bool& cancel) {
            m_events.push_back("BeforeJump");
            // cancel is passed by reference, so a test steers the jump by setting m_cancel before
            // it clicks.
            cancel = m_cancel;
        };
        m_label.Move(0, 0, 1500, 300);
        m_label.setCaption("link");
    }
    void TearDown() override {
        PlatformServices::install(m_previous);
        PathResolver::setApplicationFolder(m_oldFolder);
    }
    void addSound() {
        // The sound file does not exist until a test calls this. Four bytes are enough, since the
        // services record the sound's path.
        QDir(m_folder.path()).mkpath("data");
        QFile file(m_folder.path() + "/data/cross.wav");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }
    void click() {
        // The button is still down in the press event's state and already up in the release
        // event's, as in real mouse input.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(&m_label, &event);
        }
    }
    void move() {
        QMouseEvent event(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_label, &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&m_label, &event);
    }

    QTemporaryDir m_folder;
    QString m_oldFolder;
    OpeningServices m_services;
    PlatformServices* m_previous = nullptr;
    LinkLabel m_label;
    // Bound to a member of m_services, so it must be declared after it.
    std::vector<QString>& m_opened = m_services.opened;
    std::vector<std::string> m_events;
    bool m_cancel = false;
};

TEST_F(LinkLabelTest, RefreshFollowsHoverStateTable) {
    m_label.seturl("https://example.org/");
    m_label.setForeColor(0x123456);
    m_label.setLinkColor(0xFF0000);
    m_label.Refresh();
    EXPECT_EQ(m_label.captionColour(), 0x123456);
    EXPECT_FALSE(m_label.captionUnderlined());
    move();
    EXPECT_TRUE(m_label.isHovered());
    EXPECT_EQ(m_label.captionColour(), 0xFF0000);
    EXPECT_TRUE(m_label.captionUnderlined());
    leave();
    EXPECT_FALSE(m_label.isHovered());
    EXPECT_EQ(m_label.captionColour(), 0x123456);
    // With Hover off the label wears the link colour and the underline all the time, even though
    // the mouse has left.
    m_label.setHover(false);
    EXPECT_EQ(m_label.captionColour(), 0xFF0000);
    EXPECT_TRUE(m_label.captionUnderlined());
}

TEST_F(LinkLabelTest, HoverSoundPlaysOncePerHoverAndNotWhenMissing) {
    move();
    // Two moves without a leave are one hover, so the second move must stay silent as well.
    move();
    EXPECT_TRUE(m_services.sounds.empty()); // no file: silence
    leave();
    addSound();
    move();
    move();
    move();
    ASSERT_EQ(m_services.sounds.size(), 1u);
    EXPECT_TRUE(m_services.sounds[0].endsWith("data/cross.wav"));
    leave();
    move();
    // Leaving ends the hover, so the next move plays the sound a second time.
    EXPECT_EQ(m_services.sounds.size(), 2u);
}

TEST_F(LinkLabelTest, ClickOpensOnlyRealAddressesAndAlwaysRaisesClick) {
    for (const QString& url : {QString(), LinkLabel::kPlaceholderUrl, QString("c")}) {
        m_label.seturl(url);
        click();
    }
    EXPECT_TRUE(m_opened.empty());
    // Three clicks with two events each: BeforeJump and Click are raised even when there is
    // nothing to open.
    EXPECT_EQ(m_events.size(), 6u);
    m_events.clear();
    m_label.seturl("https://example.org/");
    click();
    EXPECT_EQ(m_opened, std::vector<QString>{"https://example.org/"});
    EXPECT_EQ(m_events, (std::vector<std::string>{"BeforeJump", "Click"}));
    // Cancelling stops the opening, so the count stays at 1, but Click still follows.
    m_cancel = true;
    click();
    EXPECT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_events.back(), "Click");
}

TEST_F(LinkLabelTest, ClickWhileHoveredEndsTheHover) {
    m_label.seturl("https://example.org/");
    move();
    ASSERT_TRUE(m_label.isHovered());
    click();
    EXPECT_FALSE(m_label.isHovered());
    EXPECT_EQ(m_opened.size(), 1u);
}

TEST_F(LinkLabelTest, PropertyChecksAndBag) {
    // A value that is not accepted makes letProperty return false and leaves the property as it
    // was.
    EXPECT_FALSE(m_label.letProperty("Style", 2));
    EXPECT_FALSE(m_label.letProperty("BackStyle", 5));
    EXPECT_EQ(m_label.Style(), 0);
    // Both angles are clamped to -50..50, so 80 becomes 50 and -70 becomes -50.
    m_label.setDropColorAngleLeft(80);
    m_label.setDropColorAngleTop(-70);
    EXPECT_EQ(m_label.DropColorAngleLeft(), 50);
    EXPECT_EQ(m_label.DropColorAngleTop(), -50);
    EXPECT_EQ(m_label.Caption2(), "");
    int changes = 0;
    std::vector<std::string> order;
    m_label.Resize = [&] { order.push_back("Resize"); };
    m_label.Change = [&] {
        order.push_back("Change");
        ++changes;
    };
    m_label.setCaption("other");
    // A new caption raises Resize first, so a Change handler runs after the label's size has been
    // dealt with.
    EXPECT_EQ(order, (std::vector<std::string>{"Resize", "Change"}));

    m_label.seturl("c");
    PropertyBag bag;
    m_label.writeProperties(bag);
    LinkLabel copy;
    copy.readProperties(bag);
    EXPECT_EQ(copy.url(), "c");
    EXPECT_EQ(copy.Caption(), "other");
    EXPECT_EQ(copy.DropColorAngleLeft(), 50);
    EXPECT_TRUE(copy.Hover());
}

} // namespace
} // namespace korvane
