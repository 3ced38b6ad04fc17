#pragma once

#include "toolkit/Control.h"

#include <QImage>

namespace korvane {

// The standard image control: a windowless picture, transparent where the picture is. Without
// Stretch the control takes the picture's size; with it the picture fills the control.
class Image : public Control {
    Q_OBJECT
  public:
    explicit Image(QWidget* parent = nullptr);

    const Picture& picture() const { return m_picture; }
    void setPicture(const Picture& picture);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);

    const PropertyTable& propertyTable() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void fitToPicture();

    Picture m_picture;
    QImage m_image;
    bool m_stretch = false;
};

} // namespace korvane
