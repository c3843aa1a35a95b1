/*
 * Formats and appends lines to the activity log Histo.txt in the data folder. A failed write is
 * reported in red through textfile::failureToTell. A list of log items can also be cut into
 * printed pages.
 */
#include "files/activitylog.h"

#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "state/mainview.h"
#include "state/module1.h"

#include <QtDebug>

namespace {
constexpr int kItemsPerPage = 76;
}

QString LigneHisto(const QString &time, const QString &date, const QString &code, const QString &message)
{
    // Pads the code to three characters: "7" gives "007", and a longer code keeps only its last
    // three.
    const QString padded = QStringLiteral("000") + code;
    return QStringLiteral("  ") + time + QStringLiteral("    ") + date + QStringLiteral("    ") + padded.right(3) +
           QStringLiteral("    ") + message;
}

// The Windows path is built from CheminDossier first and only then turned into a local path.
QString cheminHisto() { return drivec::toLocal(M1.CheminDossier + QStringLiteral("\\Histo.txt")); }

void signalerHistoNonEcrit(bool ecrit, const QString &message, const QString &action)
{
    if (textfile::failureToTell(cheminHisto(), action, ecrit))
        reportInRed(QStringLiteral(" Activity log not written: ") + message);
}

bool ajouterLigneHisto(const QString &message)
{
    const bool ecrit =
        textfile::appendLine(cheminHisto(), LigneHisto(M1.HeureDuJour, M1.DateDuJour, M1.CodeHisto, message));
    signalerHistoNonEcrit(ecrit, message);
    return ecrit;
}

bool WriteHisto() { return ajouterLigneHisto(M1.TexteHisto); }

QList<QStringList> pagesHisto(const QStringList &items, const QString &marge)
{
    QList<QStringList> pages;
    QStringList page{QStringLiteral(" ")};
    int onPage = 0;
    for (const QString &it : items) {
        // A page is closed only when another item arrives, so 76 items make one page and 77 make
        // two.
        if (onPage == kItemsPerPage) {
            pages.append(page);
            page.clear();
            // At this point pages already holds two pages, so the page being started is the third
            // or later.
            if (pages.size() >= 2)
                page << QStringLiteral(" ") << QStringLiteral(" ")
                     << marge + QStringLiteral("  Report faults history, starts, stops and mistakes errors")
                     << QStringLiteral(" ");
            onPage = 0;
        }
        page << marge + it;
        ++onPage;
    }
    pages.append(page);
    return pages;
}
