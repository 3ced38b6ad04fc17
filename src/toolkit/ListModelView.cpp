#include "toolkit/ListModelView.h"

#include "core/ListModel.h"

namespace korvane {

ListModelView::ListModelView(ListModel& model, QWidget* parent)
    : QListWidget(parent), m_model(model) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_refreshing || row == m_model.ListIndex()) return;
        m_model.setListIndex(row);
        emit userSelected();
    });
    refresh();
}

void ListModelView::refresh() {
    m_refreshing = true;
    if (QStringList(m_model.items()) != [this] {
            QStringList shown;
            for (int row = 0; row < count(); ++row)
                shown.append(item(row)->text());
            return shown;
        }()) {
        clear();
        addItems(m_model.items());
    }
    setCurrentRow(m_model.ListIndex());
    m_refreshing = false;
}

} // namespace korvane
