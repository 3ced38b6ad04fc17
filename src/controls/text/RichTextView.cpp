#include "controls/text/RichTextView.h"

#include "controls/text/DocumentHeightBound.h"
#include "controls/text/RtfReader.h"
#include "core/PathResolver.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace korvane {

RichTextView::RichTextView(QWidget* parent) : Control(parent) {
    setBackColor(m_backColor);
    createEditor();
}

void RichTextView::createEditor() {
    if (m_editor != nullptr) return;
    m_editor = new QTextEdit(this);
    m_editor->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_editor->setLineWrapMode(QTextEdit::WidgetWidth);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setGeometry(rect());
    m_editor->show();
}

bool RichTextView::LoadFile(const QString& path) {
    const QString native = PathResolver::resolve(path);
    if (!QFileInfo::exists(native)) return true;
    if (m_editor == nullptr) return true;
    QFile file(native);
    const qint64 size = QFileInfo(native).size();
    if (size > RtfReader::kMaxInputBytes) return false;
    if (!file.open(QIODevice::ReadOnly)) return false;
    // As much as the file holds, not the limit: that would set 32 MiB aside for every document.
    const QByteArray bytes = file.read(size);
    // The view lays out what it shows of a document at once and the rest a step at a time
    // while the page answers. A document opens at its top, where the view's cursor goes. The
    // view has no cursor while the text is built: the text would take a cursor's end along, and
    // moving a cursor back from the end of the text, or letting go of a selection of all of it,
    // lays all of it out at once.
    QTextDocument& document = *m_editor->document();
    m_editor->setTextCursor(QTextCursor());
    const bool read = RtfReader::read(bytes, document);
    DocumentHeightBound::apply(document, lineWidth());
    m_editor->setTextCursor(QTextCursor(&document));
    // The reader gave the document the wrap its words need; the view keeps it.
    m_editor->setWordWrapMode(document.defaultTextOption().wrapMode());
    m_editor->verticalScrollBar()->setValue(0);
    return read;
}

void RichTextView::DestroyRTF() {
    delete m_editor;
    m_editor = nullptr;
}

void RichTextView::setBackColor(int32_t colour) {
    m_backColor = colour;
    QPalette own = palette();
    own.setColor(QPalette::Window, OleColor::toQColor(colour));
    setPalette(own);
    setAutoFillBackground(true);
}

void RichTextView::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    // The text stays across a change of size: only its wrapping follows the new width.
    createEditor();
    m_editor->setGeometry(rect());
    // Narrower lines make a taller document.
    DocumentHeightBound::apply(*m_editor->document(), lineWidth());
}

qreal RichTextView::lineWidth() const {
    // The box less its frame, its scroll bar and the document's margins; the box's own size
    // holds before the editor is shown and lays its parts out.
    const int inner =
        width() - 2 * m_editor->frameWidth() - m_editor->verticalScrollBar()->sizeHint().width();
    return std::max(qreal(1), qreal(inner) - 2 * m_editor->document()->documentMargin());
}

void RichTextView::readProperties(const PropertyBag& bag) {
    setBackColor(bag.ReadProperty("BackColor", int32_t(0x8000000F)).toInt());
}

void RichTextView::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("BackColor", m_backColor, int32_t(0x8000000F));
}

const PropertyTable& RichTextView::propertyTable() const {
    static const PropertyTable table = [] {
        using R = RichTextView;
        PropertyTable t(&Control::commonTable());
        t.add<R>("BackColor", &R::BackColor, &R::setBackColor)
            .addMethod<R>("LoadFile",
                          [](R& r, const QVariantList& args) -> std::optional<QVariant> {
                              if (args.isEmpty()) return std::nullopt;
                              if (!r.LoadFile(args.front().toString())) return std::nullopt;
                              return QVariant();
                          })
            .addMethod<R>("DestroyRTF", [](R& r, const QVariantList&) -> std::optional<QVariant> {
                r.DestroyRTF();
                return QVariant();
            });
        return t;
    }();
    return table;
}

} // namespace korvane
