#pragma once
// The operator's post: the main window wired as the program wires it, over eight in-memory
// lines answered by the real frame handler. Controllers send status frames in the phase the
// test gives and answer a read with their block; a start routine is run with its LE's
// frames arriving while it waits, as they would.
#include "datafoldersetup.h"
#include "startprobe.h"
#include "startsequence.h"
#include "memorylines.h"

#include "maintenance/korvaparameters.h"
#include "runcontrol/runcontrol.h"
#include "shell/log.h"
#include "files/texttables.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"

#include <QTimer>

#include <map>
#include <memory>

struct OperatorPost : MemoryLines {
    std::unique_ptr<TestEnv> env = std::make_unique<TestEnv>();
    Log *log = nullptr;

    explicit OperatorPost(const QStringList &setpoints = QStringList(8, QStringLiteral(" 50 ")))
    {
        runHooks() = {};
        StartProbe::restore();
        prepareDataFolder(setpoints);
        texttables::fillParamRangeTexts();
        log = forms().get<Log>();
        wireProgram(log);
        brancher();
        TitreListeParam();
        TableParamDefaut();
    }
    ~OperatorPost()
    {
        env.reset();
        runHooks() = {};
    }

    // A frame of 32 fields, valid (field 30 = 123) unless the fields say otherwise.
    static QByteArray frameWith(const std::map<int, int> &fields)
    {
        std::array<int, 32> f{};
        f[30] = 123;
        for (const auto &[i, v] : fields)
            f[std::size_t(i)] = v;
        QByteArray text;
        for (int v : f)
            text += QByteArray::number(v).rightJustified(5, '0');
        return text;
    }
    // LE index j sends a status frame in `phase`; the handler answers it.
    void etat(int j, int phase = 0) { sendToProgram(j, frameWith({{1, phase}})); }
    // LE index j sends its block (parameter i = base + i); the transfer note comes and goes.
    void bloc(int j, int base)
    {
        std::map<int, int> fields{{0, 2}};
        for (int i = 1; i < 30; ++i)
            fields[i] = base + i;
        fields[31] = base + 31;
        sendToProgram(j, frameWith(fields));
        runControl()->Timer44_Timer();
        runControl()->Timer45_Timer();
    }
    QList<int> reponse(int j) const
    {
        QList<int> out;
        if (!writtenReplies[std::size_t(j)].isEmpty())
            for (char c : writtenReplies[std::size_t(j)].last())
                out << int(static_cast<unsigned char>(c));
        return out;
    }
    // LE index j's line opens and its controller reports, idle.
    void linkLE(int j, int phase = 0)
    {
        lineOpen[std::size_t(j)] = true;
        etat(j, phase);
    }
    // The start routine of LE index j, its controller answering the read while it waits.
    StartOutcome demarrer(int j, int base = 10)
    {
        QTimer::singleShot(0, [this, j, base] {
            etat(j);
            bloc(j, base);
        });
        return lireAuBout(runControl(), j + 1);
    }
    KorvaParameters *editeur() const { return forms().get<KorvaParameters>(); }
    QString ligneEtat() const { return log->Label66->text(); }
};
