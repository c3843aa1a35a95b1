#pragma once
// Text an operator types into a box whose text the program stores in a file. A control
// character (below 0x20: CR, LF, TAB, NUL, ...) would end a line or a record there, and a
// double quote would open or end an item: neither ever reaches a file. A box refuses both
// as they are typed; a paste keeps its other characters.
#include <QString>

class QLineEdit;

namespace textentry {

inline bool isControl(QChar c) { return c.unicode() < 0x20; }
// True when the text holds neither a control character nor a double quote.
inline bool storable(const QString &text)
{
    for (QChar c : text)
        if (isControl(c) || c == QLatin1Char('"'))
            return false;
    return true;
}
// The text without its control characters.
inline QString withoutControls(QString text)
{
    text.removeIf(isControl);
    return text;
}
// Makes the box follow the rule.
void guard(QLineEdit *box);

} // namespace textentry
