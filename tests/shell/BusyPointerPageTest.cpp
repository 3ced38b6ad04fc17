#include "loader/BusyPointer.h"
#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "support/RecordingServices.h"
#include "support/ui/PageProject.h"

#include <QApplication>
#include <QChildEvent>
#include <QCursor>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

using namespace korvane;
using namespace korvane::test;

namespace {

bool busyShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

// Watches the objects a page build adds to the window. The first one takes longer than a moment
// to make, as a large picture or a slow disc would; at each one it notes whether the busy
// pointer shows.
class SlowBuildStep : public QObject {
  public:
    explicit SlowBuildStep(QWidget& window) : m_window(window) {
        QApplication::instance()->installEventFilter(this);
    }
    ~SlowBuildStep() override { QApplication::instance()->removeEventFilter(this); }

    std::vector<bool> busyAtEachStep;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::ChildAdded || widget == nullptr ||
            widget->window() != &m_window)
            return false;
        busyAtEachStep.push_back(busyShown());
        if (busyAtEachStep.size() == 1) QThread::msleep(BusyPointer::kMomentMs + 100);
        return false;
    }

  private:
    QWidget& m_window;
};

// A page whose build takes longer than a moment shows the busy pointer from the step that took
// it past the moment on, and gives the ordinary pointer back once the build is done.
TEST(BusyPointerPage, ASlowBuildShowsTheBusyPointerUntilItEnds) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.page("1", {formRecord("One")});
    project.page("2", {formRecord("Two"), labelRecord(1, ""), labelRecord(2, ""),
                       labelRecord(3, ""), optionRecord(1, "")});
    project.build();
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    window.show();
    ASSERT_FALSE(busyShown());

    std::vector<bool> busy;
    {
        SlowBuildStep slow(window);
        window.pageNumber.setText("2");
        busy = slow.busyAtEachStep;
    }
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_GE(busy.size(), 2u) << "the build added too few objects to watch";
    EXPECT_FALSE(busy.front()) << "busy before the build took a moment";
    EXPECT_TRUE(busy.back()) << "the build past its moment did not show the busy pointer";
    EXPECT_FALSE(busyShown()) << "the busy pointer stayed after the build";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
