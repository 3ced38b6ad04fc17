/*
 * Works out picture member names from text and numbers alone, without looking whether such a
 * member exists.
 */
#include "loader/PictureMembers.h"

#include "loader/RecordFields.h"
#include "runtime/PageSurface.h"

namespace korvane::PictureMembers {

namespace {

const QString kMemberMarker = QStringLiteral("#<File name>=# :");

} // namespace

std::optional<NamedMember> alphaPictureNamed(const QString& text) {
    if (!text.contains(kMemberMarker, Qt::CaseInsensitive)) return std::nullopt;
    // For example, "Save#<File name>=# :a.pic" gives the tip "Save" and the member "a.pic".
    const auto member = fields::part(text, kMemberMarker, 1);
    const auto tip = fields::part(text, kMemberMarker, 0);
    if (!member) return std::nullopt;
    return NamedMember{tip.value_or(QString()), *member};
}

QString objectPicture(const PageSurface& window, int index) {
    // Page 12 with index 3 gives "12p3.pic".
    return window.pageNumber.Text() + u'p' + QString::number(index) + QStringLiteral(".pic");
}

} // namespace korvane::PictureMembers
