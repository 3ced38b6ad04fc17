#pragma once

#include "toolkit/FileListBox.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Timer.h"

#include <QString>

#include <functional>

namespace korvane {

// The start-up window: switches the display mode the project asks for, checks the system
// against the project's requirements, makes sure the project archive exists, installs the
// project's fonts and shows the splash picture; two seconds later it opens the main window.
class StartupWindow : public Form {
    Q_OBJECT
  public:
    // openMainWindow loads the main window and starts the background music.
    explicit StartupWindow(std::function<void()> openMainWindow, QWidget* parent = nullptr);

    void installFont(const QString& fileName);
    void showSplash();
    void installFonts();
    void onSplashTimer();
    void Form_Load() override;

    Image* splashImage = nullptr;
    FileListBox* fontFiles = nullptr;
    Timer splashTimer;

  private:
    QString dataPath(const QString& relative) const;
    void finish();

    std::function<void()> m_openMainWindow;
    QString m_fontsFolder;
    bool m_finished = false;
};

} // namespace korvane
