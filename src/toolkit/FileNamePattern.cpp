#include "toolkit/FileNamePattern.h"

#include <QStringList>

namespace korvane {

namespace {

QRegularExpression wildcard(const QString& pattern) {
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                                  pattern, QRegularExpression::DefaultWildcardConversion),
                              QRegularExpression::CaseInsensitiveOption);
}

} // namespace

FileNamePattern::FileNamePattern(const QString& pattern) {
    for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        if (item.isEmpty()) continue;
        m_expressions.push_back(wildcard(item));
        // "name.*" also names "name" without any extension.
        if (item.endsWith(QLatin1String(".*"))) m_expressions.push_back(wildcard(item.chopped(2)));
    }
}

bool FileNamePattern::matches(const QString& fileName) const {
    for (const QRegularExpression& expression : m_expressions) {
        if (expression.match(fileName).hasMatch()) return true;
    }
    return false;
}

} // namespace korvane
