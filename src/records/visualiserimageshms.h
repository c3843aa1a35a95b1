#pragma once
#include "platform/picture.h"
#include "windows/forms.h"

#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <array>

// The occupation viewer: the saved day strips of the eight LEs for a chosen date, and the
// starts and ends of the runs on a clicked strip.
class VisualiserImagesHMS : public Form {
    Q_OBJECT
public:
    explicit VisualiserImagesHMS(QWidget *parent = nullptr);
    void load() override;

    Picture *Surface = nullptr; // the window's own surface, where the hour scale is drawn
    std::array<Picture *, 8> PictureLE{}; // Picture1 to Picture8, the strips of LE1 to LE8
    std::array<QLabel *, 8> LabelLE{}; // "LE-1" to "LE-8"
    QLabel *Label9 = nullptr; // the date shown
    QLabel *Label10 = nullptr, *Label11 = nullptr; // pointer x and y
    QListWidget *List1 = nullptr; // hidden, sorted
    QListWidget *List2 = nullptr; // edges
    QListWidget *List3 = nullptr; // dates, newest first
    QTimer Timer1; // 100 ms, one-shot: scale and date list

    void Timer1_Timer();
    void List3_Click(int ligne);
    // Strip k = 0..7; only the six upper strips answer.
    void Picture_MouseDown(int k);
    void Picture_MouseMove(int k, int x, int y);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void tracerEchelle();
    bool centree_ = false;
};

// Shows the viewer modeless (loading it first when needed): the schedule window's
// "Visualiser" item.
void showVisualiserImagesHMS();
