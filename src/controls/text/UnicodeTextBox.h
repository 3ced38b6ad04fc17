#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace korvane {

// A plain edit field created inside a given container, taking any text the platform can show,
// that reports its changes and its gain and loss of the keyboard focus.
class UnicodeTextBox : public QObject {
    Q_OBJECT
  public:
    UnicodeTextBox() = default;
    ~UnicodeTextBox() override;

    // Creates the field at (x, y) with the given size in the container's pixels, replacing the
    // field made before; nullptr when there is no container.
    QLineEdit* CreateTextBox(QWidget* container, int x, int y, int width, int height,
                             const QString& text);
    // The field's text; empty when there is no field.
    QString Text() const;
    void setText(const QString& text);
    void SetFocus();
    QLineEdit* edit() const { return m_edit; }

    std::function<void()> Changed;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QLineEdit> m_edit;
    // The field the filter watches, compared by address only: its last focus change comes while
    // it is being destroyed, when it is no line edit any more.
    const QObject* m_watched = nullptr;
};

} // namespace korvane
