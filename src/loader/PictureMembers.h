#pragma once

#include <QString>

#include <optional>

namespace korvane {

class PageSurface;

// The archive members that hold the pictures of image and alpha-picture records, named in one
// place for the record steps and for the decoding ahead of them.
namespace PictureMembers {

// An alpha picture's text that names a member after the marker "#<File name>=# :" (up to a
// second marker): the text before it, which stays the tooltip, and the member. The marker is
// found in any letter case but cut only where it is written exactly, so a marker in other
// letters names no member and the whole text stays the tooltip.
struct NamedMember {
    QString tip;
    QString member;
};
std::optional<NamedMember> alphaPictureNamed(const QString& text);

// The image mode of an alpha picture that takes its picture from a button pack instead of a
// member of its own.
constexpr int kPackMode = 5;

// The member of a picture object: <page> "p" <index> ".pic".
QString objectPicture(const PageSurface& window, int index);

} // namespace PictureMembers
} // namespace korvane
