#pragma once
#include "windows/forms.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <array>

// The read-settings window " Read LE Settings": the last known parameter block of each
// light engine, one column per LE, and a Read button per LE.
class ValeurDesParam : public Form {
    Q_OBJECT
public:
    explicit ValeurDesParam(QWidget *parent = nullptr);
    void load() override;

    std::array<QListWidget *, 8> List{}; // List1..List8
    std::array<QPushButton *, 8> LireLP{}; // "Read LE1".."Read LE8"
    QTimer Timer1; // refresh of the lists from ParamStamp, 1200 ms
    QTimer Timer3; // columns by activation, 300 ms

    void Timer1_Timer();
    void Timer3_Timer();
    void LireLP_Click(int k); // LE number 1..8

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool centree_ = false;
};

// One row of the refresh: the address 32 + i as two digits, three blanks, the value
// right-aligned in three characters ("63    15").
QString ligneParamRafraichie(int parametre, int valeur);

// The menu item "Read LE Settings": starts the refresh and shows the window, modeless.
void afficherValeurDesParam();
