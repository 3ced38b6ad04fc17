#pragma once

#include <QListWidget>

namespace korvane {

class ListModel;

// The visible rows of a list model: it shows the model's items and selection and hands the
// user's selection back to the model. The model stays the one source of the items.
class ListModelView : public QListWidget {
    Q_OBJECT
  public:
    ListModelView(ListModel& model, QWidget* parent);

    // Shows the model again; the owner calls it from the model's change handler.
    void refresh();

  signals:
    void userSelected();

  private:
    ListModel& m_model;
    bool m_refreshing = false;
};

} // namespace korvane
