// The least a Qt program does to put a page on the screen: one window of 800x600 pixels filled
// with the colour given as its argument (0xRRGGBB), shown at start. The start benchmarks measure
// it beside the runtime as the floor of a start on the same display.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    QPalette palette = window.palette();
    const QRgb colour = argc > 1 ? QByteArray(argv[1]).toUInt(nullptr, 16) : 0xFFFFFFu;
    palette.setColor(QPalette::Window, QColor::fromRgb(colour));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
