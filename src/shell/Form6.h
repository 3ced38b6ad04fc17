#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Timer.h"

namespace korvane {

// The exit window, the last window of every run: it shows the project's closing picture
// "data\cr.pic" for two seconds, then unloads the windows and ends the program. Without the
// picture the program ends as soon as the window loads.
class Form6 : public Form {
    Q_OBJECT
  public:
    explicit Form6(QWidget* parent = nullptr);

    Image* Image1 = nullptr;
    Timer Timer1;

    void Form_Load() override;
    void Timer1_Timer();
};

} // namespace korvane
