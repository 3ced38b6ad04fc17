#pragma once

#include "controls/buttons/WindowButton.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"

namespace korvane {

// The About window: the tooltip text of the page object whose actions ran last, and an OK
// button, the button of the secondary windows, that closes it.
class AboutWindow : public Form {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget* parent = nullptr);

    Label* message = nullptr;
    WindowButton* okButton = nullptr;

    void onOkClick();
    void Form_Load() override;
};

} // namespace korvane
