#pragma once

#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Timer.h"

namespace korvane {

// The exit window, the last window of every run: it shows the project's closing picture
// "data\cr.pic" for two seconds, then unloads the windows and ends the program. Without the
// picture the program ends as soon as the window loads.
class ExitWindow : public Form {
    Q_OBJECT
  public:
    explicit ExitWindow(QWidget* parent = nullptr);

    Image* picture = nullptr;
    Timer closeTimer;

    void Form_Load() override;
    void onCloseTimer();
};

} // namespace korvane
