#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

class QPushButton;

namespace korvane {

// The About window: the tooltip text of the page object whose actions ran last, and an OK
// button that closes it.
class Form5 : public Form {
    Q_OBJECT
  public:
    explicit Form5(QWidget* parent = nullptr);

    Label* Label1 = nullptr;
    // A plain push button until the project's own button control exists.
    QPushButton* chameleonButton1 = nullptr;

    void chameleonButton1_Click();
    void Form_Load() override;
};

} // namespace korvane
