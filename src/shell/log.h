#pragma once
#include "shell/forms.h"

#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <array>

template <typename T>
using Row8 = std::array<T *, 8>;

// The main window: light-engine table, trace panes, status line and menus.
class Log : public Form {
    Q_OBJECT
public:
    explicit Log(QWidget *parent = nullptr);
    void load() override;

    // Light-engine table: row i (LE i+1) is the container Picture5[i]; its cells share the index.
    Row8<QWidget> Picture5{};
    Row8<QLabel> Label26{}; // name "LE1".."LE8"; its back colour is the row state
    Row8<QLabel> Label28{}; // "S": sulphur lamp
    Row8<QLabel> Label21{}; // Ready
    Row8<QLabel> Label39{}; // Version
    Row8<QLabel> Label24{}; // Phase
    Row8<QLabel> Label11{}; // Step
    Row8<QLabel> Label31{}; // LPC
    Row8<QLabel> Label32{}; // LFC
    Row8<QLabel> Label33{}; // VIS
    Row8<QLabel> Label34{}; // IR
    Row8<QLabel> Label35{}; // RH
    Row8<QLabel> Label40{}; // MAT
    Row8<QLabel> Label41{}; // SHT
    Row8<QLabel> Label15{}; // PWR in
    Row8<QLabel> Label37{}; // LFC2
    Row8<QLabel> Label42{}; // LFC3
    Row8<QLabel> Label44{}; // LFC-2 reference "[n]"

    QListWidget *List3 = nullptr; // port messages
    QListWidget *List4 = nullptr; // error list: stop codes and alarms

    // "Ready" time-outs of LE1..LE8 (one-shot).
    QTimer Timer30, Timer31, Timer32, Timer33, Timer34, Timer35, Timer50, Timer66;
    // The ready time-out of the LE with index j.
    QTimer &readyTimer(int j);
};

// Back colour of a label (the colour is state that other windows read).
QColor backColor(const QWidget *w);
void setBackColor(QWidget *w, const QColor &c);
// Text colour of a list or label.
void setForeColor(QWidget *w, const QColor &c);
QColor foreColor(const QWidget *w);
