/*
 * Turns fuzz input into a bag of typed values, one line at a time. The pointer overload copies its
 * bytes for the other, which decodes them as UTF-8 and has valueOf convert the tagged lines.
 */
#include "FuzzBag.h"

#include "graphics/Picture.h"
#include "toolkit/StdFont.h"

#include <QList>
#include <QVariant>

namespace korvane::fuzz {

namespace {

QVariant valueOf(QChar type, const QString& text) {
    switch (type.unicode()) {
    case u'i':
        return QVariant(text.toInt());
    case u'l':
        return QVariant(text.toLongLong());
    case u'd':
        return QVariant(text.toDouble());
    case u'f':
        return QVariant(text.toFloat());
    case u'b':
        return QVariant(text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0);
    case u'F': {
        StdFont font;
        font.setName(text);
        return QVariant::fromValue(font);
    }
    case u'P':
        return QVariant::fromValue(Picture());
    case u'n':
        return QVariant();
    // Reached by 's' and by unknown letters alike: "x:9" becomes the text "9".
    default:
        return QVariant(text);
    }
}

} // namespace

PropertyBag FuzzBag::parse(const QByteArray& bytes) {
    PropertyBag bag;
    const QString text = QString::fromUtf8(bytes);
    for (const QString& line : text.split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        // -1 means no '=' and 0 an empty key; both lines are passed over.
        if (equals <= 0) continue;
        const QString key = line.left(equals);
        const QString rest = line.mid(equals + 1);
        // "Max=i:12" stores the number 12, "Max=12" the text "12".
        const bool typed = rest.size() >= 2 && rest.at(1) == u':';
        bag.WriteProperty(key, typed ? valueOf(rest.at(0), rest.mid(2)) : QVariant(rest));
    }
    return bag;
}

PropertyBag FuzzBag::parse(const uint8_t* data, size_t size) {
    return parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

} // namespace korvane::fuzz
