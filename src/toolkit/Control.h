#pragma once

#include "toolkit/ControlEvents.h"
#include "toolkit/MouseCursor.h"
#include "toolkit/PropertyTable.h"
#include "toolkit/StdFont.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace korvane {

// The base of every control: a child widget with the members every control shares. Positions and
// sizes are twips (single precision) in the container's client area; the members can be set by
// name through the class's property table (late binding).
class Control : public QWidget {
    Q_OBJECT
  public:
    explicit Control(QWidget* parent = nullptr);
    ~Control() override;

    // The place and size always agree with the widget's geometry, whoever set it: a widget
    // placed or resized in pixels (by a container or a layout) reads back that geometry in
    // twips, and the control's own next placement starts from it instead of a stale value.
    float Left() const;
    void setLeft(float twips);
    float Top() const;
    void setTop(float twips);
    float Width() const;
    // Negative sizes are refused: a control cannot be turned inside out.
    bool setWidth(float twips);
    float Height() const;
    bool setHeight(float twips);
    // All four at once; only what is given changes.
    void Move(float left, std::optional<float> top = {}, std::optional<float> width = {},
              std::optional<float> height = {});

    bool Visible() const { return !isHidden(); }
    void setVisibleValue(bool visible) { setVisible(visible); }
    bool Enabled() const { return isEnabled(); }
    void setEnabledValue(bool enabled) { setEnabled(enabled); }
    const QString& Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    // The tip as it was written; the widget's tooltip is what a screen can show of it.
    const QString& ToolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString& text);
    // The element's index in its control array; -1 for a control outside any array.
    int16_t Index() const { return m_index; }
    void setIndex(int16_t index) { m_index = index; }
    const QString& Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    int16_t MousePointer() const { return int16_t(m_cursor.MousePointer()); }
    bool setMousePointer(int16_t pointer) { return m_cursor.setMousePointer(pointer, *this); }
    const Picture& MouseIcon() const { return m_cursor.MouseIcon(); }
    bool setMouseIcon(const Picture& icon) { return m_cursor.setMouseIcon(icon, *this); }
    bool loadMouseIcon(const QString& path) { return m_cursor.loadMouseIcon(path, *this); }

    // 0 brings the control to the front of its siblings, 1 sends it to the back.
    bool ZOrder(int position = 0);

    // The font of controls that show text; the others keep it unused.
    const StdFont& Font() const { return m_font; }
    void setFont(const StdFont& font);
    QString FontName() const { return m_font.Name(); }
    void setFontName(const QString& name);
    float FontSize() const { return m_font.Size(); }
    bool setFontSize(float points);
    bool FontBold() const { return m_font.Bold(); }
    void setFontBold(bool on);
    bool FontItalic() const { return m_font.Italic(); }
    void setFontItalic(bool on);
    bool FontUnderline() const { return m_font.Underline(); }
    void setFontUnderline(bool on);
    bool FontStrikethru() const { return m_font.Strikethrough(); }
    void setFontStrikethru(bool on);
    int16_t FontCharset() const { return m_font.Charset(); }
    void setFontCharset(int16_t charset);
    // While a hold is on, font changes are kept in Font() and reach the widget once, when the
    // last hold ends: a control set up part by part (size, name, bold ...) resolves and lays out
    // its font once instead of once a part. FontChangeHold takes and ends a hold.
    void holdFontChanges() { ++m_fontHolds; }
    void releaseFontChanges();

    // Late binding. Unknown names and values that do not convert or that the control refuses
    // fail that one step and change nothing.
    virtual const PropertyTable& propertyTable() const;
    bool letProperty(const QString& name, const QVariant& value);
    std::optional<QVariant> getProperty(const QString& name) const;
    std::optional<QVariant> callMethod(const QString& name, const QVariantList& args = {});
    // Takes the settings stored with the page (design-time settings) from another control of the
    // same class, an array's element 0.
    void copySettingsFrom(const Control& source);

    ControlEvents& events() { return m_events; }
    void raiseClick();
    void raiseDblClick();
    void raiseMouseDown(int button, int shift, float x, float y);
    void raiseMouseMove(int button, int shift, float x, float y);
    void raiseMouseUp(int button, int shift, float x, float y);

    // Unloading: the control is hidden and silent at once and destroyed when control returns to
    // the event loop, so an unload from inside any event of the control (or of a widget inside
    // it) never pulls the widget away under that event.
    void unloadControl();
    bool isUnloading() const { return m_unloadPending; }

    // The common members, for the tables of derived classes; fonts are listed by the classes
    // that show text.
    static const PropertyTable& commonTable();
    static void addFontProperties(PropertyTable& table);

  protected:
    // What a left click does; option buttons change their value before they report it.
    virtual void clickedByUser() { raiseClick(); }
    // Called after the font changed, for controls that measure their text.
    virtual void fontChanged() {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    // A double-click is Click, then DblClick, once each: the release that ends it is no second
    // click. Controls that handle their own mouse note the double-click of the left button, and
    // ask at each release whether it is the one that ends a double-click (true once).
    void noteDoubleClick(const QMouseEvent& event);
    bool releaseEndsDoubleClick(const QMouseEvent& event);

    // Buttons pass the focus on with the arrow keys, as with Tab and Shift+Tab: left and up to
    // the control before, right and down to the one after. Takes a key code; true for an arrow.
    bool passFocusByArrow(int keyCode);

  private:
    void applyGeometry();
    void applyFont();
    // Whether the property is one of the members every control shares, not redefined by the
    // control's class.
    static bool isSharedMember(const PropertyTable::Property& property);
    // Takes into the twips what the widget's geometry no longer matches.
    void followWidget() const;
    template <class Change> void editFont(Change change);

    // The twips the control was given, kept beside the widget's whole pixels so that a value
    // that lands between pixels reads back as it was set; followWidget() keeps them current.
    mutable float m_left = 0;
    mutable float m_top = 0;
    mutable float m_width = 0;
    mutable float m_height = 0;
    QString m_tag;
    QString m_toolTipText;
    int16_t m_index = -1;
    QString m_name;
    MouseCursor m_cursor;
    StdFont m_font;
    int m_fontHolds = 0;
    bool m_fontPending = false; // a font change waits for the end of the holds
    ControlEvents m_events;
    bool m_unloadPending = false;
    bool m_releaseEndsDoubleClick = false; // the next left release ends a double-click
};

} // namespace korvane
