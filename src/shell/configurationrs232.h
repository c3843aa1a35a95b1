#pragma once
#include "windows/forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <optional>

class NotStoredNotice;

// The port table ParamComx2.ini: for LE1..LE8 the port number as typed and the
// activation ("1" open the port, "0" do not), each line one quoted item.
namespace porttable {

constexpr int kHighestPort = 14;

struct Entry {
    QString port;
    QString active;
};

// The first 16 items of the file in order (fewer when it is short), or nothing when it
// cannot be read.
std::optional<QStringList> readItems(const QString &localPath);
// The 16 quoted lines, port number then activation, LE1 first.
QStringList lines(const std::array<Entry, 8> &table);
// The local path of ParamComx2.ini in the data folder.
QString localPath();

} // namespace porttable

// The port window: which serial port each light engine uses and whether it is opened.
// While loaded, its controls are the working copy of the table.
class ConfigurationRS232 : public Form {
    Q_OBJECT
public:
    explicit ConfigurationRS232(QWidget *parent = nullptr);
    void load() override;

    QLabel *Label8 = nullptr; // "COMx"
    QLabel *Label9 = nullptr; // "Selection"
    QCheckBox *Check2 = nullptr; // "All activated"
    std::array<QLineEdit *, 8> Text1{}; // port number of LE1..LE8
    // "LE-1".."LE-8", one per row
    QLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLabel *Label6 = nullptr, *Label7 = nullptr, *Label11 = nullptr, *Label12 = nullptr;
    std::array<QCheckBox *, 8> Check1{}; // "Activated"
    QPushButton *Command1 = nullptr; // OK
    QTimer Timer1; // applies "All activated"
    QTimer Timer2; // port number check

    void Timer1_Timer();
    void Timer2_Timer();
    void Command1_Click();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // The port number check: each box above 14, or holding what the file cannot hold, is
    // told and set to "0". True when one was.
    bool refuseWrongNumbers();
    // The boxes differ from the table the window was loaded with.
    bool edited() const;
    bool warning_ = false; // the port-number message is on screen
    NotStoredNotice *notStored_ = nullptr; // the table in force is not in the file
    bool centred_ = false;
};

// Shows the port window (loading it with the saved table when it is not loaded).
void showConfigurationRS232();
