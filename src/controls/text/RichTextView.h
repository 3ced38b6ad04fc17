#pragma once

#include "toolkit/Control.h"

#include <cstdint>

class QTextEdit;

namespace korvane {

class PropertyBag;

// A box that shows a rich-text file (or a plain-text one) read by the project's own reader. The
// text wraps at the box's width, scrolls vertically and can be edited on the screen only.
class RichTextView : public Control {
    Q_OBJECT
  public:
    explicit RichTextView(QWidget* parent = nullptr);

    // Shows the file's content; a missing file changes nothing, and a file above the reader's
    // size limit, a folder or an unreadable file leaves the box as it was and gives false.
    bool LoadFile(const QString& path);
    // Removes the text box until the next resize creates an empty one.
    void DestroyRTF();
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);

    QTextEdit* editor() const { return m_editor; }

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void createEditor();
    // The width of the document's lines in the box.
    qreal lineWidth() const;

    QTextEdit* m_editor = nullptr;
    int32_t m_backColor = int32_t(0x8000000F);
};

} // namespace korvane
