#pragma once
// The property every box whose text the program stores must hold: whatever an operator
// types or pastes, the box is left without a control character or a double quote, and its
// store step either refuses the text with the window's message or stores it so that the
// program's own reader gives it back identical, every other entry of the file unchanged.
#include "platform/textentry.h"
#include "testenv.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

#include <functional>

namespace storedtexts {

// Seeded texts of 0 to 12 characters from a mix of printable, Windows-1252, double quote,
// comma and control characters, blanks included.
inline QStringList texts(quint32 seed, int count)
{
    static const QString kPrintable = QStringLiteral(" 0123456789.-+aZx ");
    static const QString k1252 = QStringLiteral("éàü€ŠœŸ§°µ");
    static const QString kControl = QStringLiteral("\r\n\t") + QChar(0) + QChar(0x1B) + QChar(0x1F) + QChar(0x08);
    QRandomGenerator r(seed);
    QStringList out;
    for (int i = 0; i < count; ++i) {
        QString t;
        const int n = int(r.bounded(13));
        for (int k = 0; k < n; ++k) {
            const int kind = int(r.bounded(10));
            if (kind < 5)
                t += kPrintable[r.bounded(int(kPrintable.size()))];
            else if (kind < 6)
                t += k1252[r.bounded(int(k1252.size()))];
            else if (kind < 7)
                t += QLatin1Char('"');
            else if (kind < 8)
                t += QLatin1Char(',');
            else
                t += kControl[r.bounded(int(kControl.size()))];
        }
        out << t;
    }
    return out;
}

// The text put into the box as a paste over its whole content.
inline void paste(QLineEdit *box, const QString &text)
{
    box->selectAll();
    box->insert(text);
}

// One box and its window: `read` gives the entries of the file through the program's
// reader, `entry` is the index of the box's own entry there, `store` runs the window's
// store step, `messages` are the window's refusals. `stored` gives the text the step stores
// for what the box held, where the window's rule changes it (the box held as it is else).
struct Box {
    std::function<QLineEdit *()> box;
    std::function<void()> store;
    std::function<QStringList()> read;
    int entry = 0;
    QStringList messages;
    std::function<QString(const QString &held)> stored = [](const QString &held) { return held; };
    QList<int> derived; // entries the step works out from the box's text
};

inline void check(TestEnv &env, const Box &b, quint32 seed, int count = 300)
{
    for (const QString &text : texts(seed, count)) {
        QLineEdit *box = b.box();
        const QString before = box->text();
        paste(box, text);
        const QString held = box->text();
        QVERIFY2(textentry::storable(held), qPrintable(held));
        // A paste (cut to the box's length) without a double quote keeps everything but its
        // control characters; one with a double quote changes nothing.
        const QString pasted = text.left(box->maxLength());
        QCOMPARE(held, pasted.contains(QLatin1Char('"')) ? before : textentry::withoutControls(pasted));
        const QStringList file = b.read();
        env.dialogs.calls.clear();
        b.store();
        const QStringList after = b.read();
        if (!env.dialogs.calls.isEmpty()) {
            QCOMPARE(env.dialogs.calls.size(), 1);
            QVERIFY2(b.messages.contains(env.dialogs.calls[0].text), qPrintable(env.dialogs.calls[0].text));
            QCOMPARE(after, file);
            continue;
        }
        QCOMPARE(after.size(), file.size());
        for (int i = 0; i < after.size(); ++i)
            if (!b.derived.contains(i))
                QCOMPARE(after[i], i == b.entry ? b.stored(held) : file[i]);
    }
}

} // namespace storedtexts
