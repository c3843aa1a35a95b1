#pragma once
#include "windows/forms.h"

#include <QLabel>

// The transfer note: confirms a completed parameter read or write for two seconds. It has
// no close box; the main window's Timer45 unloads it.
class OKTransfert : public Form {
    Q_OBJECT
public:
    explicit OKTransfert(QWidget *parent = nullptr);
    // Label1 takes MessageTransfert; the top left corner goes to the centre of the screen.
    void load() override;

    QLabel *Label1 = nullptr;
};
