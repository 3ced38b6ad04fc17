#include "toolkit/FileNamePattern.h"

#include <QSet>
#include <QStringList>

namespace korvane {

namespace {

// The part of a pattern that is read: 4,096 characters, the longest path the system takes. A
// page may set a pattern of megabytes; each of its items becomes an expression tried on every
// name of the folder, and one that long fails to compile, with a warning that repeats it whole
// for every name.
constexpr qsizetype kMaxPatternChars = 4096;

QRegularExpression wildcard(const QString& pattern) {
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                                  pattern, QRegularExpression::DefaultWildcardConversion),
                              QRegularExpression::CaseInsensitiveOption);
}

// The item with each run of "*" made one: a run matches what one "*" matches, and a long run
// makes an expression that backtracks once per star.
QString withSingleStars(const QString& item) {
    QString single;
    single.reserve(item.size());
    for (const QChar c : item) {
        if (c == u'*' && !single.isEmpty() && single.back() == u'*') continue;
        single += c;
    }
    return single;
}

} // namespace

FileNamePattern::FileNamePattern(const QString& pattern) {
    QSet<QString> seen;
    const auto add = [&](const QString& item) {
        if (seen.contains(item)) return;
        seen.insert(item);
        m_expressions.push_back(wildcard(item));
    };
    // An item cut by the limit is left out with what follows it.
    QString read = pattern.left(kMaxPatternChars);
    if (pattern.size() > kMaxPatternChars && pattern.at(kMaxPatternChars) != u';')
        read.truncate(qMax<qsizetype>(read.lastIndexOf(u';'), 0));
    for (const QString& part : read.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString item = withSingleStars(part.trimmed());
        if (item.isEmpty()) continue;
        add(item);
        // "name.*" also names "name" without any extension.
        if (item.endsWith(QLatin1String(".*"))) add(item.chopped(2));
    }
}

bool FileNamePattern::matches(const QString& fileName) const {
    for (const QRegularExpression& expression : m_expressions) {
        if (expression.match(fileName).hasMatch()) return true;
    }
    return false;
}

} // namespace korvane
