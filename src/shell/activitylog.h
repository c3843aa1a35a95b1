#pragma once
#include <QString>

// Appends one line to the activity log Histo.txt: TexteHisto with the code CodeHisto,
// the time and the date of the clock timer's last renewal.
void WriteHisto();

// The line as written: "  " time "    " date "    " code(3) "    " message.
QString LigneHisto(const QString &time, const QString &date, const QString &code, const QString &message);
