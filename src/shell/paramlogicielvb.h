#pragma once
#include "shell/forms.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <array>

// The software settings window: the installation's configuration. Its controls are read
// directly, at every use, by the rest of the program.
class ParamLogicielVB : public Form {
    Q_OBJECT
public:
    explicit ParamLogicielVB(QWidget *parent = nullptr);

    std::array<QCheckBox *, 8> Check1{}; // LE activated
    std::array<QCheckBox *, 8> Check7{}; // sulphur lamp
    std::array<QCheckBox *, 8> Check4{}; // LFC-2 sensor fitted
    std::array<QRadioButton *, 7> Option1{}; // SHT watched: LE1..LE6, 6 none
    QCheckBox *Check2 = nullptr; // coefficient view
    QCheckBox *Check3 = nullptr; // COM-port alarm
    QCheckBox *Check5 = nullptr; // QTH option
    QCheckBox *Check6 = nullptr; // bulb motor RPM control
    QCheckBox *Check8 = nullptr; // MAT indicator: water cooling
    QCheckBox *Check9 = nullptr; // LFC column hidden
    QCheckBox *Check10 = nullptr; // VIS column hidden
    QCheckBox *Check11 = nullptr; // IR column hidden
    QCheckBox *Check12 = nullptr; // RH column hidden
    QCheckBox *Check13 = nullptr; // Li column hidden
    QCheckBox *Check14 = nullptr; // VCC column hidden
    QCheckBox *Check15 = nullptr; // hidden program
    QCheckBox *Check16 = nullptr; // SHT column hidden
    QCheckBox *Check17 = nullptr; // USA / Europe
    QCheckBox *Check18 = nullptr; // start password
    QLineEdit *Text2 = nullptr; // customer name
    std::array<QScrollBar *, 6> VScroll{}; // VScroll1..VScroll6: text R V B, background R V B
    QTimer Timer1;
};

// The settings window, loaded hidden when it is not loaded.
ParamLogicielVB *settings();
