#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

namespace korvane {

// A font as page files describe one: face name, size in points, bold, italic, underline,
// strikeout and character set. Faces the machine lacks are left to fontconfig's fallback through
// QFont, so a page names its fonts as authored.
class StdFont {
  public:
    QString Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    float Size() const { return m_size; }
    // Sizes of zero or less, or beyond what a font can be, are refused.
    bool setSize(float points);
    bool Bold() const { return m_bold; }
    void setBold(bool on) { m_bold = on; }
    bool Italic() const { return m_italic; }
    void setItalic(bool on) { m_italic = on; }
    bool Underline() const { return m_underline; }
    void setUnderline(bool on) { m_underline = on; }
    bool Strikethrough() const { return m_strikethrough; }
    void setStrikethrough(bool on) { m_strikethrough = on; }
    // The character set is kept as the project gives it; Qt chooses glyphs by the text itself.
    int16_t Charset() const { return m_charset; }
    void setCharset(int16_t charset) { m_charset = charset; }

    QFont toQFont() const;
    bool operator==(const StdFont&) const = default;

  private:
    QString m_name = QStringLiteral("MS Sans Serif");
    float m_size = 8.25f;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikethrough = false;
    int16_t m_charset = 0;
};

} // namespace korvane
