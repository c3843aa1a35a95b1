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

// Any character beyond ASCII: one of the Basic Multilingual Plane or, as often, of the whole
// range (a surrogate pair in the text), surrogates themselves excepted.
inline QString anyCharacter(QRandomGenerator &r)
{
    const char32_t top = r.bounded(2) ? 0xFFFF : 0x10FFFF;
    for (;;) {
        const char32_t u = 0x80 + char32_t(r.bounded(quint32(top - 0x80 + 1)));
        if (u < 0xD800 || u > 0xDFFF)
            return QString::fromUcs4(&u, 1);
    }
}

// Seeded texts of 0 to 12 characters from a mix of printable, Windows-1252, double quote,
// comma and control characters, blanks included, and characters from all of Unicode: other
// scripts, emoji, combining marks, the line and paragraph separators, and any code point.
inline QStringList texts(quint32 seed, int count)
{
    static const QString kPrintable = QStringLiteral(" 0123456789.-+aZx ");
    static const QString k1252 = QStringLiteral("éàü€ŠœŸ§°µ");
    static const QString kControl = QStringLiteral("\r\n\t") + QChar(0) + QChar(0x1B) + QChar(0x1F) + QChar(0x08);
    static const QStringList kBeyond = {
        QStringLiteral("中"), QStringLiteral("文"), QStringLiteral("Ω"), QStringLiteral("Ж"),
        QStringLiteral("ا"),  QStringLiteral("😀"), QStringLiteral("👍🏽"), QStringLiteral("e\u0301"),
        QStringLiteral("\u0301"), QStringLiteral("\u2028"), QStringLiteral("\u2029"), QStringLiteral("\u0080"),
        QStringLiteral("\uFFFD"), QStringLiteral("\u200B"), QStringLiteral("\uFEFF")};
    QRandomGenerator r(seed);
    QStringList out;
    for (int i = 0; i < count; ++i) {
        QString t;
        const int n = int(r.bounded(13));
        for (int k = 0; k < n; ++k) {
            const int kind = int(r.bounded(11));
            if (kind < 5)
                t += kPrintable[r.bounded(int(kPrintable.size()))];
            else if (kind < 6)
                t += k1252[r.bounded(int(k1252.size()))];
            else if (kind < 7)
                t += QLatin1Char('"');
            else if (kind < 8)
                t += QLatin1Char(',');
            else if (kind < 9)
                t += kControl[r.bounded(int(kControl.size()))];
            else if (kind < 10)
                t += kBeyond[r.bounded(int(kBeyond.size()))];
            else
                t += anyCharacter(r);
        }
        out << t;
    }
    return out;
}

// The rows of a `text` column with texts a Windows-1252 file cannot hold, as they were
// found stored as "?": another script, a symbol, an emoji, the line separator.
inline void beyond1252Rows()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << QStringLiteral("\u4E2D\u6587");
    QTest::newRow("Omega") << QStringLiteral("\u03A9 ohm");
    QTest::newRow("emoji") << QStringLiteral("\U0001F600");
    QTest::newRow("line separator") << QStringLiteral("\u2028");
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
