/*
 * Fills a combo box and a picture list with the same entries and runs the script of whichever
 * entry is chosen. Entry n of the box, row n + 1 of the list and script n belong together, so they
 * must be filled and cleared as one. In combo mode picks and navigation meet in onChosen; in list
 * mode they change the list's index, which comes back through onRowChanged or onRowClicked. Both
 * ways end in runEntryScript. layoutChildren decides from m_liston which child is seen.
 */
#include "controls/lists/ComboList.h"

#include "controls/lists/PictureList.h"
#include "core/CharsetText.h"
#include "core/PathResolver.h"
#include "storage/ListFileReader.h"
#include "toolkit/ActionRunner.h"
#include "toolkit/ListRowText.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace korvane {

ComboList::ComboList(QWidget* parent)
    : Control(parent), m_combo(new QComboBox(this)), m_list(new PictureList(this)) {
    m_list->hide();
    m_list->ListIndexChange = [this] { onRowChanged(); };
    m_list->events().Click = [this] { onRowClicked(); };
    m_combo->setEditable(true);
    // Enter on unknown text must not add an entry: it would have no script, and the box would no
    // longer match m_scripts index by index.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    // A pick from the drop-down, or Enter on an entry's text, chooses that entry; typing alone
    // chooses nothing.
    connect(m_combo, &QComboBox::activated, this, &ComboList::onChosen);
    applyColours();
    layoutChildren();
}

// Texts are converted while filling, by the character set the control's font has at that moment,
// so the font has to be set before this call; a later change converts nothing again.
void ComboList::gocombo(const QString& path) {
    m_scripts.Clear();
    {
        const QSignalBlocker blocker(m_combo);
        m_combo->clear();
    }
    m_list->Clear();
    ListModel texts;
    ListFileReader::LoadSplitComboFile(path, texts, m_scripts);
    QStringList entries = texts.items();
    for (QString& entry : entries)
        entry = shown(entry);
    {
        const QSignalBlocker blocker(m_combo);
        m_combo->addItems(entries);
        // Qt makes the first entry current when items are added to an empty box. That is undone
        // here, so a filled control starts with no entry chosen and NextItem begins at entry 0.
        m_combo->setCurrentIndex(-1);
        m_combo->setEditText(QString());
    }
    // The loaded texts are walked again, not the converted entries: addListRow converts the
    // captions itself and needs the picture path unconverted.
    for (const QString& entry : texts.items())
        addListRow(entry);
    const StdFont font = Font();
    m_list->setFont(font);
    m_list->Refresh();
    if (m_liston) setHeight(m_list->Height());
    // The bar comes last, since it takes its range from the rows added above.
    m_list->gotbar();
}

QString ComboList::shown(const QString& text) const {
    return CharsetText::asShown(ListRowText::shown(text), FontCharset());
}

void ComboList::addListRow(const QString& entry) {
    if (!m_liston) {
        m_list->AddItem(shown(entry), QString(), QString(), QString());
        return;
    }
    // Caption, second line and a picture path relative to the program's folder, joined to it as
    // it stands; only a path ending in a dot and three characters names a picture.
    const QStringList parts = entry.split(QStringLiteral("*#DES#*"));
    const QString caption = shown(parts.value(0));
    const QString second = shown(parts.value(1));
    QString picture;
    if (parts.size() >= 3) {
        const QString path = PathResolver::applicationFolder() + parts.value(2);
        // With "a.ico" the fourth character from the end is the dot and the path is kept; with
        // "a.jpeg" it is "j" and the row gets no picture.
        if (path.size() >= 4 && path.at(path.size() - 4) == u'.') picture = path;
    }
    m_list->AddItem(caption, second, QString(), picture);
    m_list->Refresh();
}

void ComboList::onRowChanged() {
    // A press reports through the click that follows it, so a click runs its row's script once.
    if (m_list->isInPress()) return;
    // Rows count from 1 and scripts from 0, so row 3 runs script 2.
    runEntryScript(m_list->ListIndex() - 1);
}

// A press below the last row puts the old selection back, and the click that follows must not run
// that row's script. The index alone cannot show this, so the press is asked.
void ComboList::onRowClicked() {
    if (m_list->lastPressHitRow()) runEntryScript(m_list->ListIndex() - 1);
}

int ComboList::entryCount() const {
    return m_combo->count();
}

QString ComboList::entryText(int index) const {
    return m_combo->itemText(index);
}

int ComboList::currentEntry() const {
    return m_combo->currentIndex();
}

// setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so onChosen
// is called directly.
void ComboList::makeCurrent(int index) {
    {
        const QSignalBlocker blocker(m_combo);
        m_combo->setCurrentIndex(index);
    }
    onChosen(index);
}

// Click is raised first: once the script has run this object may be gone, so nothing that uses it
// may follow.
void ComboList::onChosen(int index) {
    raiseClick();
    runEntryScript(index);
}

void ComboList::runEntryScript(int index) {
    // The script is read before it runs: an action may change the page and unload this list.
    const QString script = m_scripts.List(index).value_or(QString());
    ActionRunner::runScript(m_runner, script);
}

// Calling this again runs the first script again, since neither setListIndex nor makeCurrent
// compares with the present index.
void ComboList::FristItem() {
    if (m_liston) {
        if (m_list->ListCount() > 0) m_list->setListIndex(1);
    } else if (entryCount() > 0) {
        makeCurrent(0);
    }
}

void ComboList::LastItem() {
    if (m_liston) {
        if (m_list->ListCount() > 0) m_list->setListIndex(m_list->ListCount());
    } else if (entryCount() > 0) {
        makeCurrent(entryCount() - 1);
    }
}

// With three entries and none chosen, the box goes from -1 to 0, 1 and 2, and the list from 0 to
// 1, 2 and 3; a further call runs nothing.
void ComboList::NextItem() {
    if (m_liston) {
        if (m_list->ListCount() > 0 && m_list->ListIndex() <= m_list->ListCount() - 1)
            m_list->setListIndex(m_list->ListIndex() + 1);
    } else if (entryCount() > 0 && currentEntry() < entryCount() - 1) {
        makeCurrent(currentEntry() + 1);
    }
}

void ComboList::BackItem() {
    if (m_liston) {
        if (m_list->ListCount() > 0 && m_list->ListIndex() > 1)
            m_list->setListIndex(m_list->ListIndex() - 1);
    } else if (entryCount() > 0 && currentEntry() > 0) {
        makeCurrent(currentEntry() - 1);
    }
}

QString ComboList::Textn() const {
    return m_combo->currentText();
}

void ComboList::setTextn(const QString& text) {
    m_combo->setEditText(text);
}

void ComboList::setBackColor(int32_t colour) {
    m_backColor = colour;
    m_list->setBackColor(colour);
    // This puts the stripe colour back to backcolor2, as setsbcolor does too, so a colour given to
    // setcolor2 has to be set after these two.
    setcolor2(backcolor2);
    applyColours();
}

void ComboList::setForeColor(int32_t colour) {
    m_foreColor = colour;
    m_list->setForeColor(colour);
    applyColours();
}

void ComboList::setsbcolor(int32_t colour) {
    m_selectBackColor = colour;
    m_list->setSelectBackColor(colour);
    setcolor2(backcolor2);
}

void ComboList::setsfontcolor(int32_t colour) {
    m_selectForeColor = colour;
    m_list->setSelectForeColor(colour);
}

// The list's Color2 is a plain field that repaints nothing by itself, so redraw has to follow.
void ComboList::setcolor2(int32_t colour) {
    m_color2 = colour;
    m_list->Color2 = colour;
    m_list->redraw();
}

// The box takes its colours from Base and Text; the area around it takes the Window role, which Qt
// fills only with autoFillBackground on.
void ComboList::applyColours() {
    QPalette palette = m_combo->palette();
    palette.setColor(QPalette::Base, OleColor::toQColor(m_backColor));
    palette.setColor(QPalette::Text, OleColor::toQColor(m_foreColor));
    m_combo->setPalette(palette);
    QPalette own = this->palette();
    own.setColor(QPalette::Window, OleColor::toQColor(m_backColor));
    setPalette(own);
    setAutoFillBackground(true);
}

void ComboList::layoutChildren() {
    if (m_liston) {
        m_list->Move(0, 0, Width(), Height());
        m_combo->hide();
        m_list->show();
        return;
    }
    // The combo box keeps the height its font gives, at the top-left corner, across the width.
    m_combo->show();
    m_list->hide();
    m_combo->setGeometry(0, 0, width(), m_combo->sizeHint().height());
}

void ComboList::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    layoutChildren();
}

// A new font changes the box's size hint, so the layout runs again. The picture list gets its font
// in gocombo.
void ComboList::fontChanged() {
    m_combo->setFont(Font().toQFont());
    layoutChildren();
}

void ComboList::readProperties(const PropertyBag& bag) {
    m_enabled = bag.ReadProperty("Enabled", false).toBool();
    m_backStyle = int16_t(bag.ReadProperty("BackStyle", 0).toInt());
    m_borderStyle = int16_t(bag.ReadProperty("BorderStyle", 0).toInt());
    setTextn(bag.ReadProperty("Textn", QStringLiteral("Combo1")).toString());
    // Writing the field instead of calling setBackColor leaves the stripe colour alone.
    // applyColours has to stay below both colours, as it builds the palettes from them.
    m_backColor = bag.ReadProperty("BackColor", int32_t(0x80000005)).toInt();
    m_foreColor = bag.ReadProperty("ForeColor", int32_t(0x80000008)).toInt();
    const QVariant font = bag.ReadProperty("Font");
    if (font.canConvert<StdFont>()) setFont(font.value<StdFont>());
    m_liston = bag.ReadProperty("liston", false).toBool();
    m_list->setBackColor(m_backColor);
    m_list->setForeColor(m_foreColor);
    m_selectBackColor = bag.ReadProperty("sbcolor", 0xF2A871).toInt();
    m_list->setSelectBackColor(m_selectBackColor);
    m_selectForeColor = bag.ReadProperty("sfontcolor", 0xFFFFFF).toInt();
    m_list->setSelectForeColor(m_selectForeColor);
    applyColours();
}

void ComboList::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("Enabled", m_enabled, false);
    bag.WriteProperty("BackStyle", m_backStyle, 0);
    bag.WriteProperty("BorderStyle", m_borderStyle, 0);
    bag.WriteProperty("Textn", Textn(), QStringLiteral("Combo1"));
    bag.WriteProperty("BackColor", m_backColor, int32_t(0x80000005));
    bag.WriteProperty("ForeColor", m_foreColor, int32_t(0x80000008));
    bag.WriteProperty("Font", QVariant::fromValue(Font()));
    bag.WriteProperty("liston", m_liston, false);
}

// The table is built at the first call and shared by all objects of the class, so its entries work
// on the object passed in and must not capture one control.
const PropertyTable& ComboList::propertyTable() const {
    static const PropertyTable table = [] {
        using C = ComboList;
        PropertyTable t(&Control::commonTable());
        // Enabled is a stored setting here: the control keeps working whatever it holds.
        t.add<C>("Enabled", &C::StoredEnabled, &C::setStoredEnabled);
        t.add<C>("liston", &C::liston, &C::setliston)
            .add<C>("BackStyle", &C::BackStyle, &C::setBackStyle)
            .add<C>("BorderStyle", &C::BorderStyle, &C::setBorderStyle)
            .add<C>("Textn", &C::Textn, &C::setTextn, false)
            .add<C>("BackColor", &C::BackColor, &C::setBackColor)
            .add<C>("ForeColor", &C::ForeColor, &C::setForeColor)
            .add<C>("sbcolor", &C::sbcolor, &C::setsbcolor)
            .add<C>("sfontcolor", &C::sfontcolor, &C::setsfontcolor)
            .add<C>("color2", &C::color2, &C::setcolor2);
        // An empty QVariant reports a call that has no result; nullopt, as from gocombo without a
        // path, reports that nothing was called.
        auto method = [&t](const char* name, void (C::*call)()) {
            t.addMethod<C>(name, [call](C& c, const QVariantList&) -> std::optional<QVariant> {
                (c.*call)();
                return QVariant();
            });
        };
        method("FristItem", &C::FristItem);
        method("LastItem", &C::LastItem);
        method("NextItem", &C::NextItem);
        method("BackItem", &C::BackItem);
        method("Refresh", &C::Refresh);
        t.addMethod<C>("gocombo", [](C& c, const QVariantList& args) -> std::optional<QVariant> {
            if (args.isEmpty()) return std::nullopt;
            c.gocombo(args.front().toString());
            return QVariant();
        });
        Control::addFontProperties(t);
        return t;
    }();
    return table;
}

} // namespace korvane
