#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace korvane {

// One line of a page's z-order file: a code, "ID", an element index, "ID", a position ("0"
// front, "1" back), as in "cmdID1ID0". The split is at "ID" in capitals.
struct ZOrderStep {
    QString code;
    std::optional<QString> index;
    std::optional<QString> position;

    static ZOrderStep parse(const QString& line);
};

// The codes the file may use, in the order they are tested, each with the control array it
// moves ("WMB" and "FAS" move single controls and take no index test).
struct ZOrderCode {
    const char16_t* code;
    const char16_t* arrayName;
    bool indexTest;
};
const std::vector<ZOrderCode>& zOrderCodes();
const ZOrderCode* findZOrderCode(const QString& code);

} // namespace korvane
