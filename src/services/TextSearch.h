#pragma once

#include <QString>

namespace korvane::TextSearch {

// The substring test of the whole runtime: whether Needle occurs in Text.
// With MatchCase false both texts are lower-cased first; with MatchCase true they are compared as
// they are. An empty Needle is found in any non-empty Text and not in an empty Text; a Needle
// longer than Text is not found.
//
// The test runs without yielding: running pending events at every character position would let
// event handlers run in the middle of a page build or an action, once per character.
bool ContainsText(const QString& Needle, const QString& Text, bool MatchCase);

} // namespace korvane::TextSearch
