#pragma once

#include "toolkit/Form.h"
#include "toolkit/Label.h"

class QPushButton;

namespace korvane {

// The About window: the tooltip text of the page object whose actions ran last, and an OK
// button that closes it.
class AboutWindow : public Form {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget* parent = nullptr);

    Label* message = nullptr;
    // A plain push button until the project's own button control exists.
    QPushButton* okButton = nullptr;

    void onOkClick();
    void Form_Load() override;
};

} // namespace korvane
