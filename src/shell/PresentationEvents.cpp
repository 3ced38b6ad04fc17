/*
 * Acts on counter timers that reach their target and on presses in thumbnail galleries, and closes
 * the picture windows at unload. A timer's Tag is a script, run through PageFinishing, while a
 * gallery's Tag is the name of an alpha picture to fill.
 */
#include "shell/PresentationEvents.h"

#include "actions/PageObjectLookup.h"
#include "loader/PageFinishing.h"
#include "shell/MainWindow.h"
#include "shell/PageObjectEvents.h"
#include "windows/PictureViewer.h"
#include "windows/PictureWindow.h"
#include "windows/SingleWindow.h"

namespace korvane {

PresentationEvents::PresentationEvents(MainWindow& window, PageObjectEvents& shared)
    : m_window(window), m_shared(shared) {
    window.counterTimerTick = [this](int i) { onCounterTimer(i); };
    window.galleries.onMouseDown([this](int i, int, int, float, float) { onGalleryMouseDown(i); });
}

PresentationEvents::~PresentationEvents() {
    m_window.counterTimerTick = {};
    m_window.galleries.onMouseDown({});
}

void PresentationEvents::onCounterTimer(int index) {
    CounterTimer* timer = m_window.counterTimers(index);
    // The count and its target are compared as text, so "10" matches "10" but not "010".
    if (timer == nullptr || timer->Caption() != timer->Text()) return;
    timer->setCaption(QStringLiteral("0"));
    timer->setText(QStringLiteral("0"));
    // With both texts at "0" the next tick would match again, so the interval must be zeroed
    // before the script runs.
    timer->setInterval(0);
    // The script is copied first: its actions may build another page and unload the timer.
    const QString script = timer->Tag();
    PageFinishing::runScript(m_window, script);
}

void PresentationEvents::onGalleryMouseDown(int index) {
    const ThumbnailGallery* gallery = m_window.galleries(index);
    if (gallery == nullptr || gallery->Tag().isEmpty() || !m_shared.pinTestPasses(index)) return;
    const auto found = PageObjectLookup::find(m_window, u"aap", gallery->Tag());
    // A name that finds no alpha picture on the page leaves the press without effect.
    if (AlphaPicture* picture = found ? m_window.alphaPictures(*found) : nullptr)
        picture->LoadImage_FromFile(gallery->fileselectedname);
}

void PresentationEvents::closePictureWindows() {
    SingleWindow<PictureWindow>::closeIfOpen();
    SingleWindow<PictureViewer>::closeIfOpen();
}

} // namespace korvane
