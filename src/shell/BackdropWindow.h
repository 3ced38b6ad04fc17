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

    // Whether a page has put the backdrop behind the main window; it stays in use from then on,
    // so the main window brings it back when it returns from the notification area.
    bool inUse() const { return m_inUse; }
    void setInUse(bool inUse) { m_inUse = inUse; }

    Image* picture = nullptr;     // backdrop picture
    Label* title = nullptr;       // title
    Label* titleShadow = nullptr; // its shadow

    // The title and its shadow, written together.
    void setTitle(const QString& caption);
    // Puts the picture in the middle of the window as it is sized now.
    void centrePicture();

    void onTitleChange();
    void Form_Click() override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;
    void onPictureClick();
    void onPictureMouseMove(int Button, int Shift, float X, float Y);
    void onTitleMouseMove(int Button, int Shift, float X, float Y);

  private:
    void touch();

    Form& m_mainWindow;
    bool m_inUse = false;
};

} // namespace korvane
