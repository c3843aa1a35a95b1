#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Appends one line to the activity log Histo.txt: TexteHisto with the code CodeHisto,
// the time and the date of the clock timer's last renewal. A line that cannot be written
// is reported in the main window's error list, once until a line is written again, and
// the caller goes on; false then.
bool WriteHisto();
// The same with another message than TexteHisto.
bool ajouterLigneHisto(const QString &message);

// The line as written: "  " time "    " date "    " code(3) "    " message.
QString LigneHisto(const QString &time, const QString &date, const QString &code, const QString &message);

// The local path of Histo.txt in the data folder.
QString cheminHisto();

// Reports in the error list that Histo.txt could not be written (`ecrit` false), once
// until it is written again (`ecrit` true). Appending lines and any other action on the
// file (`action`, such as emptying it) are told apart.
void signalerHistoNonEcrit(bool ecrit, const QString &message, const QString &action = QString());

// The margin before every printed item of the log.
inline const QString kMargeImpression = QString(19, QLatin1Char(' '));

// The printed log: each page a list of lines, 76 items a page, each item after the margin;
// the first page starts with one blank line, the third and later ones with the heading lines.
QList<QStringList> pagesHisto(const QStringList &items, const QString &marge = kMargeImpression);
