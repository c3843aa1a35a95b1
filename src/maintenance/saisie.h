#pragma once
// The value-entry box of the parameter window: one row of the parameter table, its range,
// and a text box for the new value. Modal to the user; frames and timers run on.
#include "windows/forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>

class KorvaParameters;

// What a row of the table looks like in the box: its background and whether the value
// labels and the text box can be used.
struct ClasseLigne {
    int first, last;
    std::uint32_t fond;
    bool saisissable;
};
// Rows 0..8 read-only (red), 9..17 spare (orange), 18..31 settings.
const ClasseLigne &classeLigne(int ligne);

// The judgement of "OK" on an entry: the text to store, or the message that refuses it.
struct VerdictSaisie {
    bool accepte = false;
    QString texte;   // stored as typed
    QString message; // the refusal
};
// Row `ligne`, the entry and the row's Min and Max texts. Every character of the entry,
// however long, must be a digit; on rows 9..31 its value (0 when empty) must lie within
// Min..Max.
VerdictSaisie verifierSaisie(int ligne, const QString &entree, const QString &minTexte, const QString &maxTexte);

class Saisie : public Form {
    Q_OBJECT
public:
    explicit Saisie(QWidget *parent = nullptr);
    // Takes the row last pressed in the parameter window and arms Timer17.
    void load() override;

    std::array<QLabel *, 5> Legende{}; // "Line :", "Min :", "Value :", "Max :", "Enter Value :"
    QLabel *Label1 = nullptr; // the row's name, its first 28 characters
    QLabel *Label2 = nullptr; // the row's text when the box opened
    QLabel *Label3 = nullptr; // Min
    QLabel *Label4 = nullptr; // Max
    QLineEdit *Text1 = nullptr;
    QPushButton *ValidationSaisie = nullptr; // "OK", the default button
    QPushButton *AnnulerSaisie = nullptr;    // "Cancel"
    QTimer Timer17; // gives the text box the focus, 100 ms, once

    int LigneParamSaisie = 0;

    // Fills the labels from the table row, sets the row class and shows the box, modal.
    void showRow(KorvaParameters *editor);
    void Timer17_Timer();
    void ValidationSaisie_Click();
    void AnnulerSaisie_Click();
    // Closed without storing (Cancel, the alarm box): hidden now, discarded once the
    // event that closed it is over.
    void discard();
};
