#pragma once
#include "windows/forms.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <array>

// The alarm box " Warning !": three lines of red text in a blinking frame and an OK button.
// It never blocks; showing it again only changes its texts.
class BoiteDialogue : public Form {
    Q_OBJECT
public:
    explicit BoiteDialogue(QWidget *parent = nullptr);
    void load() override;
    // An alarm stays in sight under the login panel; its OK only acknowledges.
    UnderLock underLock() const override { return UnderLock::Open; }

    QLabel *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QWidget *Line1 = nullptr, *Line2 = nullptr, *Line3 = nullptr, *Line4 = nullptr; // the frame
    QPushButton *OkValide = nullptr;
    QTimer Timer1; // frame to red
    QTimer Timer2; // frame to grey

    void Timer1_Timer();
    void Timer2_Timer();
    // OK's work; the button then closes the box.
    void OkValide_Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void setFrameColour(const QColor &c);
    bool centred_ = false;
};

// Fills the first and third lines with "Alarm", the time and the date and shows the box
// without blocking. The caller sets BoiteDialogue::Label2 first.
void AffAlarm();
