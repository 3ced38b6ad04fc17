#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// A play-list file as a media player takes it for its address: M3U (".m3u", ".m3u8"), PLS
// (".pls"), ASX (".asx", ".wax", ".wvx") or WPL (".wpl"), known by the file's extension. Its
// entries come in the list's order; an entry that is a path is taken from the list's own folder
// unless it names its own, an address with a scheme stays as written. The file is outside input:
// only a regular file of at most kMaxFileBytes is read, at most kMaxEntries entries are kept and
// an entry longer than kMaxEntryLength is skipped.
class PlayList {
  public:
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    static constexpr int kMaxEntries = 10000;
    static constexpr int kMaxEntryLength = 4096;

    // True when the text names a play list by its extension.
    static bool isPlayList(const QString& path);
    // The entries of the play list at the path (a path of this system or one the path resolver
    // finds), or nothing when the path names no play list; a list that cannot be read or holds
    // no entries gives an empty list.
    static std::optional<QStringList> read(const QString& path);
    // The entries of a list's text, by the list kind of the file name; relative entries are
    // joined to the folder.
    static QStringList parse(const QString& fileName, const QByteArray& bytes,
                             const QString& folder);
};

} // namespace korvane
