#pragma once

#include "platform/PlatformServices.h"

namespace korvane {

// The platform services of the running program: real message boxes, pending events run through
// the application, and the process ended through the application.
class WidgetPlatformServices : public PlatformServices {
  public:
    int messageBox(const QString& prompt, int style, const QString& title) override;
    void doEvents() override;
    void endProcess(int exitCode) override;
    void playSound(const QString& nativePath) override;

    // Installs one instance for the rest of the run; the program calls it at start.
    static void install();
};

} // namespace korvane
