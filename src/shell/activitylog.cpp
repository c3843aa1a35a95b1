#include "shell/activitylog.h"

#include "platform/drivec.h"
#include "platform/textfile.h"
#include "state/module1.h"

// The code is zero-padded, then cut to its last three characters: "7" gives "007", and "1234"
// gives "234".
QString LigneHisto(const QString &time, const QString &date, const QString &code, const QString &message)
{
    const QString padded = QStringLiteral("000") + code;
    return QStringLiteral("  ") + time + QStringLiteral("    ") + date + QStringLiteral("    ") + padded.right(3) +
           QStringLiteral("    ") + message;
}

// Each call appends one line to Histo.txt in M1.CheminDossier, taking the time, date, code and
// text from M1 as they stand.
void WriteHisto()
{
    const QString path = drivec::toLocal(M1.CheminDossier + QStringLiteral("\\Histo.txt"));
    textfile::appendLine(path, LigneHisto(M1.HeureDuJour, M1.DateDuJour, M1.CodeHisto, M1.TexteHisto));
}
