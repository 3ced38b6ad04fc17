#pragma once

#include <QString>

namespace korvane {

// Where a media player or web view takes its content from, read from an action argument or a
// page record: a web address, a member of a resource pack, or a file of the program folder.
struct MediaAddress {
    enum class Kind { None, Web, Pack, File };

    Kind kind = Kind::None;
    QString address; // the web address, or the file relative to the program folder
    QString pack;
    QString member;

    // A player's source: "URL", "Url**#**URL" and the address up to the next separator; a pack
    // reference at the start ("UPX#" pack "UPX#" member, anything after "**qk**" ignored); else
    // a file.
    static MediaAddress fromPlayerArgument(const QString& text);
    // A web view's address: "URL#" and the address up to its own first "#"; else a file.
    static MediaAddress fromWebArgument(const QString& text);
    // A player record's source: "url#$#" address, "fle#$#" file or pack reference; the kind
    // word in lower case only.
    static MediaAddress fromRecordSource(const QString& text);

    // The file of the program folder a relative text names, joined as the project writes it.
    // A text that climbs out of the folder ("..") gives "", so outside input never reaches a
    // file elsewhere.
    static QString programFile(const QString& folderWithSeparator, const QString& relative);
    // Whether a pack member's name stays inside the pack's own names (no separator, no "..",
    // no drive or root).
    static bool isSafeMemberName(const QString& name);
};

} // namespace korvane
