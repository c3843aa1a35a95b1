#pragma once
// The stop-code list " KORVA Error Codes": codes 00 to 19 with the texts a reported stop
// code carries to the error list and the activity log. It only shows.
#include "windows/forms.h"

#include <QListWidget>
#include <QString>
#include <QStringList>

#include <array>

// The list's lines: a tab, the code in two digits, a tab, TexteCodeErreur of the code.
QStringList lignesCodesErreur();

class MessagesError : public Form {
    Q_OBJECT
public:
    explicit MessagesError(QWidget *parent = nullptr);
    // Fills the list and selects its first line.
    void load() override;

    QListWidget *List1 = nullptr;
    // Tab stops in dialog units (a quarter of the list font's average character width).
    static constexpr std::array<int, 3> kTabStops = {10, 35, 110};
    // The same stops in pixels, for the list's font.
    QList<qreal> tabStopsPx() const;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool centred_ = false;
};

// The menu item "KORVA Error Codes": loads the window when needed and brings it forward.
void afficherMessagesError();
