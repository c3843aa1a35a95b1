#pragma once
#include "shell/forms.h"

// The main window: light-engine table, trace panes, status line and menus.
class Log : public Form {
    Q_OBJECT
public:
    explicit Log(QWidget *parent = nullptr);
    void load() override;
};
