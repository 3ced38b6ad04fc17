#pragma once

#include "core/ListModel.h"
#include "toolkit/Control.h"

#include <cstdint>

namespace korvane {

class ListModelView;

// The standard list box: it shows a list model (its own, or one the window keeps) with the
// list box's members: AddItem, RemoveItem, Clear, List, ListCount, ListIndex, Text.
class ListBox : public Control {
    Q_OBJECT
  public:
    explicit ListBox(QWidget* parent = nullptr);

    ListModel& model() { return m_model; }
    const ListModel& model() const { return m_model; }
    int32_t ListCount() const { return m_model.ListCount(); }
    int32_t ListIndex() const { return m_model.ListIndex(); }
    bool setListIndex(int32_t index) { return m_model.setListIndex(index); }
    // The selected item, "" without a selection.
    QString Text() const { return m_model.List(m_model.ListIndex()).value_or(QString()); }
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);

    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void fontChanged() override;

  private:
    ListModel m_model;
    ListModelView* m_view;
    int32_t m_backColor = int32_t(0x80000005);
    int32_t m_foreColor = int32_t(0x80000008);
};

} // namespace korvane
