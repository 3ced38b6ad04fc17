#pragma once

#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"

#include <QString>

namespace korvane {

// The backdrop window: a full-screen window with a picture and a shadowed title that stands
// behind the main window when a page asks for it. Touching it with the mouse sends it back and
// puts the main window into the normal state.
class BackdropWindow : public Form {
    Q_OBJECT
  public:
    explicit BackdropWindow(Form& mainWindow);

    // "ok" while the backdrop is in use.
    QString Tag;

    Image* l = nullptr;      // backdrop picture
    Label* Label1 = nullptr; // title
    Label* Label2 = nullptr; // its shadow

    // The title and its shadow, written together.
    void setTitle(const QString& caption);
    // Puts the picture in the middle of the window as it is sized now.
    void centrePicture();

    void Label1_Change();
    void Form_Click() override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;
    void l_Click();
    void l_MouseMove(int Button, int Shift, float X, float Y);
    void Label1_MouseMove(int Button, int Shift, float X, float Y);

  private:
    void touch();

    Form& m_mainWindow;
};

} // namespace korvane
