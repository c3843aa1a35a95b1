#pragma once
// What the end-to-end tests set up before the program opens its lines: the data folder as
// a first start leaves it, and a simulated controller behind a COM port.
#include "datafoldersetup.h"
#include "platform/drivec.h"
#include "state/module1.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// COMn leads to the controller's line; the port table names it and marks it active or not.
inline bool linkAsComPort(const QString &slavePath, int comNumber, bool active = true)
{
    const QString dosdevices = drivec::dataHome() + QStringLiteral("/dosdevices");
    QDir().mkpath(dosdevices);
    if (!QFile::link(slavePath, dosdevices + QStringLiteral("/com%1").arg(comNumber)))
        return false;
    M1.PortCOMTexte[std::size_t(comNumber - 1)] = QString::number(comNumber);
    M1.PortCOMActif[std::size_t(comNumber - 1)] = active ? QStringLiteral("1") : QStringLiteral("0");
    return true;
}
