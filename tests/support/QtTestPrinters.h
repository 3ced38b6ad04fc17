#pragma once

// How the tests print Qt's texts when a comparison fails: as quoted text, not as the dump of
// bytes GoogleTest gives a type it does not know. Every test file sees these (the test build
// includes this header first in each), so a comparison prints its texts wherever it is made.
//
// GoogleTest finds a printer by argument-dependent lookup, in the namespace of the type printed:
// Qt's types live in the global namespace, so these do too.

#include <QString>
#include <QStringList>

#include <ostream>

// "text", in UTF-8; quotes, backslashes and control characters escaped as in C++.
void PrintTo(const QString& text, std::ostream* out);

// { "first", "second" }
void PrintTo(const QStringList& texts, std::ostream* out);
