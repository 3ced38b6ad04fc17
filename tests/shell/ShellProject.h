#pragma once

#include "support/ui/PageProject.h"

#include <QString>
#include <QStringList>

namespace korvane::test {

// Page records of the kinds the shell's tests click on.
inline QString formRecord(const QString& caption) {
    return record({"Form", caption, "16777215**qk**255", "0", "0", "3000", "4500", "", "", "0", "",
                   "0", "0"});
}

inline QString labelRecord(int index, const QString& tag, const QString& tip = QString()) {
    const QString top = QString::number(150 + 400 * index);
    return record({"obj2", QString::number(index), "Label " + QString::number(index), "300", top,
                   "300", "1500", tag, "1", tip, "16777215", "0", "0**qk**0", ""});
}

inline QString imageRecord(int index, const QString& tag) {
    return record({"Image", QString::number(index), "", "3000", QString::number(150 + 400 * index),
                   "300", "300", "True", "", "", "", "True", tag, "0"});
}

inline QString optionRecord(int index, const QString& tag, const QString& tip = QString()) {
    return record({"opt", QString::number(index), "Option", "2000",
                   QString::number(150 + 400 * index), "300", "900", tag, "", tip, "16777215", "0",
                   "0**qk**0", ""});
}

// A title-bar skin ("TbRsG.tib"), whose band stands above the pages: style 0 from black to
// black, red frame colour (field 21).
constexpr const char* kTitleBarSkin = "0,0,0,0,16777215,0,0,16777215,0,0,0,0,True,True,3,True,"
                                      "False,True,False,False,255\r\n";

// The record that carries a page's opening actions.
inline QString openingRecord(const QString& script) {
    return record({"Label3", "0", "", "0", "0", "0", "0", "0", script});
}

// The click and hover sounds of the data folder (their contents do not matter: the sounds are
// recorded, not played).
inline void addSounds(PageProject& project) {
    project.dataFile("enter.wav", "RIFF");
    project.dataFile("cross.wav", "RIFF");
}

} // namespace korvane::test
