#pragma once
// The LFC-2 reference window "    Capteur LFC-2  (CAL)": the CAL of one light engine, a
// whole number 0 to 255 or "---" for none, kept in CalLFC2Texte and CalLFC2 and in
// Level.LFC2b.ini. Loaded on demand, unloaded by both its buttons.

#include "windows/forms.h"
#include "state/module1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace lfc2 {
// The value of a CAL text: 0 for "---", else the number rounded (halves to even); nothing
// for an empty text, a comma, a text that is no number or a value outside 0 to 255.
std::optional<u8> valeurCal(const QString &texte);
// The 16 lines of Level.LFC2b.ini: the eight texts as held, then the eight values.
QStringList lignes(const PerLE<QString> &textes, const PerLE<u8> &valeurs);
// Reads the file into the arrays: lines 1 to 8 as text, 9 to 16 as whole numbers; what
// does not read (a missing or short file, a damaged value) keeps its value.
void lire(PerLE<QString> &textes, PerLE<u8> &valeurs);
} // namespace lfc2

class RefCapteurLFC2 : public Form {
    Q_OBJECT
public:
    explicit RefCapteurLFC2(QWidget *parent = nullptr);
    void load() override;

    QLabel *Label1 = nullptr; // "Select LE-"
    QLabel *Label2 = nullptr; // LE number
    QLabel *Label3 = nullptr; // "Value CAL :"
    QLineEdit *Text1 = nullptr; // the CAL text
    QPushButton *Valide = nullptr, *Command1 = nullptr;
    QTimer Timer1; // placement and file read, 20 ms, once per enabling

    void Timer1_Timer();
    void Valide_Click();
    void Command1_Click();

private:
    int le_ = 0;
};

// Opens the window from the main window: load timer on, shown modeless.
void showRefCapteurLFC2();
