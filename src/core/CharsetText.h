#pragma once

#include <QByteArray>
#include <QString>

namespace korvane {

// Text drawn in a font that names a character set. Page texts are read in the system code page;
// a font with a character set draws their bytes in that set's own code page, so a caption
// written for Cyrillic (204) shows Cyrillic letters whatever the system code page is.
namespace CharsetText {

// The code page of a font character set, or empty for the sets that draw the text as it
// stands (0 ANSI, 1 default, 2 symbol) and for sets without a code page here.
QByteArray codepageOf(int charset);

// The text as a font of that character set shows it: its bytes in the system code page, read
// again in the character set's code page. Unchanged without such a code page.
QString asShown(const QString& text, int charset);

// The other way: what a field of that character set shows (or what was typed into it) as the
// page's own text, in the system code page. asWritten(asShown(t, c), c) gives t back for every
// text the two code pages share. Unchanged without such a code page.
QString asWritten(const QString& shown, int charset);

} // namespace CharsetText
} // namespace korvane
