/*
 * Turns a flat "label|pattern" list into Qt name filters, taking its parts two at a time.
 */
#include "FileFilters.h"

namespace kestrane {

QStringList QtNameFilters(const QString& filterList) {
    const QStringList parts = filterList.split(u'|');
    QStringList filters;
    // A last part without a partner is dropped: "A (*.a)|*.a|B" gives the single filter "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        if (const qsizetype open = label.lastIndexOf(u'('); open >= 0)
            label = label.left(open).trimmed();
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
#ifndef Q_OS_WIN
        for (QString& pattern : patterns) {
            if (pattern == u"*.*") pattern = QStringLiteral("*");
        }
#endif
        filters << QStringLiteral("%1 (%2)").arg(label, patterns.join(u' '));
    }
    return filters;
}

}  // namespace kestrane
