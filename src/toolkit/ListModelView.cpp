/*
 * Mirrors a list model in a QListWidget and sends the user's row changes back to it. A flag held
 * during refresh keeps the two directions apart.
 */
#include "toolkit/ListModelView.h"

#include "core/ListModel.h"
#include "toolkit/ListRowText.h"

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
    // Refilling and selecting emit currentRowChanged; without the flag they would pass for the
    // user's choice.
    m_refreshing = true;
    QStringList rows;
    for (const QString& text : m_model.items())
        rows.append(ListRowText::shown(text));
    // Unchanged rows are kept, so a new selection alone rebuilds nothing.
    if (rows != [this] {
            QStringList shown;
            for (int row = 0; row < count(); ++row)
                shown.append(item(row)->text());
            return shown;
        }()) {
        clear();
        addItems(rows);
    }
    setCurrentRow(m_model.ListIndex());
    m_refreshing = false;
}

} // namespace korvane
