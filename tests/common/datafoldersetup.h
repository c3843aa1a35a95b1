#pragma once
// The data folder as a first start leaves it, for tests that run the wired program.
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "state/module1.h"

#include <QString>
#include <QStringList>

// C:\Lamps with the day's time and date and the power setpoints of the eight LEs.
inline void prepareDataFolder(const QStringList &setpoints = QStringList(8, QStringLiteral(" 50 ")))
{
    M1.CheminDossier = QStringLiteral("C:\\Lamps");
    drivec::makeFolder(M1.CheminDossier);
    M1.HeureDuJour = QStringLiteral("14:05:09");
    M1.DateDuJour = QStringLiteral("03/07/2026");
    textfile::writeWhole(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")), setpoints);
}
