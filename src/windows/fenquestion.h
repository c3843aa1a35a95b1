#pragma once
#include "windows/forms.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

// The yes/no question of the activity-log viewer: empty the log or print its list. The
// opener sets the caption, Label1 and the viewer's list before showing it.
class FenQuestion : public Form {
    Q_OBJECT
public:
    explicit FenQuestion(QWidget *parent = nullptr);
    void load() override;

    QLabel *Label1 = nullptr;
    QPushButton *Ret1 = nullptr; // "Yes"
    QPushButton *Ret2 = nullptr; // "No"
    QPointer<QListWidget> ListeHisto; // the viewer's list Histo.List1
    QString Marge; // before every printed item

    // The Yes button's work (the window is closed afterwards by the button).
    void repondreOui();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool centred_ = false;
};

inline const QString kQuestionEffacer = QStringLiteral("Are you sure you want to delete the entire file");
inline const QString kQuestionImprimer = QStringLiteral("Are you sure you want to print the list");
