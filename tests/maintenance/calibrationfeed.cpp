/*
 * Helpers for the maintenance tests: tick every light engine's activation box, build the text of
 * one frame, and push that text through ReceptionTrameLE. frameText gives 32 fields of five
 * zero-padded digits each, 160 characters in all. feedFrame wraps that text in a CallbackPort that
 * reports itself open, hands over the text on the first read, and accepts every write, so the
 * handler decodes the frame and answers it in one call.
 */
#include "calibrationfeed.h"

#include "link/framehandler.h"
#include "shell/paramlogicielvb.h"

#include <array>
#include <utility>

void activateAllEngines()
{
    for (QCheckBox *c : settings()->Check1)
        c->setChecked(true);
}

QByteArray frameText(const std::map<int, int> &fields)
{
    // Field 30 defaults to 123, the marker, and any given field, 30 included, overrides it.
    std::array<int, 32> field{};
    field[30] = 123;
    for (const auto &[i, v] : fields)
        field[std::size_t(i)] = v;
    QByteArray text;
    for (int v : field)
        text += QByteArray::number(v).rightJustified(5, '0');
    return text;
}

void feedFrame(int j, const std::map<int, int> &fields)
{
    QByteArray text = frameText(fields);
    CallbackPort port;
    port.opened = [] { return true; };
    // The first read takes the whole text and leaves the buffer empty, so any later read gets
    // nothing.
    port.input = [&text] { return std::exchange(text, QByteArray()); };
    port.output = [](const QByteArray &) { return true; };
    ReceptionTrameLE(j, port, LinkPort::kReceive);
}
