/*
 * Splits z-order lines into steps and looks their codes up in a fixed table of control arrays.
 */
#include "loader/ZOrderFile.h"

#include <QStringList>

namespace korvane {

// "cmdID1ID0" gives code "cmd", index "1" and position "0". A line without "ID" is all code, with
// index and position unset, while "cmdID" sets an empty index. Parts after the third are ignored.
ZOrderStep ZOrderStep::parse(const QString& line) {
    const QStringList parts = line.split(QStringLiteral("ID"));
    ZOrderStep step;
    step.code = parts.value(0);
    if (parts.size() > 1) step.index = parts.at(1);
    if (parts.size() > 2) step.position = parts.at(2);
    return step;
}

const std::vector<ZOrderCode>& zOrderCodes() {
    // Static, so the entry pointers handed out by findZOrderCode stay valid between calls.
    static const std::vector<ZOrderCode> codes = {
        {u"cmd", u"Command1", true},
        {u"WMB", u"mb", false},
        {u"lb", u"Label1", true},
        {u"thumb", u"thumb", true},
        {u"MPP", u"WMPlayer", true},
        {u"MAC", u"Macbt", true},
        {u"aap", u"aap", true},
        {u"o", u"o", true},
        {u"IMV", u"imageover", true},
        {u"SHA", u"Shaper1", true},
        {u"GRD", u"bsGradientLabel1", true},
        {u"GIF", u"gif", true},
        {u"RT", u"rt", true},
        {u"FLE", u"File", true},
        {u"FAS", u"zelk", false},
        {u"LNK", u"lnk", true},
        {u"WEB", u"web", true},
        {u"TXT", u"txt", true},
        {u"PIC", u"pic", true},
        {u"cbx", u"combobx1", true},
    };
    return codes;
}

const ZOrderCode* findZOrderCode(const QString& code) {
    for (const ZOrderCode& entry : zOrderCodes()) {
        // Compared exactly, so "CMD" does not find "cmd".
        if (code == QStringView(entry.code)) return &entry;
    }
    return nullptr;
}

} // namespace korvane
