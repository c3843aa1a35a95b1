#pragma once
#include "windows/forms.h"

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

// The activity-log viewer: Histo.txt loaded into a list, tidied, shown; it empties or
// prints the log through the question window.
class Histo : public Form {
    Q_OBJECT
public:
    explicit Histo(QWidget *parent = nullptr);
    void load() override;

    QMenuBar *MenuBar = nullptr;
    QMenu *mnuFichier = nullptr; // "File"
    QAction *mnuChargeFichier = nullptr; // "Upload File"
    QAction *mnuEffListe = nullptr; // "Delete List View"
    QAction *mnuEffLeFichier = nullptr; // "Delete File Hdd"
    QAction *mnuPrinter = nullptr; // "Print List"
    QAction *mnuQuitterHisto = nullptr; // "Quit"
    QListWidget *List1 = nullptr;
    QTimer Timer1; // 100 ms: one loading, then it stops

    QString Prefixe; // before the header entry and every item entry

    void Timer1_Timer();
    void mnuChargeFichier_Click();
    void mnuEffListe_Click();
    void mnuEffLeFichier_Click();
    void mnuPrinter_Click();
    void mnuQuitterHisto_Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void poserQuestion(const QString &question, bool modale);
    bool centree_ = false;
};

// Shows the viewer modeless (loading it first when needed).
void showHisto();
