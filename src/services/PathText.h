#pragma once

#include <QString>

namespace korvane::PathText {

// Whether a directory search for Path finds a normal file: not a folder, not hidden (a name that
// begins with "."), not a special file. The path goes through the platform's path resolver
// ("\" separators, drive letters, letter case); "*" and "?" in its last part match as in a
// directory search, without regard to case. An empty Path is false without a search.
bool FileExists(const QString& Path);

// Text with "\" appended unless its last character already is "\"; an empty text becomes "\".
QString AddBackslash(const QString& Text);

// One part of a path in the project's "\" form (a pure text function); positions are those of the
// first ":\", the last "\" and the last "." in the whole path:
//   0: the first three characters, when ":\" occurs anywhere;
//   1: everything up to and including the last "\";
//   2: everything after the last "\";
//   3: the text between the last "\" and the last ".", when that "." lies after the "\";
//   4: from the last "." to the end, in lower case;
//   5: everything before the last ".".
// A part whose condition does not hold, or a Part outside 0-5, is an empty text.
QString GetPathPart(const QString& Path, int Part);

// The system's temporary folder without a trailing separator.
QString GetTempFolder();

} // namespace korvane::PathText
