/*
 * Sets up a borderless window with a picture and two labels carrying the same title, one as the
 * other's shadow. Clicks and mouse moves all end in touch(), which acts on this window and on the
 * main window passed to the constructor. That window is kept as a reference, so it has to live
 * longer.
 */
#include "shell/Form15.h"

namespace korvane {

namespace {

void titleLook(Label& label, int32_t colour) {
    label.setBackStyle(0);
    label.setForeColor(colour);
    StdFont font = label.Font();
    font.setName(QStringLiteral("Tahoma"));
    font.setSize(27.75f);
    font.setBold(true);
    label.setFont(font);
}

} // namespace

Form15::Form15(Form& mainWindow) : m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("Form15"));
    setBorderStyle(0);
    // The value is above the int32_t maximum, hence the explicit cast; the result is negative.
    setBackColor(int32_t(0x80000001)); // the desktop's colour
    l = new Image(this);
    l->setName(QStringLiteral("l"));
    // The shadow first, so that the title is drawn over it.
    Label2 = new Label(this);
    Label2->setName(QStringLiteral("Label2"));
    titleLook(*Label2, 0);
    Label2->Move(390, 180, 13000, 1500);
    Label1 = new Label(this);
    Label1->setName(QStringLiteral("Label1"));
    titleLook(*Label1, 0xFFFFFF);
    // Both labels have the same size and differ by 50 units each way, which makes the shadow show.
    Label1->Move(340, 130, 13000, 1500);

    l->events().Click = [this] { l_Click(); };
    l->events().MouseMove = [this](int b, int s, float x, float y) { l_MouseMove(b, s, x, y); };
    Label1->events().MouseMove = [this](int b, int s, float x, float y) {
        Label1_MouseMove(b, s, x, y);
    };
}

void Form15::setTitle(const QString& caption) {
    Label1->setCaption(caption);
    // Called by hand, since the constructor connects nothing to caption changes of Label1.
    Label1_Change();
}

void Form15::centrePicture() {
    // A 5000 wide picture in a 15000 wide window gets left 7500 - 2500 = 5000; a picture wider
    // than the window gets a negative left.
    l->Move(Width() / 2 - l->Width() / 2, Height() / 2 - l->Height() / 2);
}

void Form15::Label1_Change() {
    Label2->setCaption(Label1->Caption());
}

void Form15::touch() {
    lower();
    m_mainWindow.setWindowState(0);
}

void Form15::Form_Click() {
    touch();
}

void Form15::Form_MouseMove(int, int, float, float) {
    touch();
}

void Form15::l_Click() {
    touch();
}

void Form15::l_MouseMove(int, int, float, float) {
    touch();
}

void Form15::Label1_MouseMove(int, int, float, float) {
    touch();
}

} // namespace korvane
