#pragma once

#include "toolkit/Control.h"

#include <array>
#include <cstdint>
#include <functional>

class QWidget;

namespace korvane {

class PropertyBag;

// A text field with a drawn frame: a one-pixel dark blue outline with softened corners, and a
// window shape that cuts off the four corner pixels. It has five inner boxes, one for each
// combination of line mode and scroll bars; the settings select the one shown. A box is made
// when it is first shown, since a page may hold hundreds of fields that never change their
// mode. Every box made carries the same settings; the text is carried by the box shown (or last
// shown), and a box takes it over when it is shown, so switching boxes loses nothing while an
// edit costs one box, not five. Every key pressed in the field is reported as KeyDown.
//
// A box holds at most kMaxBoxChars characters of a text it is given: a box lays out all it
// holds, and a text of tens of megabytes laid out took gigabytes and minutes. The part of a
// longer text past the box is kept as it was written and handed back after what the box holds,
// so Text gives the whole text back, with the user's edits.
class StyledTextBox : public Control {
    Q_OBJECT
  public:
    static constexpr int32_t kFrameColour = 0x743C00;
    static constexpr int32_t kCornerLight = 0xA8957A;
    static constexpr int32_t kCornerDark = 0x835725;
    static constexpr int kMaxBoxChars = 32767;

    explicit StyledTextBox(QWidget* parent = nullptr);

    // 0 left, 1 right, 2 centre; an alignment other than left turns horizontal scroll bars into
    // vertical ones, since a box that scrolls sideways cannot align its lines.
    int16_t Alignment() const { return m_alignment; }
    bool setAlignment(int16_t alignment);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);
    // Rounded half to even; 0 is no limit.
    float maxLength() const { return float(m_maxLength); }
    bool setmaxLength(float length);
    bool MultiLine() const { return m_multiLine; }
    void setMultiLine(bool on);
    bool Locked() const { return m_locked; }
    void setLocked(bool on);
    bool boxesEnabled() const { return m_boxesEnabled; }
    void setBoxesEnabled(bool on);
    // The page's text: shown in the font's character set, given back as it was written.
    QString Text() const;
    void setText(const QString& text);
    // 0 none, 1 horizontal, 2 vertical, 3 both; other values show no box.
    int16_t ScrollBars() const { return m_scrollBars; }
    void setScrollBars(int16_t bars);
    const QString& PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString& character);
    const QString& LinkItem() const { return m_linkItem; }
    void setLinkItem(const QString& item) { m_linkItem = item; }

    // The box shown (0 to 4), or -1 when the settings select none.
    int shownBox() const;
    // The box that carries the text: the one shown, or the one last shown.
    int textBox() const { return m_textBox; }
    // Box `index`, or null when it has not been shown yet.
    QWidget* box(int index) const { return m_boxes[size_t(index)]; }

    // KeyCode and Shift as the key codes number them (13 Enter).
    std::function<void(int16_t& KeyCode, int16_t& Shift)> KeyDown;

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fontChanged() override;

  private:
    static constexpr int kLineBox = 1;

    // Box `index`, made with the settings when it does not exist yet.
    QWidget* madeBox(int index);
    void layoutBoxes();
    void applyLook();
    void applyLookTo(int index);
    // An edit of a box: the length limit is applied to the box that carries the text.
    void boxEdited(int box);
    // Hands the text of the box that carries it over to another box.
    void moveText(int toBox);
    QString boxText(int box) const;
    void setBoxText(int box, const QString& text);
    // The text as the box that carries it shows it.
    QString shownText() const { return boxText(m_textBox); }
    void raiseKeyDown(const QKeyEvent& event);

    std::array<QWidget*, 5> m_boxes{};
    int16_t m_alignment = 0;
    int32_t m_backColor = 0xFFFFFF;
    int32_t m_foreColor = int32_t(0x80000008);
    int32_t m_maxLength = 0;
    bool m_multiLine = false;
    bool m_locked = false;
    bool m_boxesEnabled = true;
    int16_t m_scrollBars = 0;
    QString m_passwordChar;
    QString m_linkItem;
    bool m_copying = false;
    int m_textBox = kLineBox;
    // The part of the page's text past what a box holds, as it was written: m_tailLength
    // characters of the text given from m_tailStart on, kept in the text given rather than
    // copied out of it, for a text of tens of megabytes.
    QStringView tail() const { return QStringView(m_tailSource).sliced(m_tailStart, m_tailLength); }
    QString m_tailSource;
    qsizetype m_tailStart = 0;
    qsizetype m_tailLength = 0;
    // The character set the shown text was converted with.
    int m_textCharset = 0;
    // The last key event reported from an inner box; when the box passes it on to the control
    // it is not reported twice.
    const QEvent* m_reportedKey = nullptr;
};

} // namespace korvane
