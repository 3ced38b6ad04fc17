#pragma once

class QWidget;

namespace korvane {

class ThreePictureButton;
class Tile;

// Element 0 of the page's tile and three-picture button arrays, with the settings every page
// element of those kinds starts from.
namespace PictureButtonTemplates {

Tile* tile(QWidget* parent);
ThreePictureButton* threePictureButton(QWidget* parent);

} // namespace PictureButtonTemplates
} // namespace korvane
