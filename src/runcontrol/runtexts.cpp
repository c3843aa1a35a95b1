/*
 * Builds the run control's log, error-list and countdown texts, and writes and reads back the rows
 * of the read-settings list. `startParamLine` and `paramLineValue` share one three-blank
 * separator, so a row's value can be read back from the row itself.
 */
#include "runcontrol/runtexts.h"


#include <cstdlib>

namespace runtexts {

namespace {
const QString kTroisBlancs = QStringLiteral("   ");
QString nomLE(int le) { return QStringLiteral("LE") + QString::number(le); }
} // namespace

QString startParamLine(int parametre, int valeur)
{
    // The number is zero-padded to two digits, so 5 and 7 give "05   7"; numbers above 99 keep all
    // their digits.
    return QStringLiteral("%1").arg(parametre, 2, 10, QLatin1Char('0')) + kTroisBlancs + QString::number(valeur);
}

int paramLineValue(const QString &ligne)
{
    // The first three blanks split the row. A row without them, or with no number after them,
    // gives 0.
    const qsizetype at = ligne.indexOf(kTroisBlancs);
    if (at < 0)
        return 0;
    bool ok = false;
    const int v = ligne.mid(at + kTroisBlancs.size()).trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString restText(int secondes)
{
    // For 12 this gives " Rest  12 sec.", with two blanks before the number.
    return QStringLiteral(" Rest ") + QStringLiteral(" ") + QString::number(secondes) + QStringLiteral(" sec.");
}

QStringList setpointLines(const std::array<std::int16_t, 8> &valeurs)
{
    QStringList out;
    // The sign is written by hand and the value's magnitude follows: -5 gives "-5 " and 50 gives "
    // 50 ". Widening to int first keeps std::abs of -32768 in range.
    for (std::int16_t v : valeurs)
        out << (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(std::abs(int(v))) +
                   QStringLiteral(" ");
    return out;
}

QString startText(int le) { return nomLE(le) + QStringLiteral("  Starting LE "); }
QString offText(int le) { return nomLE(le) + QStringLiteral("  Off LE "); }

QString startFailedText(int le)
{
    return nomLE(le) + QStringLiteral("  Start failed - no settings received from LE") + QString::number(le) +
           QStringLiteral(" ");
}

QString startRefusedText(int le) { return nomLE(le) + QStringLiteral("  Start refused - LE not idle or not connected "); }

QString resetMagText(int le, bool envoye)
{
    return nomLE(le) + (envoye ? QStringLiteral("  Reset MagDrive - ok ")
                               : QStringLiteral("  Reset MagDrive - not sent (LE not idle or not connected) "));
}

} // namespace runtexts
