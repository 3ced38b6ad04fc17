#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace korvane {
class WebView;
}

namespace korvane::test {

// The web component draws through a real display: its tests run in a second copy of the test
// program under an Xvfb that the first copy starts (TestDisplay), with the browser's sandbox off so
// that they also run for the administrator, whose browser refuses its sandbox.

// True in the second copy, the one on the web display.
bool onWebDisplay();

struct WebDisplayRun {
    QString skipped; // why the tests could not run here (nothing else is set then)
    bool passed = false;
    QByteArray output; // everything the second copy printed
};

// Runs the tests that match the filter on the web display and waits for them (five minutes at
// most). They pass when the copy passes as ChildCopyRun judges it: it ran at least one test to
// the end, and none failed.
// A web module folder given makes the copy open the module there instead of the build's.
// Where the build requires the browser engine (KORVANE_REQUIRE_WEBENGINE), a missing module or
// display is a failure of the run, never a skip.
WebDisplayRun runOnWebDisplay(const QString& filter, const QString& moduleFolder = QString());

// Waits until the view shows the page of that title (its address changes at once, the title only
// when the page is there); false after 30 seconds or without a web component.
bool showsPage(WebView& view, const QString& title);

// Takes the step and waits until the view has finished loading the page of that title, as a user
// waits before the next click. The engine takes a history step given while the one before is
// still loading as a change of mind and may drop it or leave the old address shown.
bool loadsPage(WebView& view, const std::function<void()>& step, const QString& title);

} // namespace korvane::test
