/*
 * Sets up the run control's test world. The constructor resets the run hooks and the start probe
 * and fixes the time and date text. It selects LE 1, writes eight setpoint lines, wires the run
 * control and the parameter editor unless a wire is given, then calls brancher. RigFrame is
 * serialized as 32 five-digit fields, and the file helpers resolve names under the data folder.
 */
#include "runrig.h"
#include "startprobe.h"

#include "platform/drivec.h"
#include "platform/textfile.h"
#include "maintenance/parametereditorwiring.h"
#include "state/module1.h"

QByteArray RigFrame::texte() const
{
    QByteArray out;
    for (int v : champ)
        out += QByteArray::number(v).rightJustified(5, '0');
    return out;
}

RunRig::RunRig(const std::function<void()> &wire) : env(std::make_unique<TestEnv>())
{
    runHooks() = {};
    StartProbe::restore();
    M1.CheminDossier = QStringLiteral("C:\\Lamps");
    drivec::makeFolder(M1.CheminDossier);
    // These are fixed texts, not taken from a clock, so every log line carries this time.
    M1.HeureDuJour = QStringLiteral("14:05:09");
    M1.DateDuJour = QStringLiteral("03/07/2026");
    M1.NumLESel = 1;
    writeFile("ConsignePW2.ini", {" 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 "});
    if (wire) {
        wire();
    } else {
        wireRunControl();
        wireParameterEditor();
    }
    rc = runControl();
    brancher();
}

RunRig::~RunRig()
{
    runHooks() = {};
    StartProbe::restore();
}

void RunRig::sendToProgram(int j, const RigFrame &t)
{
    sendToProgram(j, t.texte());
}

QList<int> RunRig::derniereReponse(int j) const
{
    QList<int> out;
    // Each byte of the last reply becomes a value from 0 to 255. With no reply yet, the list is
    // empty.
    const auto &w = writtenReplies[std::size_t(j)];
    if (!w.isEmpty())
        for (char c : w.last())
            out << int(static_cast<unsigned char>(c));
    return out;
}

void RunRig::linkLE(int j, int phase)
{
    lineOpen[std::size_t(j)] = true;
    sendToProgram(j, RigFrame::etat(phase));
}

QStringList RunRig::logLines() const { return fileLines("Histo.txt"); }

QStringList RunRig::fileLines(const char *fichier) const
{
    // The path is the data folder, a backslash and the name. A missing or unreadable file gives an
    // empty list.
    return textfile::readLines(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\") + QString::fromLatin1(fichier)))
        .value_or(QStringList());
}

void RunRig::writeFile(const char *fichier, const QStringList &lignes) const
{
    textfile::writeWhole(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\") + QString::fromLatin1(fichier)),
                         lignes);
}
