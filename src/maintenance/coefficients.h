#pragma once
// The LE Data window: the calibration factors CoefLE of LE1 to LE8 as a grid of text
// boxes, one column per light engine, kept in Coefficients2.ini of the data folder.
#include "maintenance/calibrationfile.h"
#include "windows/forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>

class NotStoredNotice;


class Coefficients : public Form {
    Q_OBJECT
public:
    explicit Coefficients(QWidget *parent = nullptr);
    void load() override;
    // Writes Coefficients2.ini from the boxes and puts the same texts into CoefLE.
    bool closingStep() override;

    std::array<QLabel *, calibration::kRows> Label1{}; // tags "[LPC]" ...
    std::array<QLabel *, calibration::kRows> Label2{}; // row captions
    std::array<QLabel *, calibration::kRows> Label3{}; // units
    QLabel *Label4 = nullptr; // "Data From LE"
    QLabel *Label5 = nullptr; // "KORVA Voltages"
    std::array<QLabel *, 6> Label6{}; // "LE-1".."LE-6"
    QLabel *Label7 = nullptr; // "LE-7"
    QLabel *Label8 = nullptr; // "LE-8"
    // One box per row, items 0..14 = rows 0..14; Text1 is LE1 ... Text8 is LE8.
    std::array<QLineEdit *, calibration::kRows> Text1{}, Text2{}, Text3{}, Text4{}, Text5{}, Text6{}, Text7{}, Text8{};
    QTimer Timer1; // loading, once, 50 ms after the window is loaded
    QTimer Timer2; // layout of the columns of LE1..LE6, every 200 ms

    void Timer1_Timer();
    void Timer2_Timer();

    // The boxes and the header of LE index j (0..7).
    std::array<QLineEdit *, calibration::kRows> &column(int j);
    QLabel *header(int j) const;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool centred_ = false;
    NotStoredNotice *notStored_ = nullptr; // the factors in force are not in the file
};
