#pragma once

#include "core/ListModel.h"
#include "toolkit/Control.h"

#include <cstdint>

class QComboBox;

namespace korvane {

class ActionRunner;
class PictureList;
class PropertyBag;

// A list of entries each carrying an action script; choosing an entry runs its script. In combo
// mode an editable drop-down box shows the entries; in list mode a picture list fills the control,
// each row with an icon, a bold caption and a second line. The scripts live in a hidden list in
// the same order. A pick from the drop-down, Enter on an entry's text, a click on a row, a key
// that moves the row selection, or a navigation method makes an entry current and runs its script
// once; typing in the edit field alone runs nothing.
class ComboList : public Control {
    Q_OBJECT
  public:
    explicit ComboList(QWidget* parent = nullptr);

    // The runner of the entries' actions; the host gives the main window's.
    void setActionRunner(ActionRunner* runner) { m_runner = runner; }

    // Fills the control from a combo list file (entry text, "##qk##", script per item).
    void gocombo(const QString& path);
    void FristItem();
    void LastItem();
    void NextItem();
    void BackItem();
    // Does nothing; the host calls it after filling.
    void Refresh() {}

    bool StoredEnabled() const { return m_enabled; }
    void setStoredEnabled(bool on) { m_enabled = on; }
    int16_t BackStyle() const { return m_backStyle; }
    void setBackStyle(int16_t style) { m_backStyle = style; }
    int16_t BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int16_t style) { m_borderStyle = style; }
    // The edit field's text; setting it changes no current entry and runs nothing.
    QString Textn() const;
    void setTextn(const QString& text);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);
    // The picture list's selection fill and text colour and its even-row fill (list mode).
    int32_t sbcolor() const { return m_selectBackColor; }
    void setsbcolor(int32_t colour);
    int32_t sfontcolor() const { return m_selectForeColor; }
    void setsfontcolor(int32_t colour);
    int32_t color2() const { return m_color2; }
    void setcolor2(int32_t colour);
    int32_t backcolor2 = 0;
    // List mode; takes effect at the next layout and the next filling.
    bool liston() const { return m_liston; }
    void setliston(bool on) { m_liston = on; }

    // The entry texts and scripts (0-based, same order) and the current entry (-1 for none).
    int entryCount() const;
    QString entryText(int index) const;
    const ListModel& scripts() const { return m_scripts; }
    int currentEntry() const;
    QComboBox* comboBox() const { return m_combo; }
    PictureList& pictureList() const { return *m_list; }

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void fontChanged() override;

  private:
    void makeCurrent(int index);
    void onChosen(int index);
    void runEntryScript(int index);
    void layoutChildren();
    // A text of an entry as the list's font shows it: read again in its character set's code
    // page (a picture path keeps its bytes as written).
    QString shown(const QString& text) const;
    void addListRow(const QString& entry);
    void onRowChanged();
    void onRowClicked();
    void applyColours();

    QComboBox* m_combo;
    PictureList* m_list;
    ListModel m_scripts;
    ActionRunner* m_runner = nullptr;
    bool m_enabled = false;
    int16_t m_backStyle = 0;
    int16_t m_borderStyle = 0;
    int32_t m_backColor = int32_t(0x80000005);
    int32_t m_foreColor = int32_t(0x80000008);
    int32_t m_selectBackColor = 0xF2A871;
    int32_t m_selectForeColor = 0xFFFFFF;
    int32_t m_color2 = 0;
    bool m_liston = false;
};

} // namespace korvane
