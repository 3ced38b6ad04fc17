#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace korvane {

// The stored settings of a tile: its 88 keys in the order they are written, with their types,
// defaults and what each feeds, and the values of the keys that the tile only keeps (saved and
// read back, shown nowhere). Keys compare without regard to case.
class TileProperties {
  public:
    enum class Kind { Boolean, Integer, Long, Single, Text, Picture, Object, Font };
    // Where a key's value lives: kept here, on the background shape, on the caption, in the
    // big-icon flag or in the tooltip text.
    enum class Feeds { Stored, Background, Caption, BigIcon, Tooltip };

    struct Key {
        QString name;
        Kind kind;
        QVariant readDefault;  // invalid: no object (or, for "Font", the container's font)
        QVariant writeDefault; // invalid: written only when there is an object
        bool read;             // "Texture" and "ShapeObject" are written but never read back
        Feeds feeds;
    };

    // All keys in write order.
    static const std::vector<Key>& keys();
    static const Key* find(const QString& name);
    // A value as the key's type holds it; no value when it does not convert (a number too
    // large for a 16-bit key, a text that is no number).
    static std::optional<QVariant> convert(Kind kind, const QVariant& value);

    TileProperties();
    // A new tile: every kept value 0, False or empty; pictures empty, other objects none.
    void reset();
    QVariant value(const QString& key) const;
    // Stores a converted value; false, changing nothing, when it does not convert.
    bool setValue(const QString& key, const QVariant& value);

  private:
    QHash<QString, QVariant> m_values;
};

} // namespace korvane
