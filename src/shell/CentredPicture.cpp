/*
 * Sizes a window to its picture and centres it, measuring screen and window alike in twips.
 */
#include "shell/CentredPicture.h"

#include "core/PathResolver.h"
#include "loader/ScreenTwips.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/PictureLoader.h"

namespace korvane::CentredPicture {

void showPicture(Form& window, Image& image, const QString& path) {
    if (const auto picture = PictureLoader::LoadPicture(PathResolver::resolve(path))) {
        image.setPicture(*picture);
        window.setWidth(image.Width());
        window.setHeight(image.Height());
        image.Move(0, 0);
    }
    // Comes after the sizing because the position depends on it, and also runs when loading
    // failed.
    centreOnScreen(window);
}

void centreOnScreen(Form& window) {
    const QSizeF screen = ScreenTwips::size();
    // A 4800 wide window on a 28800 wide screen gets left 12000.
    window.setLeft(float((screen.width() - window.Width()) / 2));
    window.setTop(float((screen.height() - window.Height()) / 2));
}

} // namespace korvane::CentredPicture
