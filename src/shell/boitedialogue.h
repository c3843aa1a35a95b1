#pragma once
#include "shell/forms.h"

#include <QLabel>

// The alarm box " Warning !": three lines, the second set by the caller.
class BoiteDialogue : public Form {
    Q_OBJECT
public:
    explicit BoiteDialogue(QWidget *parent = nullptr);
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
};

// Fills the first and third lines with "Alarm", the time and the date and shows the box
// without blocking. The caller sets BoiteDialogue::Label2 first.
void AffAlarm();
