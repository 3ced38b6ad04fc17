#pragma once

#include <QString>

namespace korvane {

class Form;
class Image;

// The start-up and exit windows are nothing but a picture in the middle of the screen.
namespace CentredPicture {

// Loads the picture file (a project path with backslashes) into the image at the window's top left
// and sizes the window to it; a file that is no picture leaves the window as it is. Then centres
// the window.
void showPicture(Form& window, Image& image, const QString& path);
// Puts the window in the middle of the screen.
void centreOnScreen(Form& window);

} // namespace CentredPicture
} // namespace korvane
