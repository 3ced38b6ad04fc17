#include "FuzzApplication.h"

#include "toolkit/SoundSinkChoice.h"

#include <QApplication>

namespace korvane::fuzz {

void FuzzApplication::ensure() {
    static int argc = 1;
    static char name[] = "korvane-fuzz";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() != nullptr) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pages with media play them: nothing is heard, and no sound system is waited on. Media
    // needs the application, so GStreamer has not started yet.
    korvane::SoundSinkChoice::applySilence();
    // Never destroyed: a widget application torn down among the other statics at exit takes
    // objects with it that are already gone.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

} // namespace korvane::fuzz
