/*
 * Opens and closes the eight light-engine ports from the port table in M1 and runs the link check
 * that lists each LE's state in List3. ActivationCOM opens the ports whose entry reads 1 and
 * closes those reading 0, then starts Timer57. Timer57 closes every tested port whose LE has not
 * answered with ident 123 and starts Timer58. Timer58 reopens them through ActivationCOM and
 * starts Timer59, which starts Timer57 again, so the cycle repeats until every tested LE answers.
 * Timer60 clears the list 5 s after each check. The M1 arrays PortOuvertLE, IdentTrameLE,
 * CompteSilenceCOM and SecondesRepos carry the state between these steps.
 */
#include "shell/ports.h"

#include "link/framehandler.h"
#include "platform/colors.h"
#include "platform/operatorlock.h"
#include "shell/configurationrs232.h"
#include "shell/log.h"
#include "files/settingsfile.h"
#include "state/module1.h"

namespace ports {

std::optional<int> portNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const auto v = settingsfile::toNumber(text);
    if (!v)
        return std::nullopt;
    // The whole number must lie in 1..14: "0" and "15" both give nothing, and so does a blank or
    // non-numeric text.
    const long long whole = settingsfile::toWhole(*v);
    if (whole < 1 || whole > 14)
        return std::nullopt;
    return int(whole);
}

QString linkCheckLine(int identTrame, bool tested, int leNumber, bool silent)
{
    // The ident is zero-padded to three digits and keeps only its last three. For example, ident
    // 7, tested, LE 3, not silent gives " 007   COM(i) = 1   LE-3   ".
    return QStringLiteral(" ") + (QStringLiteral("000") + QString::number(identTrame)).right(3) +
           QStringLiteral("   COM(i) = ") + (tested ? QStringLiteral("1") : QStringLiteral("0")) +
           QStringLiteral("   LE-") + QString::number(leNumber) + QStringLiteral("   ") +
           (silent ? QStringLiteral(" <---  ? ") : QString());
}

bool portOpen(int j)
{
    // The load check comes first, so the main window is never created just to answer this.
    return forms().isLoaded<Log>() && forms().get<Log>()->comPort(j).portOpen();
}

} // namespace ports

namespace {
// The activation of a port-table entry, compared as a number; nothing when it is none.
std::optional<double> activation(const QString &text)
{
    // A blank entry is neither 1 nor 0, so ActivationCOM leaves that port as it is.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return settingsfile::toNumber(text);
}
} // namespace

// ---- The main window's ports ----

void Log::setupPorts()
{
    Timer46.setInterval(50);
    Timer57.setInterval(2000);
    Timer58.setInterval(1000);
    Timer59.setInterval(2500);
    Timer60.setInterval(5000);
    // The watchdog timers each fire once and are restarted by the steps of the cycle; Timer46
    // repeats every 50 ms.
    for (QTimer *t : {&Timer57, &Timer58, &Timer59, &Timer60})
        t->setSingleShot(true);
    connect(&Timer46, &QTimer::timeout, this, &Log::Timer46_Timer);
    connect(&Timer57, &QTimer::timeout, this, &Log::Timer57_Timer);
    connect(&Timer58, &QTimer::timeout, this, &Log::Timer58_Timer);
    connect(&Timer59, &QTimer::timeout, this, &Log::Timer59_Timer);
    connect(&Timer60, &QTimer::timeout, this, &Log::Timer60_Timer);
    connect(ActiveDesactiveRS232, &QPushButton::clicked, this, &Log::ActiveDesactiveRS232_Click);
    for (int j = 0; j < kLECount; ++j) {
        SerialLink &port = comPort(j);
        connect(&port, &SerialLink::closedUnexpectedly, this, [this, j] { portLost(j); });
        // The LE's frame handler runs on the port's events. A frame that lost characters is
        // dropped at the quiet line after it, so the next one is read whole and answered.
        port.setBrokenFramePause(SerialLink::kBrokenFramePauseMs);
        framePorts_[std::size_t(j)] = std::make_unique<SerialLinkPort>(j, port);
    }
}

SerialLink &Log::comPort(int j)
{
    // Maps an index of 0..7 to MSComm1..MSComm8; j must lie in that range, as nothing checks it.
    static constexpr SerialLink Log::*links[8] = {&Log::MSComm1, &Log::MSComm2, &Log::MSComm3, &Log::MSComm4,
                                                   &Log::MSComm5, &Log::MSComm6, &Log::MSComm7, &Log::MSComm8};
    return this->*links[j];
}

void Log::ActiveDesactiveRS232_Click()
{
    // The ports' settings, and every LE's rest, wait for a login.
    if (operatorlock::locked())
        return;
    for (int j = 0; j < kLECount; ++j)
        M1.SecondesRepos[std::size_t(j)] = 90;
    showConfigurationRS232();
}

// Lets each LE's next open failure be reported again.
void Log::forgetOpenFailures() { openFailureShown_.fill(false); }

void Log::reportPortProblem(const QString &text)
{
    setForeColor(List4, vbColor(vb::Red));
    List4->addItem(text);
}

void Log::markPortClosed(int j)
{
    QLabel *ready = Label21[std::size_t(j)];
    setBackColor(ready, kButtonFace);
    ready->setText(QStringLiteral("no"));
    M1.PortOuvertLE[std::size_t(j)] = 0;
    // Whatever the line reaches when it opens again may be another controller.
    dropParameterRequests(j);
}

void Log::ActivationCOM()
{
    for (int j = 0; j < kLECount; ++j) {
        const auto jj = std::size_t(j);
        SerialLink &port = comPort(j);
        const auto active = activation(M1.PortCOMActif[jj]);
        if (active && *active == 1 && !port.portOpen()) {
            // A number that cannot be used leaves the port on the one it had.
            if (const auto n = ports::portNumber(M1.PortCOMTexte[jj]); n && port.setCommPort(*n))
                portNumberSet_[jj] = true;
            port.setHandshaking(SerialLink::comXOnXoff);
            port.setRThreshold(ports::kFrameChars);
            port.setInputLen(ports::kFrameChars);
            port.setRTSEnable(false);
            port.setSettings(QString::fromLatin1(ports::kLineSettings));
            port.setSThreshold(1);
            QString failure;
            if (!portNumberSet_[jj]) {
                // Never given a usable number: no port to try.
                failure = QStringLiteral(" LE%1: no COM port to open (port number \"%2\")")
                              .arg(j + 1)
                              .arg(M1.PortCOMTexte[jj]);
            } else if (!port.setPortOpen(true)) {
                // Strips the "COMn (device): " prefix that lastError may begin with and appends
                // the device in brackets instead. For example, "COM3 (ttyS2): busy" becomes "busy
                // [ttyS2]".
                const QString prefix = QStringLiteral("COM%1 (%2): ").arg(port.commPort()).arg(port.device());
                QString reason = port.lastError();
                if (reason.startsWith(prefix))
                    reason = reason.mid(prefix.size()) + QStringLiteral(" [") + port.device() + QStringLiteral("]");
                failure = QStringLiteral(" LE%1: COM%2 could not be opened: %3").arg(j + 1).arg(port.commPort()).arg(reason);
            }
            // Reported once per LE, until forgetOpenFailures clears the flags.
            if (!failure.isEmpty() && !openFailureShown_[jj]) {
                openFailureShown_[jj] = true;
                reportPortProblem(failure);
            }
            // Marked opened even when the open failed: the link check retries it.
            M1.PortOuvertLE[jj] = 1;
            M1.SecondesRepos[jj] = 60;
        }
        // An entry of 0 closes an open port and sets the LE's rest to 0.
        if (active && *active == 0 && port.portOpen()) {
            port.setPortOpen(false);
            markPortClosed(j);
            M1.SecondesRepos[jj] = 0;
        }
    }
    Timer57.start();
}

void Log::portLost(int j)
{
    markPortClosed(j);
    reportPortProblem(QStringLiteral(" LE%1: COM%2 lost, the device went away").arg(j + 1).arg(comPort(j).commPort()));
}

void Log::Timer57_Timer()
{
    List3->clear();
    std::array<bool, 8> tested{};
    for (int j = 0; j < kLECount; ++j) {
        const auto jj = std::size_t(j);
        // Tested means marked opened, which includes a port whose open failed.
        tested[jj] = M1.PortOuvertLE[jj] == 1;
        const bool silent = tested[jj] && M1.IdentTrameLE[jj] == 0;
        if (silent) {
            // A silent LE is counted until its count reaches kSilentChecks (11); after that it is
            // left out of the retries and its box in ConfigurationRS232 is unticked.
            if (M1.CompteSilenceCOM[jj] < ports::kSilentChecks) {
                ++M1.CompteSilenceCOM[jj];
            } else {
                // Given up: only the window's box says so until the table is confirmed.
                tested[jj] = false;
                forms().get<ConfigurationRS232>()->Check1[jj]->setChecked(false);
            }
        }
        List3->addItem(ports::linkCheckLine(M1.IdentTrameLE[jj], tested[jj], j + 1, silent));
    }
    for (int j = 0; j < kLECount; ++j) {
        const auto jj = std::size_t(j);
        // Only ident 123 counts as an answer; any other tested LE has its port closed for the
        // reopen.
        if (!tested[jj] || M1.IdentTrameLE[jj] == 123)
            continue;
        SerialLink &port = comPort(j);
        if (port.portOpen()) {
            port.setPortOpen(false);
            markPortClosed(j);
        }
        // Starting Timer58 again for each such LE only restarts it, so ActivationCOM runs once per
        // check.
        Timer58.start();
    }
    Timer60.start();
    Timer57.stop();
}

void Log::Timer58_Timer()
{
    ActivationCOM();
    Timer59.start();
    Timer58.stop();
}

void Log::Timer59_Timer()
{
    List3->addItem(QStringLiteral(" Re-test ComX full"));
    Timer57.start();
    Timer59.stop();
}

void Log::Timer60_Timer()
{
    List3->clear();
    Timer60.stop();
}

void Log::Timer46_Timer()
{
    // The hardware-test and parameter menus are enabled while at least one LE is marked opened.
    bool any = false;
    for (int j = 0; j < kLECount; ++j)
        any = any || M1.PortOuvertLE[std::size_t(j)] == 1;
    for (QAction *a : {mnuTestMateriel, mnuParameters, mnuVdesParam})
        a->setEnabled(any);
}
