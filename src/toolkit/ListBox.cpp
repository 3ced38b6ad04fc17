/*
 * Joins a list model to the view that shows it and offers both as a control with scriptable
 * members. Changes to the model reach the view through the change handler, and the user's
 * selections come back through the view's userSelected signal as a click. The property table's
 * methods check their arguments before touching the model, and an empty optional tells the caller
 * that the call failed.
 */
#include "toolkit/ListBox.h"

#include "toolkit/FieldColors.h"
#include "toolkit/ListModelView.h"

namespace korvane {

// The view keeps a reference to the model, which is declared before it and so already exists here.
ListBox::ListBox(QWidget* parent) : Control(parent), m_view(new ListModelView(m_model, this)) {
    m_model.setChangeHandler([this] { m_view->refresh(); });
    // By the time this signal arrives the view has handed its row to the model, so a click handler
    // can read ListIndex and Text.
    connect(m_view, &ListModelView::userSelected, this, [this] { raiseClick(); });
    applyFieldColors(*m_view, m_backColor, m_foreColor);
}

void ListBox::setBackColor(int32_t colour) {
    m_backColor = colour;
    // Both colours are applied together, so changing one passes the other along unchanged.
    applyFieldColors(*m_view, m_backColor, m_foreColor);
}

void ListBox::setForeColor(int32_t colour) {
    m_foreColor = colour;
    applyFieldColors(*m_view, m_backColor, m_foreColor);
}

void ListBox::resizeEvent(QResizeEvent*) {
    m_view->setGeometry(rect());
}

void ListBox::fontChanged() {
    // The rows are drawn by the child view, so the control's font has to be handed on to it.
    m_view->setFont(font());
}

const PropertyTable& ListBox::propertyTable() const {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        t.add<ListBox>("BackColor", &ListBox::BackColor, &ListBox::setBackColor)
            .add<ListBox>("ForeColor", &ListBox::ForeColor, &ListBox::setForeColor)
            .add<ListBox>("ListIndex", &ListBox::ListIndex, &ListBox::setListIndex, false);
        t.addReadOnly<ListBox>("ListCount", &ListBox::ListCount);
        t.addReadOnly<ListBox>("Text", &ListBox::Text);
        Control::addFontProperties(t);
        t.addMethod<ListBox>(
            "AddItem", [](ListBox& box, const QVariantList& args) -> std::optional<QVariant> {
                if (args.isEmpty() || args.size() > 2) return std::nullopt;
                const auto item = vconv::toText(args.at(0));
                // Without an index, -1 goes to the model; a -1 given by the caller is refused
                // below. AddItem("x") is accepted here, AddItem("x", -1) fails.
                const auto index = args.size() == 2 ? vconv::toInteger(args.at(1)) : int16_t(-1);
                if (!item || !index || (args.size() == 2 && *index < 0) ||
                    !box.model().AddItem(*item, *index))
                    return std::nullopt;
                // An empty QVariant means success without a result, unlike nullopt.
                return QVariant();
            });
        t.addMethod<ListBox>(
            "RemoveItem", [](ListBox& box, const QVariantList& args) -> std::optional<QVariant> {
                const auto index = args.size() == 1 ? vconv::toInteger(args.at(0)) : std::nullopt;
                if (!index || !box.model().RemoveItem(*index)) return std::nullopt;
                return QVariant();
            });
        t.addMethod<ListBox>("Clear",
                             [](ListBox& box, const QVariantList&) -> std::optional<QVariant> {
                                 box.model().Clear();
                                 return QVariant();
                             });
        t.addMethod<ListBox>(
            "List", [](ListBox& box, const QVariantList& args) -> std::optional<QVariant> {
                const auto index = args.size() == 1 ? vconv::toInteger(args.at(0)) : std::nullopt;
                // An index that does not convert skips the lookup and fails like one the model has
                // no item for.
                const auto item = index ? box.model().List(*index) : std::nullopt;
                if (!item) return std::nullopt;
                return QVariant(*item);
            });
        return t;
    }();
    return table;
}

} // namespace korvane
