#pragma once

#include <QString>

namespace korvane::TextSearch {

// The substring test of the whole system (design module TextSearch): whether Needle occurs in Text.
// With MatchCase false both texts are lower-cased first; with MatchCase true they are compared as
// they are. An empty Needle is found in any non-empty Text and not in an empty Text; a Needle
// longer than Text is not found.
//
// The design let pending window messages run after every character position it examined; that
// is not reproduced (a mended fault: event handlers could run in the middle of a page build or an
// action, once per character). The test runs without yielding.
bool ContainsText(const QString& Needle, const QString& Text, bool MatchCase);

} // namespace korvane::TextSearch
